// The banner list "banner1.txt" of the program directory: one banner a line, its fields
// separated by semicolons (free text; picture file; click target; display time in ms; date;
// tooltip text; a number; anything further is ignored).
#pragma once

#include "CArray.h"
#include "CString.h"
#include "WinTypes.h"

#include <cstddef>
#include <string_view>

class CWnd;

// The accepted lines of the banner list, whole and in file order; filled once at start-up.
extern CArray<CString, CString> g_banners;

// The timer on the dialog's window that drives the rotation, and the wait before the first
// change.
constexpr UINT_PTR kBannerTimerId = 2;
constexpr UINT kFirstBannerDelay = 3000;

// A real list is a few kilobytes. Anything past this many bytes is ignored, so that a huge or
// endless file costs neither memory nor time at start-up.
constexpr std::size_t kMaxBannerListBytes = std::size_t(1) << 20;

// The field positions of a banner line that the rotation reads; a line needs more than
// kBannerMinFields - 1 fields to be accepted.
enum BannerField {
    kBannerFieldPicture = 1,
    kBannerFieldTarget = 2,
    kBannerFieldDisplayTime = 3,
    kBannerFieldToolTip = 5,
};
constexpr int kBannerMinFields = 7;

// The banners of a list's bytes: its lines of at least kBannerMinFields fields, whole and in
// order. The text ends at its first zero byte, and at the latest after kMaxBannerListBytes bytes.
// Every "\r" is dropped before the text is cut into lines, so CR LF ends a line and a lone CR
// joins two.
CArray<CString, CString> ParseBannerList(std::string_view bytes);

// Reads the banner list of the program directory, adds its banners to g_banners and, when there
// is at least one, starts the rotation timer on wnd. Fails silently: a missing, locked or
// unreadable list leaves the rotation off.
void LoadBannerList(CWnd& wnd);
