// Drawing functions of Win32 on device contexts.
#pragma once

#include "WinTypes.h"

// Draws a rectangle of a packed DIB's pixels stretched into a rectangle of the context.
// Without a stretching mode set, stretching is nearest-pixel; HALFTONE smooths. The source
// rectangle is in the picture's pixels, its top counted from the picture's top row. Supports
// DIB_RGB_COLORS and SRCCOPY, 40-byte headers with 1, 4, 8 (colour table), 16 and 32 (BI_RGB
// or BI_BITFIELDS) and 24 bits. Returns the number of scan lines drawn, 0 on failure.
int StretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                  int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
