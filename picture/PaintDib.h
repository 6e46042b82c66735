// Drawing a picture object into a device context, stretched from a source rectangle of the
// picture (its pixel coordinates, top row 0) to a destination rectangle.
#pragma once

#include "WinTypes.h"

class CDC;
class TBitmap_Base;

// FALSE when nothing was drawn: no context, an empty picture, or a failed StretchDIBits.
BOOL PaintDib(CDC* dc, LPCRECT dest, LPCRECT src, TBitmap_Base* picture, DWORD rop);
