#include "CQuorvelDlg.h"

#include "BannerArea.h"
#include "CAboutDlg.h"
#include "CMenu.h"
#include "CPaintDC.h"
#include "CQuorvelApp.h"
#include "CSysInfo.h"
#include "CountryTable.h"
#include "NumberEdit.h"
#include "NumberText.h"
#include "SettingsKeys.h"
#include "resource.h"

#include <cctype>

const MessageMap CQuorvelDlg::messageMap{&CDialog::messageMap, {
    OnMessage(WM_SYSCOMMAND, &CQuorvelDlg::OnSysCommand),
    OnMessage(WM_PAINT, &CQuorvelDlg::OnPaint),
    OnMessage(WM_QUERYDRAGICON, &CQuorvelDlg::OnQueryDragIcon),
    OnMessage(WM_DESTROY, &CQuorvelDlg::OnDestroy),
    OnMessage(WM_TIMER, &CQuorvelDlg::OnTimer),
    OnMessage(WM_MOUSEMOVE, &CQuorvelDlg::OnMouseMove),
    OnMessage(WM_LBUTTONDOWN, &CQuorvelDlg::OnLButtonDown),
    OnMessage(WM_SETCURSOR, &CQuorvelDlg::OnSetCursor),
    OnCommand(CBN_SELCHANGE, IDC_COMBO_COUNTRY, &CQuorvelDlg::OnSelChangeCountry),
    OnCommand(EN_KILLFOCUS, IDC_EDIT_COUNTRY_RATE, &CQuorvelDlg::OnKillFocusCountryRate),
    OnCommand(EN_CHANGE, IDC_EDIT_NET, &CQuorvelDlg::OnChangeNet),
    OnCommand(EN_CHANGE, IDC_EDIT_VAT, &CQuorvelDlg::OnChangeVat),
    OnCommand(EN_CHANGE, IDC_EDIT_GROSS, &CQuorvelDlg::OnChangeGross),
    OnCommand(EN_CHANGE, IDC_EDIT_RATE, &CQuorvelDlg::OnChangeRate),
    OnCommand(BN_CLICKED, IDC_CHECK_THOUSANDS, &CQuorvelDlg::OnClickedThousands),
}};

CQuorvelDlg::CQuorvelDlg(CWnd* pParent) : CDialog(IDD_QUORVEL_DIALOG, pParent)
{
    // A click on the banner area opens the client's page until the first banner names its own.
    m_picBanner.m_strUrl = QUORVEL_CLIENT_URL;
    m_hIcon = AfxGetApp()->LoadIcon(IDR_MAINFRAME);
}

CQuorvelDlg::~CQuorvelDlg()
{
    delete m_pToolTip;
}

void CQuorvelDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_EDIT_RATE, m_editRate);
    DDX_Control(pDX, IDC_EDIT_GROSS, m_editGross);
    DDX_Control(pDX, IDC_EDIT_VAT, m_editVat);
    DDX_Control(pDX, IDC_BANNER, m_picBanner);
    DDX_Control(pDX, IDC_CHECK_THOUSANDS, m_checkThousands);
    DDX_Control(pDX, IDC_COMBO_COUNTRY, m_comboCountry);
    DDX_Control(pDX, IDC_EDIT_NET, m_editNet);
    DDX_Control(pDX, IDC_EDIT_COUNTRY_RATE, m_editCountryRate);
    DDX_Control(pDX, IDC_LINK_HOME, m_linkHome);
    DDX_Control(pDX, IDC_LINK_SPONSOR, m_linkSponsor);
    DDX_Control(pDX, IDC_LINK_MAKER, m_linkMaker);
}

