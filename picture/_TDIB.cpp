// Reading a BMP file in stages (array header, file header, bitmap header by its kind, then the
// masks, colour table and pixels), and writing a packed DIB block as a BMP file. Every offset,
// count and size comes from the file and is checked before it is used.
#include "_TDIB.h"

#include "BmpFormat.h"
#include "BmpOptions.h"
#include "CFile.h"
#include "GlobalMemory.h"
#include "TByteCursor.h"
#include "TByteReader.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr int kMaxPaletteBits = 8;
// Bit counts above 8 have no palette, but a header may still ask for a table; it is kept to
// what any 8-bit picture could need.
constexpr LONG kMaxTableEntries = 256;

// The 12-byte OS/2 1.x header, after its size field.
struct TCoreFields {
    WORD width = 0;
    WORD height = 0;
    WORD planes = 0;
    WORD bitCount = 0;
};

// A 16-to-64-byte header (the Windows one or an OS/2 2.x one), after its size field; what the
// header is too short to hold keeps the value given here.
struct TInfoFields {
    LONG width = 0;
    LONG height = 0;
    WORD planes = 0;
    WORD bitCount = 0;
    DWORD compression = BI_RGB;
    LONG xPelsPerMeter = 0;
    LONG yPelsPerMeter = 0;
    bool hasColorsUsed = false;
    DWORD colorsUsed = 0;
};

TCoreFields ParseCoreFields(TByteCursor& cursor)
{
    TCoreFields h;
    h.width = cursor.U16();
    h.height = cursor.U16();
    h.planes = cursor.U16();
    h.bitCount = cursor.U16();
    return h;
}

TInfoFields ParseInfoFields(TByteCursor& cursor, DWORD headerSize)
{
    const auto holds = [headerSize](LONG at) { return headerSize > DWORD(at); };
    TInfoFields h;
    h.width = cursor.S32();
    h.height = cursor.S32();
    h.planes = cursor.U16();
    h.bitCount = cursor.U16();
    if (holds(bmp::kCompressionAt))
        h.compression = cursor.U32();
    if (holds(bmp::kImageSizeAt))
        cursor.Skip(sizeof(DWORD)); // image size: recomputed from the dimensions
    if (holds(bmp::kXPelsPerMeterAt))
        h.xPelsPerMeter = cursor.S32();
    if (holds(bmp::kYPelsPerMeterAt))
        h.yPelsPerMeter = cursor.S32();
    h.hasColorsUsed = holds(bmp::kColorsUsedAt);
    if (h.hasColorsUsed)
        h.colorsUsed = cursor.U32();
    // Colours important and the OS/2 fields beyond are not needed.
    return h;
}

bool ReadSignature(CFile* file, WORD* signature)
{
    TByteCursor cursor(file, bmp::kSignatureSize);
    if (!cursor.Has(bmp::kSignatureSize))
        return false;
    *signature = cursor.U16();
    return true;
}

// The number after "index=", read as "%d" would (leading blanks, a sign, digits), kept within
// the range of an int; 0 without the option or without digits.
int ArrayIndexOption(LPCSTR options)
{
    static constexpr char kPrefix[] = "index=";
    LPCSTR option = FindOptionPrefix(options, kPrefix);
    if (option == nullptr)
        return 0;
    const long value = std::strtol(option + sizeof kPrefix - 1, nullptr, 10);
    return int(std::clamp<long>(value, INT_MIN, INT_MAX));
}

bool IsInfoHeaderSize(DWORD size)
{
    if (size >= DWORD(bmp::kMinOs2HeaderSize) && size <= DWORD(bmp::kMaxOs2HeaderSize) && size % 4 == 0)
        return true;
    return std::find(std::begin(bmp::kOs2OddHeaderSizes), std::end(bmp::kOs2OddHeaderSizes), LONG(size)) !=
           std::end(bmp::kOs2OddHeaderSizes);
}

bool IsCoreBitCount(WORD bitCount)
{
    return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 24;
}

bool IsInfoBitCount(WORD bitCount)
{
    return IsCoreBitCount(bitCount) || bitCount == 16 || bitCount == 32;
}

} // namespace

