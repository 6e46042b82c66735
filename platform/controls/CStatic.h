// Static text and icon controls.
#pragma once

#include "CWnd.h"

class CStatic : public CWnd {
public:
    BOOL Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF);
    HICON SetIcon(HICON icon);
    HICON GetIcon() const;

private:
    // The class's own Create is its public one; the general window form stays declared (not
    // hidden by accident) but is reached through CWnd only.
    using CWnd::Create;
};
