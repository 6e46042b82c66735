#include "CQuorvelApp.h"

#include "CQuorvelDlg.h"
#include "Resources.h"

CQuorvelApp theApp;

const MessageMap CQuorvelApp::messageMap{&CWinApp::messageMap, {
    OnCommand(ID_HELP, &CWinApp::OnHelp),
}};

CQuorvelApp::CQuorvelApp() = default;

BOOL CQuorvelApp::InitInstance()
{
    RegisterQuorvelResources();
    AfxOleInit();
    AfxEnableControlContainer();
    SetRegistryKey("Tellaryn");
    Enable3dControlsStatic();

    CQuorvelDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    // The dialog is gone when this returns; leave no pointer to it behind.
    m_pMainWnd = nullptr;
    return FALSE;
}
