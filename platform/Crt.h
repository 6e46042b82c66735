// The C run-time rules the program relies on, implemented here so that they hold the same way
// on every machine and never depend on the process locale.
#pragma once

#include <string>

namespace platform {

// Formats a double for one printf conversion (f, F, e, E, g, G) with the given precision and
// flags ("-+ #0"). Fixed-point text (f, F) takes the value to 17 significant digits rounded half
// up, then rounds half up at the last kept digit.
std::string FormatDouble(double value, char conversion, int precision, const std::string& flags);

} // namespace platform
