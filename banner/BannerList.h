// The banner list "banner1.txt" of the program directory: one banner a line, its fields
// separated by semicolons (free text; picture file; click target; display time in ms; date;
// tooltip text; a number; anything further is ignored).
#pragma once

#include "CArray.h"
#include "CString.h"
#include "WinTypes.h"

class CQuorvelDlg;

// The accepted lines of the banner list, whole and in file order; filled once at start-up.
extern CArray<CString, CString> g_banners;

// The timer on the dialog's window that drives the rotation, and the wait before the first
// change.
constexpr UINT_PTR kBannerTimerId = 2;
constexpr UINT kFirstBannerDelay = 3000;

// The field positions of a banner line that the rotation reads; a line needs more than
// kBannerMinFields - 1 fields to be accepted.
enum BannerField {
    kBannerFieldPicture = 1,
    kBannerFieldTarget = 2,
    kBannerFieldDisplayTime = 3,
    kBannerFieldToolTip = 5,
};
constexpr int kBannerMinFields = 7;

// Reads the banner list into g_banners and, when it accepted at least one line, starts the
// rotation timer on the dialog. Fails silently: a missing, locked or unreadable list leaves the
// rotation off.
void LoadBannerList(CQuorvelDlg& dlg);
