#include "BannerList.h"

#include "CFile.h"
#include "CSysInfo.h"
#include "CWnd.h"
#include "c_StringTokenizer.h"

#include <algorithm>
#include <string>
#include <vector>

CArray<CString, CString> g_banners;

namespace {

constexpr const char* kBannerListName = "banner1.txt";
constexpr std::size_t kReadChunk = 64 * 1024;

// The file's text up to its first zero byte, at most kMaxBannerListBytes of it: nothing after
// either counts, so it is not read.
std::string ReadListText(CFile& file)
{
    std::string text;
    std::vector<char> chunk(kReadChunk);
    while (text.size() < kMaxBannerListBytes) {
        const std::size_t want = std::min(kReadChunk, kMaxBannerListBytes - text.size());
        const UINT read = file.Read(chunk.data(), static_cast<UINT>(want));
        if (read == 0)
            break;
        const char* end = std::find(chunk.data(), chunk.data() + read, '\0');
        text.append(chunk.data(), std::size_t(end - chunk.data()));
        if (end != chunk.data() + read)
            break;
    }
    return text;
}

} // namespace

CArray<CString, CString> ParseBannerList(std::string_view bytes)
{
    bytes = bytes.substr(0, kMaxBannerListBytes);
    bytes = bytes.substr(0, bytes.find('\0'));
    CString strText(bytes);
    strText.Remove('\r');

    CArray<CString, CString> banners;
    c_StringTokenizer lines(strText, '\n');
    for (INT_PTR i = 0; i < lines.m_fields.GetSize(); ++i) {
        CString strLine = lines.m_fields[i];
        const c_StringTokenizer fields(strLine, ';');
        if (fields.m_fields.GetSize() >= kBannerMinFields)
            banners.Add(strLine);
    }
    return banners;
}

void LoadBannerList(CWnd& wnd)
{
    // Whatever goes wrong while the list is read (locked, unreadable, out of memory) only means
    // that there is no rotation; the dialog works on without it.
    try {
        const CSysInfo sysInfo;
        const CString strPath = CString(sysInfo.m_szProgramDir) + kBannerListName;
        if (!FileExists(strPath))
            return;

        // No sharing: while another program holds the list open, it is being written, so it is
        // not read at all.
        CFile file(strPath, CFile::modeRead | CFile::shareExclusive);
        for (const CString& strLine : ParseBannerList(ReadListText(file)))
            g_banners.Add(strLine);
        file.Close();

        if (g_banners.GetSize() > 0)
            wnd.SetTimer(kBannerTimerId, kFirstBannerDelay);
    } catch (...) {
    }
}
