// Number text: the one bridge between the calculator's field texts and double values. Reading
// follows the German conventions (comma as decimal point, point between thousands); writing uses
// the user's decimal separator.
#pragma once

#include "CString.h"

// The user's decimal separator, one character (possibly several bytes of UTF-8). Empty until the
// first formatting with the user's separator fills it; then it stays for the life of the process.
extern CString g_decimalSeparator;

// Thousands points on or off; the VAT computation passes it into every read and write.
extern bool g_thousandsPoints;

// Size of the buffer FormatNumber writes into, terminator included.
constexpr int kNumberTextSize = 128;

// The value rounded to that count of decimals: formatted as fixed-point text (17 significant
// digits rounded half up, then half up at the last kept decimal) and read back. Infinities and
// NaN come back unchanged; a negative count counts as 0.
double RoundNumber(double value, int decimals);

// Writes the value with that count of decimals into destination (kNumberTextSize characters,
// never more) and returns destination. Without the user's separator the text is plain "%.nf"
// ('-1234.50') and the thousands flag is ignored. With it, "." becomes the user's separator and,
// when thousandsPoints is on, the integer digits are grouped by threes: '-1.234.567,89' for the
// separator ","; for the separator "." the groups are marked with "," ('1,234,567.89'); for any
// other separator with ".". A value whose text would not fit (about 1e120 and above with 2
// decimals) is written in exponent form ('1,00e+300'); infinities and NaN as 'inf', '-inf', 'nan'.
char* FormatNumber(char* destination, double value, int decimals, bool userSeparator, bool thousandsPoints);

// Puts "." between groups of three integer characters of a number text that uses "," as decimal
// separator, after trimming it: '1234567,89' becomes '1.234.567,89'. A leading sign stays in
// front of the digits ('-123456' becomes '-123.456'). A text that would lose characters by it
// (such as '123,') is left with its points removed.
void GroupThousands(CString& text);

// The text side of ReadNumberFromEdit: the value of an edit's text, rounded to that count of
// decimals. At most the first 127 characters count. With thousandsPoints on, the thousands marks
// that FormatNumber writes are ignored ("." for the separator ","), and "," is the decimal point;
// with it off, both "," and "." are decimal points, so '1.234,56' reads as 1.23. Under a user
// separator other than "," and "." that separator reads as a decimal point too, so that every
// text FormatNumberForEdit writes reads back to its value. Text that does not begin with a
// number reads as 0. Keep this signature: the edit-control side calls it.
double ReadNumberFromText(const char* text, int decimals, bool thousandsPoints);

// The text side of WriteNumberToEdit: FormatNumber with the user's decimal separator and the
// given thousands flag. Keep this signature: the edit-control side calls it.
CString FormatNumberForEdit(double value, int decimals, bool thousandsPoints);
