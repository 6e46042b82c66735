#include "BannerList.h"

#include "CFile.h"
#include "CQuorvelDlg.h"
#include "CSysInfo.h"
#include "c_StringTokenizer.h"

#include <algorithm>
#include <string>
#include <vector>

CArray<CString, CString> g_banners;

namespace {

constexpr const char* kBannerListName = "banner1.txt";

// A real list is a few kilobytes. Anything past this is treated as absent, so that a huge or
// endless file costs neither memory nor time at start-up.
constexpr std::size_t kMaxBannerListBytes = std::size_t(1) << 20;
constexpr std::size_t kReadChunk = 64 * 1024;

// The file's text up to its first zero byte, at most kMaxBannerListBytes of it.
CString ReadListText(CFile& file)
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
    return CString(text);
}

} // namespace

void LoadBannerList(CQuorvelDlg& dlg)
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
        CString strText = ReadListText(file);
        strText.Remove('\r');

        c_StringTokenizer lines(strText, '\n');
        for (INT_PTR i = 0; i < lines.m_fields.GetSize(); ++i) {
            CString strLine = lines.m_fields[i];
            const c_StringTokenizer fields(strLine, ';');
            if (fields.m_fields.GetSize() >= kBannerMinFields)
                g_banners.Add(strLine);
        }
        file.Close();

        if (g_banners.GetSize() > 0)
            dlg.SetTimer(kBannerTimerId, kFirstBannerDelay);
    } catch (...) {
    }
}
