// The numbers of the BMP file format and of the packed DIB block built from it: signatures,
// the size of each header kind, and where the fields of the bitmap header stand. Every reader
// and writer of the picture code takes them from here.
#pragma once

#include "WinTypes.h"

namespace bmp {

constexpr WORD kFileSignature = 0x4D42;  // "BM": a file header
constexpr WORD kArraySignature = 0x4142; // "BA": an OS/2 bitmap array header
constexpr LONG kSignatureSize = 2;

// The file header: signature, file size, two reserved words, pixel-data offset.
constexpr LONG kFileHeaderSize = LONG(sizeof(BITMAPFILEHEADER));
// The OS/2 array header: signature, its own size, offset of the next one, two display sizes;
// a file header follows it.
constexpr LONG kArrayHeaderSize = 14;

// Bitmap headers begin with their own size, which names their kind.
constexpr LONG kHeaderSizeField = 4;
// OS/2 1.x: 16-bit width, height, planes and bit count; three-byte colour entries.
constexpr LONG kCoreHeaderSize = LONG(sizeof(BITMAPCOREHEADER));
// Windows: the only header with colour masks and run-length data; also the header of every
// block this program builds, whatever header its file had.
constexpr LONG kInfoHeaderSize = LONG(sizeof(BITMAPINFOHEADER));
// OS/2 2.x headers may end after any field of the Windows layout (and carry eight fields of
// their own beyond it): 16 to 64 bytes in steps of 4, and the two odd sizes 42 and 46.
constexpr LONG kMinOs2HeaderSize = 16;
constexpr LONG kMaxOs2HeaderSize = 64;
constexpr LONG kOs2OddHeaderSizes[] = {42, 46};

// Where the optional fields of a 16-to-64-byte header start; a field is there when the header
// reaches past its start.
constexpr LONG kCompressionAt = 16;
constexpr LONG kImageSizeAt = 20;
constexpr LONG kXPelsPerMeterAt = 24;
constexpr LONG kYPelsPerMeterAt = 28;
constexpr LONG kColorsUsedAt = 32;

// Red, green and blue masks after a Windows header with compression 3.
constexpr LONG kMaskBytes = 3 * LONG(sizeof(DWORD));
constexpr LONG kQuadEntrySize = LONG(sizeof(RGBQUAD));
constexpr LONG kTripleEntrySize = LONG(sizeof(RGBTRIPLE));

} // namespace bmp