_TDIB::_TDIB(HGLOBAL dib)
{
    Reset();
    if (dib == nullptr)
        return;
    auto* start = static_cast<BYTE*>(GlobalLock(dib));
    if (start == nullptr)
        return; // not a live block: nothing to own
    m_hDib = dib;
    m_pInfo = reinterpret_cast<BITMAPINFO*>(start);

    const SIZE_T blockSize = GlobalSize(dib);
    BITMAPINFOHEADER header{};
    if (blockSize >= sizeof header)
        std::memcpy(&header, start, sizeof header);
    // Only the 40-byte header is accepted; the block must also describe a picture that it holds
    // in full, or painting would read past its end.
    bool accepted = blockSize >= sizeof header && header.biSize == DWORD(bmp::kInfoHeaderSize) &&
                    header.biWidth > 0 && header.biHeight > 0 && header.biWidth <= kMaxDimension &&
                    header.biHeight <= kMaxDimension && IsInfoBitCount(header.biBitCount) &&
                    header.biClrUsed <= blockSize / bmp::kQuadEntrySize;
    if (accepted) {
        m_nWidth = header.biWidth;
        m_nHeight = header.biHeight;
        m_nBitCount = header.biBitCount;
        m_bBitfields = header.biCompression == BI_BITFIELDS;
        m_nColors = header.biClrUsed != 0 ? LONG(header.biClrUsed) : ColorsForBitCount(header.biBitCount);
        accepted = ExactDibSize() <= blockSize;
    }
    if (!accepted) {
        GlobalUnlock(dib);
        GlobalFree(dib);
        Reset();
        return;
    }
    BYTE* afterHeader = start + bmp::kInfoHeaderSize;
    if (m_bBitfields) {
        m_pMasks = reinterpret_cast<DWORD*>(afterHeader);
        m_pPalette = reinterpret_cast<RGBQUAD*>(afterHeader + bmp::kMaskBytes);
    } else {
        m_pPalette = reinterpret_cast<RGBQUAD*>(afterHeader);
    }
    UpdateSizes();
    m_pBits = reinterpret_cast<BYTE*>(m_pPalette) + m_nPaletteSize;
    if (m_nColors == 0)
        m_pPalette = nullptr;
}

_TDIB::~_TDIB() = default;

int _TDIB::ReadHeader(CFile* file, LPCSTR options)
{
    m_bInvertPalette = FindOptionWord(options, "inv") != nullptr;
    m_bInvertBits = FindOptionWord(options, "invb") != nullptr;
    m_bTopDown = false;
    m_pszRefusal = nullptr;

    int result = FindFileHeader(file, options);
    DWORD headerSize = 0;
    if (result == BMP_OK)
        result = ReadFileHeader(file, &headerSize);
    if (result != BMP_OK)
        return result;
    if (headerSize == DWORD(bmp::kCoreHeaderSize))
        return ReadCoreHeader(file);
    // Larger headers (the later Windows ones among them) are not read: their colour table and
    // masks lie elsewhere, and reading them as a shorter header would give a wrong picture.
    if (!IsInfoHeaderSize(headerSize))
        return Refuse(BMP_ERR_NOT_BITMAP, "bitmap header of a size not read (12, 16 to 64 by fours, 42, 46 are)");
    return ReadInfoHeader(file, headerSize);
}

// From the start of the file to the signature of the file header: directly, or through the
// chain of an OS/2 bitmap array to the element that the option "index=" selects.
int _TDIB::FindFileHeader(CFile* file, LPCSTR options)
{
    file->Seek(0, CFile::begin);
    WORD signature = 0;
    if (!ReadSignature(file, &signature))
        return Refuse(BMP_ERR_NOT_BITMAP, "the file is too short for a signature");

    if (signature == bmp::kArraySignature) {
        const int index = ArrayIndexOption(options);
        ULONGLONG arrayPos = 0;
        for (int i = 0; i < index; ++i) {
            TByteCursor cursor(file, 2 * sizeof(DWORD));
            if (!cursor.Has(2 * sizeof(DWORD)))
                return Refuse(BMP_ERR_ARRAY_END, "the file ends inside an array header");
            cursor.Skip(sizeof(DWORD)); // the array header's own size: always 14, never needed
            const DWORD next = cursor.U32();
            if (next == 0)
                return Refuse(BMP_ERR_ARRAY_END, "the bitmap array ends before the requested element");
            // A chain that points back could be followed for ever: it must move forward.
            if (next <= arrayPos)
                return Refuse(BMP_ERR_ARRAY_END, "the bitmap array's chain does not move forward");
            file->Seek(next, CFile::begin);
            if (!ReadSignature(file, &signature) || signature != bmp::kArraySignature)
                return Refuse(BMP_ERR_NOT_BITMAP, "an element of the bitmap array has no \"BA\" signature");
            arrayPos = next;
        }
        file->Seek(LONGLONG(arrayPos) + bmp::kArrayHeaderSize, CFile::begin);
        if (!ReadSignature(file, &signature))
            return Refuse(BMP_ERR_NOT_BITMAP, "the file ends after an array header");
    }
    if (signature != bmp::kFileSignature)
        return Refuse(BMP_ERR_NOT_BITMAP, "no \"BM\" signature");
    return BMP_OK;
}

