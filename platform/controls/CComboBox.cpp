#include "CComboBox.h"

namespace {
LRESULT Send(const CComboBox* combo, UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
{
    return const_cast<CComboBox*>(combo)->SendMessage(message, wParam, lParam);
}
WPARAM Index(int index) { return static_cast<WPARAM>(static_cast<INT_PTR>(index)); }
} // namespace

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    return CWnd::Create("ComboBox", "", style, rect, parent, id);
}

int CComboBox::AddString(LPCTSTR text) { return static_cast<int>(Send(this, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }

int CComboBox::InsertString(int index, LPCTSTR text)
{
    return static_cast<int>(Send(this, CB_INSERTSTRING, Index(index), reinterpret_cast<LPARAM>(text)));
}

int CComboBox::DeleteString(UINT index) { return static_cast<int>(Send(this, CB_DELETESTRING, index)); }
void CComboBox::ResetContent() { Send(this, CB_RESETCONTENT); }
int CComboBox::GetCount() const { return static_cast<int>(Send(this, CB_GETCOUNT)); }
int CComboBox::GetCurSel() const { return static_cast<int>(Send(this, CB_GETCURSEL)); }
int CComboBox::SetCurSel(int index) { return static_cast<int>(Send(this, CB_SETCURSEL, Index(index))); }

int CComboBox::GetLBText(int index, LPTSTR buffer) const
{
    return static_cast<int>(Send(this, CB_GETLBTEXT, Index(index), reinterpret_cast<LPARAM>(buffer)));
}

void CComboBox::GetLBText(int index, CString& text) const
{
    const int length = GetLBTextLen(index);
    if (length < 0) {
        text.Empty();
        return;
    }
    std::string buffer(static_cast<std::size_t>(length) + 1, '\0');
    const int copied = GetLBText(index, buffer.data());
    buffer.resize(static_cast<std::size_t>(copied < 0 ? 0 : copied));
    text = CString(std::move(buffer));
}

int CComboBox::GetLBTextLen(int index) const { return static_cast<int>(Send(this, CB_GETLBTEXTLEN, Index(index))); }

int CComboBox::FindStringExact(int startAfter, LPCTSTR text) const
{
    return static_cast<int>(Send(this, CB_FINDSTRINGEXACT, Index(startAfter), reinterpret_cast<LPARAM>(text)));
}

void CComboBox::ShowDropDown(BOOL show) { Send(this, CB_SHOWDROPDOWN, show); }
BOOL CComboBox::GetDroppedState() const { return static_cast<BOOL>(Send(this, CB_GETDROPPEDSTATE)); }
DWORD_PTR CComboBox::GetItemData(int index) const { return static_cast<DWORD_PTR>(Send(this, CB_GETITEMDATA, Index(index))); }

int CComboBox::SetItemData(int index, DWORD_PTR data)
{
    return static_cast<int>(Send(this, CB_SETITEMDATA, Index(index), static_cast<LPARAM>(data)));
}
