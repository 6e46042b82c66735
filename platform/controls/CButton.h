// Push buttons, checkboxes and group boxes.
#pragma once

#include "CWnd.h"

class CButton : public CWnd {
public:
    BOOL Create(LPCTSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id);
    int GetCheck() const;
    void SetCheck(int check);
    UINT GetState() const;
    void SetState(BOOL highlight);
    UINT GetButtonStyle() const;
    void SetButtonStyle(UINT style, BOOL redraw = TRUE);

private:
    // The class's own Create is its public one; the general window form stays declared (not
    // hidden by accident) but is reached through CWnd only.
    using CWnd::Create;
};
