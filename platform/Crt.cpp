/*
 * Builds a specification such as "%+.3f" and runs snprintf twice, first to measure the text, then
 * to write it.
 */
#include "Crt.h"

#include <cstdio>

namespace platform {

std::string FormatDouble(double value, char conversion, int precision, const std::string& flags)
{
    const std::string spec = "%" + flags + "." + std::to_string(precision) + conversion;
    const int n = std::snprintf(nullptr, 0, spec.c_str(), value);
    std::string text(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    std::snprintf(text.data(), text.size() + 1, spec.c_str(), value);
    return text;
}

} // namespace platform
