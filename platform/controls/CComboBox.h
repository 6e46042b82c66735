// The combo box; the program's is a drop-down list that cannot be typed into.
#pragma once

#include "CWnd.h"

class CComboBox : public CWnd {
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    int AddString(LPCTSTR text);
    int InsertString(int index, LPCTSTR text);
    int DeleteString(UINT index);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    // Selects without notifying (no CBN_SELCHANGE); -1 clears. CB_ERR for an index out of range.
    int SetCurSel(int index);
    int GetLBText(int index, LPTSTR buffer) const;
    void GetLBText(int index, CString& text) const;
    int GetLBTextLen(int index) const;
    int FindStringExact(int startAfter, LPCTSTR text) const;
    void ShowDropDown(BOOL show = TRUE);
    BOOL GetDroppedState() const;
    DWORD_PTR GetItemData(int index) const;
    int SetItemData(int index, DWORD_PTR data);

private:
    // The class's own Create is its public one; the general window form stays declared (not
    // hidden by accident) but is reached through CWnd only.
    using CWnd::Create;
};
