// The calculator's main dialog: four linked amount fields, the country list with its
// percentage, the banner area and three links.
#pragma once

#include "CButton.h"
#include "CComboBox.h"
#include "CDialog.h"
#include "CEdit.h"
#include "CPicStatic.h"
#include "CToolTipCtrl.h"
#include "CVeltLinkCtrl.h"
#include "VatComputation.h"

// The client's home page as the tooltips name it: the home link's, and the banner area's until
// the first banner comes.
constexpr const char* kClientHomeTip = "Kestrum's Homepage";

class CQuorvelDlg : public CDialog {
public:
    explicit CQuorvelDlg(CWnd* pParent = nullptr);
    ~CQuorvelDlg() override;

    static const MessageMap messageMap;
    const MessageMap* GetMessageMap() const override { return &messageMap; }

    CToolTipCtrl* m_pToolTip = nullptr;
    CRect m_rcBanner;
    CEdit m_editRate;
    CEdit m_editGross;
    CEdit m_editVat;
    CPicStatic m_picBanner;
    CButton m_checkThousands;
    CComboBox m_comboCountry;
    CEdit m_editNet;
    CEdit m_editCountryRate;
    CVeltLinkCtrl m_linkHome;
    CVeltLinkCtrl m_linkSponsor;
    CVeltLinkCtrl m_linkMaker;
    HICON m_hIcon = nullptr;

    // Rewrites the two amount fields that follow from the field named by mode.
    void RecalculateVat(RecalcMode mode);
    // The percentage text shown for a country: the remembered one, else its standard one.
    CString GetCountryRateText(int index);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnInitDialog() override;
    void OnOK() override;

    void OnSysCommand(UINT nID, LPARAM lParam);
    void OnPaint();
    HCURSOR OnQueryDragIcon();
    void OnDestroy();
    void OnSelChangeCountry();
    void OnKillFocusCountryRate();
    void OnChangeNet();
    void OnChangeVat();
    void OnChangeGross();
    void OnChangeRate();
    void OnClickedThousands();
    // The banner area's handlers, defined with the rotation in BannerArea.cpp.
    void OnTimer(UINT_PTR nIDEvent);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);

private:
    void ConfigureLinks();
    void AddAboutToSystemMenu();
    void RestoreFields(int country);
};