// The file header after its signature, read together with the size field of the bitmap header
// that follows it: that size names the header's kind.
int _TDIB::ReadFileHeader(CFile* file, DWORD* headerSize)
{
    const ULONGLONG fileHeaderPos = file->GetPosition() - bmp::kSignatureSize;
    // Positions are kept as 32-bit signed numbers.
    if (fileHeaderPos > ULONGLONG(INT_MAX))
        return Refuse(BMP_ERR_NOT_BITMAP, "the file header lies beyond 2 GiB");
    m_nFileHeaderPos = LONG(fileHeaderPos);

    constexpr UINT kFields = bmp::kFileHeaderSize - bmp::kSignatureSize + bmp::kHeaderSizeField;
    TByteCursor cursor(file, kFields);
    if (!cursor.Has(kFields))
        return Refuse(BMP_ERR_NOT_BITMAP, "the file ends inside the file header");
    cursor.Skip(sizeof(DWORD));    // file size: often wrong, never needed
    cursor.Skip(2 * sizeof(WORD)); // reserved
    const DWORD bitsOffset = cursor.U32();
    *headerSize = cursor.U32();
    if (bitsOffset > DWORD(INT_MAX))
        return Refuse(BMP_ERR_NOT_BITMAP, "the pixel-data offset lies beyond 2 GiB");
    m_nBitsPos = LONG(bitsOffset);
    m_nHeaderSize = LONG(std::min<DWORD>(*headerSize, INT_MAX));
    return BMP_OK;
}

int _TDIB::ReadCoreHeader(CFile* file)
{
    constexpr UINT kFields = bmp::kCoreHeaderSize - bmp::kHeaderSizeField;
    TByteCursor cursor(file, kFields);
    if (!cursor.Has(kFields))
        return Refuse(BMP_ERR_NOT_BITMAP, "the file ends inside the bitmap header");
    const TCoreFields h = ParseCoreFields(cursor);
    if (h.width == 0 || h.height == 0)
        return Refuse(BMP_ERR_DIMENSIONS, "width or height is 0");
    if (h.planes != 1)
        return Refuse(BMP_ERR_PLANES, "planes is not 1");
    if (!IsCoreBitCount(h.bitCount))
        return Refuse(BMP_ERR_BIT_COUNT, "bit count is not 1, 4, 8 or 24 (12-byte header)");
    m_nWidth = h.width;
    m_nHeight = h.height;
    m_nBitCount = h.bitCount;
    m_bWinHeader = false;
    m_nCompression = 0;
    m_nColors = ColorsForBitCount(h.bitCount);
    UpdateSizes();
    return BMP_OK;
}

