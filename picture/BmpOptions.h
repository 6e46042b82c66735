// Option words of BMP reading: words separated by blanks, tabs and commas, compared without
// regard to case.
#pragma once

#include "WinTypes.h"

// Where the word stands in the text as a whole word; none for no text or no match.
LPCSTR FindOptionWord(LPCSTR options, LPCSTR word);
// Where a word beginning with the prefix stands in the text; none for no text or no match.
LPCSTR FindOptionPrefix(LPCSTR options, LPCSTR prefix);
