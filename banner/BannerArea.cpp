#include "BannerArea.h"

#include "CQuorvelDlg.h"

void InitBannerArea(CQuorvelDlg& dlg)
{
    (void)dlg;
}