int _TDIB::ReadInfoHeader(CFile* file, DWORD headerSize)
{
    const UINT fields = UINT(headerSize) - bmp::kHeaderSizeField;
    TByteCursor cursor(file, fields);
    if (!cursor.Has(fields))
        return Refuse(BMP_ERR_NOT_BITMAP, "the file ends inside the bitmap header");
    const TInfoFields h = ParseInfoFields(cursor, headerSize);

    if (h.width == 0 || h.height == 0)
        return Refuse(BMP_ERR_DIMENSIONS, "width or height is 0");
    if (h.planes != 1)
        return Refuse(BMP_ERR_PLANES, "planes is not 1");
    if (!IsInfoBitCount(h.bitCount))
        return Refuse(BMP_ERR_BIT_COUNT, "bit count is not 1, 4, 8, 16, 24 or 32");
    // A negative width describes nothing; a negative height is a picture stored top row first,
    // turned bottom-up on reading. Beyond the limit the file is not read at all.
    const LONGLONG rows = h.height < 0 ? -LONGLONG(h.height) : LONGLONG(h.height);
    if (h.width < 0)
        return Refuse(BMP_ERR_DIMENSIONS, "width is negative");
    if (h.width > kMaxDimension || rows > kMaxDimension)
        return Refuse(BMP_ERR_DIMENSIONS, "width or height is above 65535");
    // Code 3 means colour masks only in the Windows header; in the OS/2 ones it is a
    // compression this reader does not know.
    if (h.compression == BI_BITFIELDS && headerSize != DWORD(bmp::kInfoHeaderSize))
        return Refuse(BMP_ERR_COMPRESSION, "colour masks (compression 3) outside the 40-byte header");

    // A header without the field, or with 0 in it, has the full table of its bit count.
    LONG colors = h.hasColorsUsed ? LONG(std::min<DWORD>(h.colorsUsed, INT_MAX)) : 0;
    if (colors == 0 && h.bitCount < 16)
        colors = 1 << h.bitCount;
    // A table larger than the bit count can index is cut to what it can index: the pixel data
    // is found by its own offset, so the entries beyond are never needed.
    const LONG maxColors = h.bitCount <= kMaxPaletteBits ? 1 << h.bitCount : kMaxTableEntries;
    m_nColorsUsed = std::min(colors, maxColors);

    m_nCompression = LONG(h.compression);
    m_nWidth = h.width;
    m_nHeight = LONG(rows);
    m_bTopDown = h.height < 0;
    m_nBitCount = h.bitCount;
    m_bWinHeader = headerSize == DWORD(bmp::kInfoHeaderSize);
    m_nXPelsPerMeter = h.xPelsPerMeter;
    m_nYPelsPerMeter = h.yPelsPerMeter;
    m_nColors = m_nColorsUsed;
    m_bBitfields = h.compression == BI_BITFIELDS;
    UpdateSizes();
    return BMP_OK;
}

int _TDIB::ReadPalette(CFile* file, RGBQUAD* palette)
{
    if (m_nBitCount == 16 || m_nBitCount == 24 || m_nBitCount == 32)
        return BMP_OK;
    if (palette == nullptr || m_nColors <= 0)
        return BMP_OK;
    if (m_nHeaderSize != bmp::kCoreHeaderSize) {
        // The Windows header and the OS/2 2.x headers are followed by four-byte entries.
        file->Seek(LONGLONG(m_nFileHeaderPos) + bmp::kFileHeaderSize + m_nHeaderSize, CFile::begin);
        file->Read(palette, UINT(m_nPaletteSize)); // a short table leaves black entries
    } else {
        file->Seek(LONGLONG(m_nFileHeaderPos) + bmp::kFileHeaderSize + bmp::kCoreHeaderSize, CFile::begin);
        // One entry per read; a table cut short leaves the rest black.
        for (LONG i = 0; i < m_nColors; ++i) {
            RGBTRIPLE entry;
            if (file->Read(&entry, sizeof entry) != sizeof entry)
                break;
            palette[i] = RGBQUAD{entry.rgbtBlue, entry.rgbtGreen, entry.rgbtRed, 0};
        }
    }
    if (m_nBitCount == 1 && m_bInvertPalette && m_nColors >= 2)
        std::swap(palette[0], palette[1]);
    return BMP_OK;
}

int _TDIB::ReadBits(CFile* file, BYTE* bits)
{
    file->Seek(m_nBitsPos, CFile::begin);
    const UINT imageSize = UINT(m_nImageSize);
    const DWORD compression = DWORD(m_nCompression);
    if (compression == BI_RGB || (compression == BI_BITFIELDS && m_bWinHeader)) {
        const UINT got = file->Read(bits, imageSize);
        if (got < imageSize) {
            if (m_bWinHeader)
                return Refuse(BMP_ERR_SHORT_BITS, "the pixel data is shorter than the image size");
            // OS/2 files are accepted short; the rest of the picture is colour 0.
            std::memset(bits + got, 0, imageSize - got);
        }
        if (m_bTopDown)
            FlipRows(bits);
    } else if (compression == BI_RLE8 || compression == BI_RLE4) {
        // Run-length data is only defined bottom-up, and each code for its own bit count.
        const int wantedBits = compression == BI_RLE8 ? 8 : 4;
        if (m_bTopDown)
            return Refuse(BMP_ERR_COMPRESSION, "run-length data in a top-down picture");
        if (m_nBitCount != wantedBits)
            return Refuse(BMP_ERR_COMPRESSION, "run-length code for another bit count");
        if (compression == BI_RLE8)
            ReadRle8(file, bits);
        else
            ReadRle4(file, bits);
    } else {
        return Refuse(BMP_ERR_COMPRESSION, "compression code not read (0 to 3 are)");
    }
    if (m_bInvertBits) {
        for (UINT i = 0; i < imageSize; ++i)
            bits[i] = BYTE(~bits[i]);
    }
    return BMP_OK;
}

