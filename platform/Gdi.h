// Drawing functions of Win32 on device contexts.
#pragma once

#include "WinTypes.h"

// Draws a rectangle of a packed DIB's pixels stretched into a rectangle of the context.
// Without a stretching mode set, stretching is nearest-pixel. Returns the number of scan lines
// drawn, 0 on failure.
int StretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                  int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
