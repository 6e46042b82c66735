// The About box, opened from the dialog's system menu.
#pragma once

#include "CDialog.h"

class CAboutDlg : public CDialog {
public:
    CAboutDlg();
};