void _TDIB::FlipRows(BYTE* bits) const
{
    const std::size_t stride = std::size_t(RowStride());
    std::vector<BYTE> spare(stride);
    for (LONG top = 0, bottom = m_nHeight - 1; top < bottom; ++top, --bottom) {
        BYTE* a = bits + std::size_t(top) * stride;
        BYTE* b = bits + std::size_t(bottom) * stride;
        std::memcpy(spare.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, spare.data(), stride);
    }
}

// Runs, deltas and absolute runs are clipped to the picture: pixels right of its width are
// dropped and rows above its height end decoding. Decoding also ends with the data.
int _TDIB::ReadRle8(CFile* file, BYTE* bits)
{
    TByteReader reader(file);
    const LONG width = m_nWidth;
    const LONG height = m_nHeight;
    const std::size_t stride = std::size_t(RowStride());
    const std::size_t imageSize = std::size_t(m_nImageSize);
    LONG x = 0;
    LONG y = 0;
    BYTE* row = bits;
    // Zeroes from the current position for `count` bytes, within the pixel data.
    auto zeroFrom = [&](std::size_t count) {
        const std::size_t at = std::size_t(y) * stride + std::size_t(x);
        if (at < imageSize)
            std::memset(bits + at, 0, std::min(count, imageSize - at));
    };
    while (y < height) {
        const int first = reader.NextByte();
        const int second = reader.NextByte();
        if (first < 0 || second < 0)
            break;
        if (first > 0) {
            const LONG n = std::min<LONG>(first, width - x);
            if (n > 0)
                std::memset(row + x, second, std::size_t(n));
            x = std::min<LONG>(x + first, width);
        } else if (second == 0) {
            zeroFrom(stride - std::size_t(x));
            ++y;
            x = 0;
            row += stride;
        } else if (second == 1) {
            zeroFrom(imageSize);
            break;
        } else if (second == 2) {
            const int dx = reader.NextByte();
            const int dy = reader.NextByte();
            if (dx < 0 || dy < 0)
                break;
            zeroFrom(std::size_t(dy) * stride + std::size_t(dx));
            x = std::min<LONG>(x + dx, width);
            y += dy;
            row = bits + std::size_t(std::min(y, height)) * stride;
        } else {
            for (int i = 0; i < second; ++i) {
                const int value = reader.NextByte();
                if (value < 0)
                    return BMP_OK;
                if (x < width)
                    row[x++] = BYTE(value);
            }
            if (second % 2 != 0)
                reader.NextByte();
        }
    }
    return BMP_OK;
}

int _TDIB::ReadRle4(CFile* file, BYTE* bits)
{
    TByteReader reader(file);
    const LONG width = m_nWidth;
    const LONG height = m_nHeight;
    const std::size_t stride = std::size_t(RowStride());
    std::memset(bits, 0, std::size_t(m_nImageSize));
    LONG x = 0;
    LONG y = 0;
    BYTE* row = bits;
    auto put = [&](int nibble) {
        if (x >= width)
            return;
        BYTE& target = row[x / 2];
        target = (x % 2 == 0) ? BYTE((target & 0x0F) | (nibble << 4)) : BYTE((target & 0xF0) | nibble);
        ++x;
    };
    while (y < height) {
        const int first = reader.NextByte();
        const int second = reader.NextByte();
        if (first < 0 || second < 0)
            break;
        if (first > 0) {
            // A run alternates the two nibbles of its byte, starting with the high one. From an
            // even x on, every two pixels fill one whole byte, so those are set a byte at a time.
            const int high = second >> 4;
            const int low = second & 0x0F;
            const LONG count = std::min<LONG>(first, width - x);
            LONG i = 0;
            if (count > 0 && x % 2 != 0) {
                put(high);
                ++i;
            }
            const LONG pairs = (count - i) / 2;
            if (pairs > 0) {
                const BYTE pattern = i % 2 == 0 ? BYTE(second) : BYTE((low << 4) | high);
                std::memset(row + x / 2, pattern, std::size_t(pairs));
                x += 2 * pairs;
                i += 2 * pairs;
            }
            if (i < count)
                put(i % 2 == 0 ? high : low);
        } else if (second == 0) {
            ++y;
            x = 0;
            row += stride;
        } else if (second == 1) {
            break;
        } else if (second == 2) {
            const int dx = reader.NextByte();
            const int dy = reader.NextByte();
            if (dx < 0 || dy < 0)
                break;
            x = std::min<LONG>(x + dx, width);
            y += dy;
            row = bits + std::size_t(std::min(y, height)) * stride;
        } else {
            const int bytes = (second + 1) / 2;
            for (int i = 0; i < bytes; ++i) {
                const int value = reader.NextByte();
                if (value < 0)
                    return BMP_OK;
                // Two pixels that fill one whole byte inside the picture: the byte as it stands.
                if (x % 2 == 0 && 2 * i + 1 < second && x + 1 < width) {
                    row[x / 2] = BYTE(value);
                    x += 2;
                    continue;
                }
                put(value >> 4);
                if (2 * i + 1 < second)
                    put(value & 0x0F);
            }
            if (bytes % 2 != 0)
                reader.NextByte();
        }
    }
    return BMP_OK;
}

