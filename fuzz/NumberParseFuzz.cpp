// Feeds arbitrary text to the leading-number parse, atol's whole-number parse and the reading of
// a field's text: none may read past the text's end or crash, and the results must hold their
// documented bounds.
#include "Crt.h"
#include "NumberText.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A zero-terminated copy of exactly the input, so that reading past its end is caught.
    const std::string text(reinterpret_cast<const char*>(data), size);

    const double value = platform::ParseLeadingNumber(text.c_str());
    if (std::isnan(value))
        std::abort();

    const long whole = platform::ParseWholeNumber(text.c_str());
    if (whole > 2147483647L || whole < -2147483647L - 1)
        std::abort();

    // Reading depends on the user's separator (a separator other than "," and "." reads as a
    // decimal point too), so every kind of separator gets the same text.
    static const char* const separators[] = {",", ".", "'", "\xd9\xab"};
    for (const char* separator : separators) {
        platform::SetUserDecimalSeparatorForTest(separator);
        g_decimalSeparator.Empty();
        for (bool points : {false, true}) {
            const double read = ReadNumberFromText(text.c_str(), 2, points);
            if (std::isnan(read))
                std::abort();
            // Whatever was read, rounding it again changes nothing.
            if (std::isfinite(read) && RoundNumber(read, 2) != read)
                std::abort();
        }
    }
    return 0;
}
