// The edit control: a one-line text field.
#pragma once

#include "CWnd.h"

class CEdit : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void SetSel(int startChar, int endChar, BOOL noScroll = FALSE);
    void SetSel(DWORD selection, BOOL noScroll = FALSE);
    void GetSel(int& startChar, int& endChar) const;
    DWORD GetSel() const;
    void ReplaceSel(LPCTSTR newText, BOOL canUndo = FALSE);
    void LimitText(int maxChars = 0);
    void SetLimitText(UINT maxChars);
    BOOL SetReadOnly(BOOL readOnly = TRUE);
    int LineLength(int line = -1) const;
    void Clear();
    void Copy();
    void Cut();
    void Paste();
    BOOL Undo();

private:
    // The class's own Create is its public one; the general window form stays declared (not
    // hidden by accident) but is reached through CWnd only.
    using CWnd::Create;
};
