// The start-up of the banner area of the main dialog.
#pragma once

class CQuorvelDlg;

// Sets up the banner area once the dialog stands: its size, the start-up picture, its tooltip
// and the banner rotation.
void InitBannerArea(CQuorvelDlg& dlg);