BOOL CQuorvelDlg::OnInitDialog()
{
    CDialog::OnInitDialog();

    ConfigureLinks();
    AddAboutToSystemMenu();

    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);

    g_thousandsPoints = false;
    m_checkThousands.SetCheck(BST_UNCHECKED);

    for (const char* name : g_countryNames)
        m_comboCountry.AddString(name);

    CWinApp* pApp = AfxGetApp();
    // A stored index outside the list leaves the list without a selection.
    m_comboCountry.SetCurSel(static_cast<int>(pApp->GetProfileInt(SETTINGS_SECTION, KEY_COUNTRY, DEFAULT_COUNTRY)));
    RestoreFields(m_comboCountry.GetCurSel());

    const CSysInfo sysInfo;
    CString strRequired = CString(sysInfo.m_szProgramDir) + "berechnung1.dat";
    if (!FileExists(strRequired)) {
        CString strMessage;
        strMessage.Format("Die Datei\n\n'%s'\n\nkonnte nicht gefunden werden!", strRequired.GetString());
        MessageBox(strMessage, "Fehler", MB_ICONERROR | MB_OK);
        PostMessage(WM_CLOSE);
        return FALSE;
    }

    CenterWindow();
    InitBannerArea(*this);
    return TRUE;
}

void CQuorvelDlg::ConfigureLinks()
{
    m_linkHome.SetCaption(QUORVEL_CLIENT_URL);
    m_linkHome.SetURL(QUORVEL_CLIENT_URL);
    m_linkHome.SetToolTipText(kClientHomeTip);

    m_linkSponsor.SetCaption(QUORVEL_SPONSOR_HOST);
    m_linkSponsor.SetURL(QUORVEL_SPONSOR_URL);
    CString strSponsorTip = QUORVEL_SPONSOR_HOST;
    m_linkSponsor.SetToolTipText(strSponsorTip.MakeLower());

    m_linkMaker.SetCaption(QUORVEL_MAKER_HOST);
    m_linkMaker.SetURL(QUORVEL_MAKER_URL);
    m_linkMaker.SetToolTipText("Vornhag Gmbh");
}

void CQuorvelDlg::AddAboutToSystemMenu()
{
    CMenu* pSysMenu = GetSystemMenu(FALSE);
    if (pSysMenu == nullptr)
        return;
    char szAbout[256] = {};
    LoadString(AfxGetResourceHandle(), IDS_ABOUTBOX, szAbout, sizeof szAbout);
    if (szAbout[0] == '\0')
        return;
    pSysMenu->AppendMenu(MF_SEPARATOR);
    pSysMenu->AppendMenu(MF_STRING, IDM_ABOUTBOX, szAbout);
}

// The stored texts go into the fields as they were stored, consistent or not: no
// recomputation may run while they are put back.
void CQuorvelDlg::RestoreFields(int country)
{
    CWinApp* pApp = AfxGetApp();
    g_inRecalculation = true;
    m_editCountryRate.SetWindowText(GetCountryRateText(country));
    m_editGross.SetWindowText(pApp->GetProfileString(SETTINGS_SECTION, KEY_GROSS, ""));
    m_editNet.SetWindowText(pApp->GetProfileString(SETTINGS_SECTION, KEY_NET, ""));
    m_editVat.SetWindowText(pApp->GetProfileString(SETTINGS_SECTION, KEY_VAT, ""));
    m_editRate.SetWindowText(pApp->GetProfileString(SETTINGS_SECTION, KEY_RATE, DEFAULT_RATE_TEXT));
    g_inRecalculation = false;
}

// Enter becomes the command of the hidden OK button; the calculator stays open.
void CQuorvelDlg::OnOK() {}

