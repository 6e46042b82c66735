#include "PaintDib.h"

#include "CDC.h"
#include "Gdi.h"
#include "TBitmap_Base.h"

#include <climits>

namespace {

bool FitsInt(LONGLONG v) { return v >= INT_MIN && v <= INT_MAX; }

} // namespace

BOOL PaintDib(CDC* dc, LPCRECT dest, LPCRECT src, TBitmap_Base* picture, DWORD rop)
{
    if (dest == nullptr || src == nullptr || picture == nullptr)
        return FALSE;
    const HDC hdc = dc != nullptr ? dc->GetSafeHdc() : nullptr;
    // Widths and heights of absurd rectangles would not fit the call's arguments.
    const LONGLONG destWidth = LONGLONG(dest->right) - dest->left;
    const LONGLONG destHeight = LONGLONG(dest->bottom) - dest->top;
    const LONGLONG srcWidth = LONGLONG(src->right) - src->left;
    const LONGLONG srcHeight = LONGLONG(src->bottom) - src->top;
    if (!FitsInt(destWidth) || !FitsInt(destHeight) || !FitsInt(srcWidth) || !FitsInt(srcHeight))
        return FALSE;
    const int lines = StretchDIBits(hdc, dest->left, dest->top, int(destWidth), int(destHeight), src->left, src->top,
                                    int(srcWidth), int(srcHeight), picture->m_pBits, picture->m_pInfo,
                                    DIB_RGB_COLORS, rop);
    return lines != 0 ? TRUE : FALSE;
}
