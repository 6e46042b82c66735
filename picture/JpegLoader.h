// Decoding a JPEG file into a packed DIB block (8-bit grey with a grey colour table, or 24-bit
// colour), for _TDIB to adopt.
#pragma once

#include "WinTypes.h"

// libjpeg's own working memory (whole-picture buffers of progressive files) is bounded, so a
// header that claims a huge picture fails inside the library instead of exhausting memory.
constexpr long kMaxJpegDecoderMemory = 512L << 20;

// The path of the file; returns a new movable block that the caller owns, or none. libjpeg's
// messages and "can't open <path>" go to the standard error stream. Only a regular file is
// opened (a FIFO or device would block the program).
HGLOBAL LoadJpegAsDib(LPCSTR path);

// The same, but a picture wider or taller than maxSide pixels fails as an unreadable one does,
// before any pixel memory is taken.
HGLOBAL LoadJpegAsDib(LPCSTR path, UINT maxSide);
