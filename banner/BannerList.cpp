#include "BannerList.h"

#include "CFile.h"
#include "CQuorvelDlg.h"
#include "CSysInfo.h"
#include "c_StringTokenizer.h"

#include <vector>

CArray<CString, CString> g_banners;

namespace {

constexpr const char* kBannerListName = "banner1.txt";

// The whole file; the text ends at its first zero byte, which CString's construction from a
// character pointer sees to.
CString ReadWholeFile(CFile& file)
{
    const ULONGLONG length = file.GetLength();
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    std::size_t total = 0;
    while (total < length) {
        const UINT read = file.Read(buffer.data() + total, static_cast<UINT>(length - total));
        if (read == 0)
            break;
        total += read;
    }
    buffer[total] = '\0';
    return CString(buffer.data());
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
        CString strText = ReadWholeFile(file);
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
