// Text read from the banner list as it is shown on screen. The list may have been written on
// Windows in Windows-1252 or here in UTF-8, and no marker says which.
#pragma once

#include "CString.h"

// Text that is valid UTF-8 comes back unchanged; any other text is taken as Windows-1252 and
// converted to UTF-8 (the five byte values that Windows-1252 leaves unassigned become U+FFFD).
CString ConvertToDisplayText(const CString& text);

// Whether the bytes are well-formed UTF-8: shortest forms only, no surrogates, nothing above
// U+10FFFF.
bool IsValidUtf8(const CString& text);
