// Reading and writing the calculator's edit fields as numbers, through the number text rules.
#pragma once

class CEdit;

// Magnitudes from this value up do not fit a field's fixed-point text; a field holding one
// counts as holding no number, and a result this large is not written as a number.
constexpr double kFieldValueLimit = 1e60;

// The edit's value rounded to that count of decimals (at most the first 127 characters count).
// Text that is no number, or whose number is not finite or reaches kFieldValueLimit (a typed
// '1e400'), reads as 0.
double ReadNumberFromEdit(int decimals, CEdit& edit, bool thousandsPoints);

// Replaces the edit's text by the value with that count of decimals, the user's decimal
// separator and, when asked, thousands points. A value that is not finite or reaches
// kFieldValueLimit has no text that could be shown, and empties the field instead.
void WriteNumberToEdit(double value, int decimals, CEdit& edit, bool thousandsPoints);
