// Formats arbitrary doubles with arbitrary counts of decimals and flags into a buffer of exactly
// the documented size, and groups arbitrary text; checks that what is written reads back.
#include "Crt.h"
#include "NumberText.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 10)
        return 0;
    double value = 0;
    std::memcpy(&value, data, sizeof value);
    const int decimals = static_cast<int>(static_cast<std::int8_t>(data[8])) + 20;
    const bool userSeparator = data[9] & 1;
    const bool thousandsPoints = data[9] & 2;
    static const char* const separators[] = {",", ".", "'", "\xd9\xab"};
    platform::SetUserDecimalSeparatorForTest(separators[(data[9] >> 2) & 3]);
    g_decimalSeparator.Empty();

    // Heap block of exactly the documented size: the address sanitizer sees any overrun.
    const auto buffer = std::make_unique<char[]>(kNumberTextSize);
    FormatNumber(buffer.get(), value, decimals, userSeparator, thousandsPoints);
    const std::size_t length = strnlen(buffer.get(), kNumberTextSize);
    if (length >= std::size_t(kNumberTextSize))
        std::abort();

    // Fixed-point text written with the user's separator reads back to the rounded value.
    if (userSeparator && std::isfinite(value) && decimals >= 0 && decimals <= 20 &&
        std::strchr(buffer.get(), 'e') == nullptr) {
        const double read = ReadNumberFromText(buffer.get(), decimals, thousandsPoints);
        if (read != RoundNumber(value, decimals))
            std::abort();
    }

    CString text(std::string(reinterpret_cast<const char*>(data) + 10, size - 10));
    CString grouped = text;
    GroupThousands(grouped);
    // Grouping only ever adds points to the trimmed text, or removes them.
    CString plainBefore = text;
    plainBefore.Trim();
    plainBefore.Remove('.');
    CString plainAfter = grouped;
    plainAfter.Remove('.');
    if (plainBefore != plainAfter)
        std::abort();
    return 0;
}
