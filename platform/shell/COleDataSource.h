// OLE drag-and-drop as the program uses it: a data source that holds global memory blocks
// under clipboard formats, and the modal drag loop that offers them to other programs.
#pragma once

#include "Clipboard.h"
#include "GlobalMemory.h"
#include "WinUser.h"

#include <string>
#include <utility>
#include <vector>

using DROPEFFECT = DWORD;
constexpr DROPEFFECT DROPEFFECT_NONE = 0;
constexpr DROPEFFECT DROPEFFECT_COPY = 1;
constexpr DROPEFFECT DROPEFFECT_MOVE = 2;
constexpr DROPEFFECT DROPEFFECT_LINK = 4;
constexpr DROPEFFECT DROPEFFECT_SCROLL = 0x80000000;

constexpr DWORD DVASPECT_CONTENT = 1;
constexpr DWORD TYMED_HGLOBAL = 1;

struct FORMATETC {
    CLIPFORMAT cfFormat;
    void* ptd; // target device; always none here
    DWORD dwAspect;
    LONG lindex;
    DWORD tymed;
};
using LPFORMATETC = FORMATETC*;

// Only the default drop source exists: the drag ends on a release of the button and is given
// up on Esc.
class COleDropSource;

class COleDataSource {
public:
    COleDataSource();
    ~COleDataSource(); // frees every block it holds
    COleDataSource(const COleDataSource&) = delete;
    COleDataSource& operator=(const COleDataSource&) = delete;

    // Takes ownership of the block. Without a format record the data is offered as
    // DVASPECT_CONTENT, index -1, no target device, TYMED_HGLOBAL.
    void CacheGlobalData(CLIPFORMAT cfFormat, HGLOBAL hGlobal, LPFORMATETC lpFormatEtc = nullptr);
    void Empty();

    // Runs the drag loop until the drop or the cancellation and returns the effect the drop
    // target chose, DROPEFFECT_NONE when the drag was given up or refused. Only the copy,
    // move and link effects take part (scrolling is the target's own business). The drag
    // starts at once: a start rectangle is not waited for.
    DROPEFFECT DoDragDrop(DWORD dwEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK,
                          LPCRECT lpRectStartDrag = nullptr, COleDropSource* pDropSource = nullptr);

private:
    struct CachedBlock {
        FORMATETC format;
        HGLOBAL hGlobal;
    };
    std::vector<CachedBlock> m_cache;
};

namespace platform {

// What a drag offers to drop targets: the blocks' format records, and the MIME types and bytes
// that other programs are offered, in the order offered.
struct DragOffer {
    DWORD allowedEffects;
    std::vector<FORMATETC> formats;
    std::vector<std::pair<std::string, std::string>> mimeData;

    // The bytes offered under a MIME type; empty when it is not offered.
    std::string DataFor(const std::string& mimeType) const
    {
        for (const auto& [type, bytes] : mimeData) {
            if (type == mimeType)
                return bytes;
        }
        return {};
    }
    bool Offers(const std::string& mimeType) const
    {
        for (const auto& entry : mimeData) {
            if (entry.first == mimeType)
                return true;
        }
        return false;
    }
};

// The MIME type under which a registered clipboard format travels, as the toolkit names
// Windows formats: application/x-qt-windows-mime;value="<name>".
std::string MimeTypeOfClipboardFormat(CLIPFORMAT format);

} // namespace platform
