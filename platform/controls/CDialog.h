// A dialog built from a dialog template: its items become real controls placed in dialog
// units of the template's (replacement) font, in template order, which is the tab order.
#pragma once

#include "CDataExchange.h"
#include "CWnd.h"

class CDialog : public CWnd {
public:
    CDialog();
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    static const MessageMap messageMap;
    const MessageMap* GetMessageMap() const override { return &messageMap; }

    // Builds the dialog, runs its modal loop and returns the code given to EndDialog (-1 when
    // the template does not exist).
    virtual INT_PTR DoModal();
    // A modeless dialog; it stays until DestroyWindow.
    BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

    // Binds the members (DoDataExchange); TRUE gives the focus to the first tab stop.
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    virtual void DoDataExchange(CDataExchange* pDX);
    void EndDialog(int nResult);
    BOOL UpdateData(BOOL bSaveAndValidate = TRUE);

    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* pWndCtrl);
    // Dialog keys: Enter gives the default button's command (IDOK), Escape IDCANCEL.
    BOOL PreTranslateMessage(MSG* pMsg) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Converts a rectangle from dialog units to pixels with this dialog's base units.
    void MapDialogRect(LPRECT rect) const;

    UINT m_nIDHelp = 0;

protected:
    UINT m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr;

private:
    // The class's own Create is its public one; the general window form stays declared (not
    // hidden by accident) but is reached through CWnd only.
    using CWnd::Create;
    void OnOKCommand();
    void OnCancelCommand();
    LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
    BOOL BuildFromTemplate(CWnd* owner);
    void MoveFocus(bool forward) const;

    int m_nModalResult = -1;
    void* m_pModalLoop = nullptr;
};
