// Clipboard formats: the standard ones by number and formats registered by name, which the
// data of a drag carries. A name registered twice, in any letter case, gives the same number.
#pragma once

#include "WinTypes.h"

using CLIPFORMAT = WORD;

constexpr CLIPFORMAT CF_TEXT = 1;
constexpr CLIPFORMAT CF_UNICODETEXT = 13;

// A number from 0xC000 on for the name; 0 for a null or empty name.
UINT RegisterClipboardFormat(LPCSTR formatName);
// Copies the registered name of the format (at most maxCount - 1 characters and a zero);
// returns the characters copied, 0 for a standard or unknown format.
int GetClipboardFormatName(UINT format, LPSTR buffer, int maxCount);