void CQuorvelDlg::OnSysCommand(UINT nID, LPARAM lParam)
{
    if ((nID & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg dlgAbout;
        dlgAbout.DoModal();
        return;
    }
    CDialog::OnSysCommand(nID, lParam);
}

void CQuorvelDlg::OnPaint()
{
    if (!IsIconic()) {
        CDialog::OnPaint();
        return;
    }
    CPaintDC dc(this);
    SendMessage(WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
    CRect rect;
    GetClientRect(&rect);
    const int x = (rect.Width() - GetSystemMetrics(SM_CXICON) + 1) / 2;
    const int y = (rect.Height() - GetSystemMetrics(SM_CYICON) + 1) / 2;
    dc.DrawIcon(x, y, m_hIcon);
}

HCURSOR CQuorvelDlg::OnQueryDragIcon()
{
    return m_hIcon;
}

BOOL CQuorvelDlg::PreTranslateMessage(MSG* pMsg)
{
    if (m_pToolTip != nullptr)
        m_pToolTip->RelayEvent(pMsg);
    return CDialog::PreTranslateMessage(pMsg);
}

void CQuorvelDlg::OnDestroy()
{
    CWinApp* pApp = AfxGetApp();
    CString strText;
    pApp->WriteProfileInt(SETTINGS_SECTION, KEY_THOUSANDS_POINTS, g_thousandsPoints ? 1 : 0);
    pApp->WriteProfileInt(SETTINGS_SECTION, KEY_COUNTRY, m_comboCountry.GetCurSel());
    m_editGross.GetWindowText(strText);
    pApp->WriteProfileString(SETTINGS_SECTION, KEY_GROSS, strText);
    m_editNet.GetWindowText(strText);
    pApp->WriteProfileString(SETTINGS_SECTION, KEY_NET, strText);
    m_editVat.GetWindowText(strText);
    pApp->WriteProfileString(SETTINGS_SECTION, KEY_VAT, strText);
    m_editRate.GetWindowText(strText);
    pApp->WriteProfileString(SETTINGS_SECTION, KEY_RATE, strText);
    CDialog::OnDestroy();
}

void CQuorvelDlg::RecalculateVat(RecalcMode mode)
{
    if (g_inRecalculation)
        return;
    g_inRecalculation = true;

    const bool bPoints = g_thousandsPoints;
    const double gross = ReadNumberFromEdit(2, m_editGross, bPoints);
    const double net = ReadNumberFromEdit(2, m_editNet, bPoints);
    const double vat = ReadNumberFromEdit(2, m_editVat, bPoints);
    const double rate = ReadNumberFromEdit(1, m_editRate, bPoints);
    const VatAmounts result = ComputeVat(mode, gross, net, vat, rate);

    switch (mode) {
    case FromGross:
        WriteNumberToEdit(result.net, 2, m_editNet, bPoints);
        WriteNumberToEdit(result.vat, 2, m_editVat, bPoints);
        break;
    case FromNet:
    case FromRate:
        WriteNumberToEdit(result.gross, 2, m_editGross, bPoints);
        WriteNumberToEdit(result.vat, 2, m_editVat, bPoints);
        break;
    case FromVat:
        WriteNumberToEdit(result.net, 2, m_editNet, bPoints);
        WriteNumberToEdit(result.gross, 2, m_editGross, bPoints);
        break;
    }

    g_inRecalculation = false;
}

void CQuorvelDlg::OnChangeGross()
{
    RecalculateVat(FromGross);
}

void CQuorvelDlg::OnChangeNet()
{
    RecalculateVat(FromNet);
}

void CQuorvelDlg::OnChangeVat()
{
    RecalculateVat(FromVat);
}

void CQuorvelDlg::OnChangeRate()
{
    RecalculateVat(FromRate);
}

void CQuorvelDlg::OnClickedThousands()
{
    g_thousandsPoints = m_checkThousands.SendMessage(BM_GETCHECK) != 0;
    RecalculateVat(FromGross);
}

CString CQuorvelDlg::GetCountryRateText(int index)
{
    // Without a country there is no percentage of its own to show.
    if (!IsValidCountryIndex(index))
        return CString();
    char szDefault[kNumberTextSize];
    FormatNumber(szDefault, g_countryDefaultRates[index], 1, true, false);
    return AfxGetApp()->GetProfileString(SETTINGS_SECTION, FormatCountryRateKey(index), szDefault);
}

void CQuorvelDlg::OnSelChangeCountry()
{
    const int index = m_comboCountry.GetCurSel();
    if (!IsValidCountryIndex(index))
        return;
    const CString strRate = GetCountryRateText(index);
    m_editCountryRate.SetWindowText(strRate);
    m_editRate.SetWindowText(strRate);
}

void CQuorvelDlg::OnKillFocusCountryRate()
{
    const int index = m_comboCountry.GetCurSel();
    // Without a selected country there is nobody to remember the percentage for.
    if (!IsValidCountryIndex(index))
        return;
    const double rate = ReadNumberFromEdit(1, m_editCountryRate, false);
    char szRate[kNumberTextSize];
    FormatNumber(szRate, rate, 1, true, false);
    AfxGetApp()->WriteProfileString(SETTINGS_SECTION, FormatCountryRateKey(index), szRate);
}
