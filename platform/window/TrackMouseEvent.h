// Pointer tracking: asks for WM_MOUSELEAVE when the pointer leaves a window and WM_MOUSEHOVER
// when it has rested over the window for the hover time. Each request is answered at most
// once; a window asks again to hear of the next leave or hover.
#pragma once

#include "WinUser.h"

constexpr DWORD TME_HOVER = 0x00000001;
constexpr DWORD TME_LEAVE = 0x00000002;
constexpr DWORD TME_CANCEL = 0x80000000;
// The system's hover time (400 ms).
constexpr DWORD HOVER_DEFAULT = 0xFFFFFFFF;

struct TRACKMOUSEEVENT {
    DWORD cbSize;
    DWORD dwFlags;
    HWND hwndTrack;
    DWORD dwHoverTime;
};
using LPTRACKMOUSEEVENT = TRACKMOUSEEVENT*;

// TME_CANCEL with TME_LEAVE and/or TME_HOVER ends those requests. FALSE for a record of the
// wrong size or a window that does not exist.
BOOL _TrackMouseEvent(LPTRACKMOUSEEVENT eventTrack);