namespace {

// Unlocks a block on every way out, exceptions included.
class CBlockLock {
public:
    explicit CBlockLock(HGLOBAL block) : m_hBlock(block), m_pData(static_cast<BYTE*>(GlobalLock(block))) {}
    ~CBlockLock()
    {
        if (m_pData != nullptr)
            GlobalUnlock(m_hBlock);
    }
    CBlockLock(const CBlockLock&) = delete;
    CBlockLock& operator=(const CBlockLock&) = delete;
    BYTE* Data() const { return m_pData; }

private:
    HGLOBAL m_hBlock;
    BYTE* m_pData;
};

} // namespace

int _TDIB::WriteBmp(CFile* file, HGLOBAL dib)
{
    m_pszRefusal = nullptr;
    if (dib == nullptr)
        return Refuse(BMP_ERR_NO_BLOCK, "no block given");
    const SIZE_T blockSize = GlobalSize(dib);
    CBlockLock lock(dib);
    if (lock.Data() == nullptr)
        return Refuse(BMP_ERR_NO_BLOCK, "the block cannot be locked");
    BITMAPINFOHEADER header;
    if (blockSize < sizeof header)
        return Refuse(BMP_ERR_NO_BLOCK, "the block is shorter than its header");
    std::memcpy(&header, lock.Data(), sizeof header);
    if (header.biSize != DWORD(bmp::kInfoHeaderSize))
        return Refuse(BMP_ERR_NO_BLOCK, "the block's header is not the 40-byte one this program builds");

    // The pixel data starts after what the block really holds before it: the header, the masks
    // when there are any, and the colour table as long as the block's header says.
    const ULONGLONG colors = header.biClrUsed != 0 ? header.biClrUsed : ColorsForBitCount(header.biBitCount);
    const ULONGLONG bitsOffset = ULONGLONG(bmp::kFileHeaderSize) + bmp::kInfoHeaderSize +
                                 (header.biCompression == BI_BITFIELDS ? bmp::kMaskBytes : 0) +
                                 ULONGLONG(bmp::kQuadEntrySize) * colors;
    const ULONGLONG fileSize = ULONGLONG(bmp::kFileHeaderSize) + blockSize;
    if (bitsOffset > fileSize)
        return Refuse(BMP_ERR_NO_BLOCK, "the block's colour table would run past its end");
    // The file header counts in 32 bits.
    if (fileSize > ULONGLONG(UINT_MAX))
        return Refuse(BMP_ERR_NO_BLOCK, "the block is too large for a BMP file");

    // Signature, file size, the two reserved words (0), pixel-data offset.
    BYTE fileHeader[bmp::kFileHeaderSize];
    const DWORD fields[] = {DWORD(fileSize), 0, DWORD(bitsOffset)};
    fileHeader[0] = BYTE(bmp::kFileSignature & 0xFF);
    fileHeader[1] = BYTE(bmp::kFileSignature >> 8);
    for (int f = 0; f < 3; ++f) {
        for (int b = 0; b < 4; ++b)
            fileHeader[bmp::kSignatureSize + 4 * f + b] = BYTE(fields[f] >> (8 * b));
    }
    file->Write(fileHeader, sizeof fileHeader); // its failure reaches the caller
    try {
        file->Write(lock.Data(), UINT(blockSize));
    } catch (const CFileException&) {
        return Refuse(BMP_ERR_WRITE, "writing the block after the file header failed");
    }
    return BMP_OK;
}
