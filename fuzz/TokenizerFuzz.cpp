// Cuts arbitrary text (embedded zeros included) at an arbitrary delimiter and checks the
// tokenizer's promises: no delimiter in a field, no spaces at a field's ends, one field more than
// delimiters in the text as far as it is read.
#include "c_StringTokenizer.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const char delimiter = static_cast<char>(data[0]);
    CString text(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    const c_StringTokenizer tokenizer(text, delimiter);

    // The text as far as it is read: up to its first zero, without white space at that end.
    CString before(text.str().substr(0, text.str().find('\0')));
    before.TrimRight();
    const std::string scanned = before.str();
    std::size_t delimiters = 0;
    for (char c : scanned)
        delimiters += (c == delimiter) ? 1 : 0;
    const auto count = static_cast<std::size_t>(tokenizer.m_fields.GetSize());
    if (scanned.empty() ? count != 0 : count != delimiters + 1)
        std::abort();
    for (const CString& field : tokenizer.m_fields) {
        const std::string& f = field.str();
        if (delimiter != ' ' && f.find(delimiter) != std::string::npos)
            std::abort();
        if (!f.empty() && (f.front() == ' ' || f.back() == ' '))
            std::abort();
    }
    return 0;
}
