#include "Clipboard.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr UINT kFirstRegisteredFormat = 0xC000;
constexpr UINT kLastRegisteredFormat = 0xFFFF;

// Registration can happen during static initialisation, so the table is built on first use.
struct FormatTable {
    std::mutex mutex;
    std::vector<std::string> names; // index i holds format kFirstRegisteredFormat + i
};

FormatTable& Table()
{
    static FormatTable table;
    return table;
}

bool SameNameIgnoringCase(const std::string& a, const char* b)
{
    const std::size_t length = std::strlen(b);
    return a.size() == length && std::equal(a.begin(), a.end(), b, [](char x, char y) {
               const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

} // namespace

UINT RegisterClipboardFormat(LPCSTR formatName)
{
    if (formatName == nullptr || *formatName == '\0')
        return 0;
    FormatTable& table = Table();
    std::lock_guard lock(table.mutex);
    for (std::size_t i = 0; i < table.names.size(); ++i) {
        if (SameNameIgnoringCase(table.names[i], formatName))
            return kFirstRegisteredFormat + UINT(i);
    }
    if (table.names.size() > kLastRegisteredFormat - kFirstRegisteredFormat)
        return 0;
    table.names.emplace_back(formatName);
    return kFirstRegisteredFormat + UINT(table.names.size() - 1);
}

int GetClipboardFormatName(UINT format, LPSTR buffer, int maxCount)
{
    if (buffer == nullptr || maxCount <= 0 || format < kFirstRegisteredFormat)
        return 0;
    FormatTable& table = Table();
    std::lock_guard lock(table.mutex);
    const std::size_t index = format - kFirstRegisteredFormat;
    if (index >= table.names.size())
        return 0;
    const std::string& name = table.names[index];
    const std::size_t count = std::min(name.size(), std::size_t(maxCount - 1));
    std::memcpy(buffer, name.data(), count);
    buffer[count] = '\0';
    return int(count);
}
