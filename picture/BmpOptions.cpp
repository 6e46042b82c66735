#include "BmpOptions.h"

#include <cstring>

namespace {

bool IsSeparator(char ch) { return ch == ' ' || ch == '\t' || ch == ','; }

char LowerAscii(char ch) { return (ch >= 'A' && ch <= 'Z') ? char(ch - 'A' + 'a') : ch; }

bool StartsWithNoCase(const char* text, std::size_t length, const char* wanted, std::size_t wantedLength)
{
    if (length < wantedLength)
        return false;
    for (std::size_t i = 0; i < wantedLength; ++i) {
        if (LowerAscii(text[i]) != LowerAscii(wanted[i]))
            return false;
    }
    return true;
}

// Walks the words of the text in place (no copy is needed: nothing is written into it) and
// returns the first that the test accepts.
template <typename Accept> LPCSTR FindWord(LPCSTR options, Accept accept)
{
    if (options == nullptr)
        return nullptr;
    const char* p = options;
    while (*p != '\0') {
        while (*p != '\0' && IsSeparator(*p))
            ++p;
        const char* start = p;
        while (*p != '\0' && !IsSeparator(*p))
            ++p;
        if (p != start && accept(start, std::size_t(p - start)))
            return start;
    }
    return nullptr;
}

} // namespace

LPCSTR FindOptionWord(LPCSTR options, LPCSTR word)
{
    if (word == nullptr)
        return nullptr;
    const std::size_t wanted = std::strlen(word);
    return FindWord(options, [&](const char* start, std::size_t length) {
        return length == wanted && StartsWithNoCase(start, length, word, wanted);
    });
}

LPCSTR FindOptionPrefix(LPCSTR options, LPCSTR prefix)
{
    if (prefix == nullptr)
        return nullptr;
    const std::size_t wanted = std::strlen(prefix);
    return FindWord(options, [&](const char* start, std::size_t length) {
        return StartsWithNoCase(start, length, prefix, wanted);
    });
}
