#include "_TDIB.h"

#include "BmpOptions.h"
#include "CFile.h"
#include "GlobalMemory.h"
#include "TByteReader.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr WORD kFileSignature = 0x4D42;  // "BM"
constexpr WORD kArraySignature = 0x4142; // "BA"
constexpr LONG kFileHeaderSize = 14;
constexpr LONG kArrayHeaderSize = 14;
constexpr LONG kCoreHeaderSize = 12;
constexpr LONG kInfoHeaderSize = 40;
constexpr LONG kMinOs2HeaderSize = 16;
constexpr LONG kMaxOs2HeaderSize = 64;
constexpr LONG kMaskBytes = 12;
constexpr int kMaxPaletteBits = 8;
// Bit counts above 8 have no palette, but a header may still ask for a table; it is kept to
// what any 8-bit picture could need.
constexpr LONG kMaxTableEntries = 256;

// Little-endian fields of bytes already read from the file. It knows how many bytes remain, so
// a header cut short is noticed instead of read past.
class CByteCursor {
public:
    CByteCursor(const BYTE* data, std::size_t size) : m_pData(data), m_nSize(size) {}
    bool Has(std::size_t bytes) const { return m_nSize - m_nPos >= bytes; }
    WORD U16()
    {
        const WORD v = WORD(m_pData[m_nPos] | (m_pData[m_nPos + 1] << 8));
        m_nPos += 2;
        return v;
    }
    DWORD U32()
    {
        const DWORD v = DWORD(m_pData[m_nPos]) | (DWORD(m_pData[m_nPos + 1]) << 8) |
                        (DWORD(m_pData[m_nPos + 2]) << 16) | (DWORD(m_pData[m_nPos + 3]) << 24);
        m_nPos += 4;
        return v;
    }
    LONG S32() { return LONG(U32()); }

private:
    const BYTE* m_pData;
    std::size_t m_nSize;
    std::size_t m_nPos = 0;
};

// Reads up to `size` bytes at the current position; the cursor covers what was really read.
CByteCursor ReadFields(CFile* file, BYTE* buffer, UINT size)
{
    const UINT got = file->Read(buffer, size);
    return CByteCursor(buffer, got);
}

bool ReadSignature(CFile* file, WORD* signature)
{
    BYTE bytes[2];
    CByteCursor cursor = ReadFields(file, bytes, sizeof bytes);
    if (!cursor.Has(2))
        return false;
    *signature = cursor.U16();
    return true;
}

// The number after "index=", read as "%d" would (leading blanks, a sign, digits), kept within
// the range of an int; 0 without the option or without digits.
int ArrayIndexOption(LPCSTR options)
{
    LPCSTR option = FindOptionPrefix(options, "index=");
    if (option == nullptr)
        return 0;
    const long value = std::strtol(option + 6, nullptr, 10);
    return int(std::clamp<long>(value, INT_MIN, INT_MAX));
}

bool IsAcceptedOs2HeaderSize(DWORD size)
{
    return (size >= DWORD(kMinOs2HeaderSize) && size <= DWORD(kMaxOs2HeaderSize) && size % 4 == 0) || size == 42 ||
           size == 46;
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
    bool accepted = blockSize >= sizeof header && header.biSize == DWORD(kInfoHeaderSize) && header.biWidth > 0 &&
                    header.biHeight > 0 && header.biWidth <= kMaxDimension && header.biHeight <= kMaxDimension &&
                    (header.biBitCount == 1 || header.biBitCount == 4 || header.biBitCount == 8 ||
                     header.biBitCount == 16 || header.biBitCount == 24 || header.biBitCount == 32) &&
                    header.biClrUsed <= blockSize / 4;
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
    if (m_bBitfields) {
        m_pMasks = reinterpret_cast<DWORD*>(start + kInfoHeaderSize);
        m_pPalette = reinterpret_cast<RGBQUAD*>(start + kInfoHeaderSize + kMaskBytes);
    } else {
        m_pPalette = reinterpret_cast<RGBQUAD*>(start + kInfoHeaderSize);
    }
    UpdateSizes();
    m_pBits = reinterpret_cast<BYTE*>(m_pPalette) + 4 * m_nColors;
    if (m_nColors == 0)
        m_pPalette = nullptr;
}

_TDIB::~_TDIB() = default;

int _TDIB::ReadHeader(CFile* file, LPCSTR options)
{
    m_bInvertPalette = FindOptionWord(options, "inv") != nullptr;
    m_bInvertBits = FindOptionWord(options, "invb") != nullptr;
    m_bTopDown = false;

    file->Seek(0, CFile::begin);
    WORD signature = 0;
    if (!ReadSignature(file, &signature))
        return BMP_ERR_NOT_BITMAP;

    if (signature == kArraySignature) {
        const int index = ArrayIndexOption(options);
        ULONGLONG arrayPos = 0;
        for (int i = 0; i < index; ++i) {
            BYTE bytes[8];
            CByteCursor cursor = ReadFields(file, bytes, sizeof bytes);
            if (!cursor.Has(8))
                return BMP_ERR_ARRAY_END;
            cursor.U32(); // the array header's size
            const DWORD next = cursor.U32();
            if (next == 0)
                return BMP_ERR_ARRAY_END;
            // A chain that points back could be followed for ever: it must move forward.
            if (next <= arrayPos)
                return BMP_ERR_ARRAY_END;
            file->Seek(next, CFile::begin);
            if (!ReadSignature(file, &signature) || signature != kArraySignature)
                return BMP_ERR_NOT_BITMAP;
            arrayPos = next;
        }
        file->Seek(LONGLONG(arrayPos) + kArrayHeaderSize, CFile::begin);
        if (!ReadSignature(file, &signature))
            return BMP_ERR_NOT_BITMAP;
    }
    if (signature != kFileSignature)
        return BMP_ERR_NOT_BITMAP;

    const ULONGLONG fileHeaderPos = file->GetPosition() - 2;
    // Positions are kept as 32-bit signed numbers.
    if (fileHeaderPos > ULONGLONG(INT_MAX))
        return BMP_ERR_NOT_BITMAP;
    m_nFileHeaderPos = LONG(fileHeaderPos);

    BYTE fileFields[16];
    CByteCursor fileCursor = ReadFields(file, fileFields, sizeof fileFields);
    if (!fileCursor.Has(sizeof fileFields))
        return BMP_ERR_NOT_BITMAP; // too short to hold its headers
    fileCursor.U32();              // file size: often wrong, never needed
    fileCursor.U16();
    fileCursor.U16();
    const DWORD bitsOffset = fileCursor.U32();
    const DWORD headerSize = fileCursor.U32();
    if (bitsOffset > DWORD(INT_MAX))
        return BMP_ERR_NOT_BITMAP;
    m_nBitsPos = LONG(bitsOffset);
    m_nHeaderSize = LONG(std::min<DWORD>(headerSize, INT_MAX));

    if (headerSize == DWORD(kCoreHeaderSize)) {
        BYTE bytes[kCoreHeaderSize - 4];
        CByteCursor cursor = ReadFields(file, bytes, sizeof bytes);
        if (!cursor.Has(sizeof bytes))
            return BMP_ERR_NOT_BITMAP;
        const WORD width = cursor.U16();
        const WORD height = cursor.U16();
        const WORD planes = cursor.U16();
        const WORD bitCount = cursor.U16();
        if (width == 0 || height == 0)
            return BMP_ERR_DIMENSIONS;
        if (planes != 1)
            return BMP_ERR_PLANES;
        if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24)
            return BMP_ERR_BIT_COUNT;
        m_nWidth = width;
        m_nHeight = height;
        m_nBitCount = bitCount;
        m_bWinHeader = false;
        m_nCompression = 0;
        m_nColors = ColorsForBitCount(bitCount);
        UpdateSizes();
        return BMP_OK;
    }

    // Larger headers (the later Windows ones among them) are not read: their colour table and
    // masks lie elsewhere, and reading them as a shorter header would give a wrong picture.
    if (!IsAcceptedOs2HeaderSize(headerSize))
        return BMP_ERR_NOT_BITMAP;

    BYTE bytes[kMaxOs2HeaderSize - 4];
    CByteCursor cursor = ReadFields(file, bytes, headerSize - 4);
    if (!cursor.Has(headerSize - 4))
        return BMP_ERR_NOT_BITMAP;
    const LONG width = cursor.S32();
    const LONG height = cursor.S32();
    const WORD planes = cursor.U16();
    const WORD bitCount = cursor.U16();
    const DWORD compression = headerSize > 16 ? cursor.U32() : BI_RGB;
    if (headerSize > 20)
        cursor.U32(); // image size: recomputed from the dimensions
    const LONG xPels = headerSize > 24 ? cursor.S32() : 0;
    const LONG yPels = headerSize > 28 ? cursor.S32() : 0;
    const bool hasColorsUsed = headerSize > 32;
    const DWORD colorsUsed = hasColorsUsed ? cursor.U32() : 0;

    if (width == 0 || height == 0)
        return BMP_ERR_DIMENSIONS;
    if (planes != 1)
        return BMP_ERR_PLANES;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        return BMP_ERR_BIT_COUNT;
    // A negative width describes nothing; a negative height is a picture stored top row first,
    // turned bottom-up on reading. Beyond the limit the file is not read at all.
    const LONGLONG rows = height < 0 ? -LONGLONG(height) : LONGLONG(height);
    if (width < 0 || width > kMaxDimension || rows > kMaxDimension)
        return BMP_ERR_DIMENSIONS;
    // Code 3 means colour masks only in the Windows header; in the OS/2 ones it is a
    // compression this reader does not know.
    if (compression == BI_BITFIELDS && headerSize != DWORD(kInfoHeaderSize))
        return BMP_ERR_COMPRESSION;

    LONG colors = hasColorsUsed ? LONG(std::min<DWORD>(colorsUsed, INT_MAX)) : (bitCount < 16 ? 1 << bitCount : 0);
    if (colors == 0 && bitCount < 16)
        colors = 1 << bitCount;
    // A table larger than the bit count can index is cut to what it can index: the pixel data
    // is found by its own offset, so the entries beyond are never needed.
    const LONG maxColors = bitCount <= kMaxPaletteBits ? 1 << bitCount : kMaxTableEntries;
    m_nColorsUsed = std::min(colors, maxColors);

    m_nCompression = LONG(compression);
    m_nWidth = width;
    m_nHeight = LONG(rows);
    m_bTopDown = height < 0;
    m_nBitCount = bitCount;
    m_bWinHeader = headerSize == DWORD(kInfoHeaderSize);
    m_nXPelsPerMeter = xPels;
    m_nYPelsPerMeter = yPels;
    m_nColors = m_nColorsUsed;
    m_bBitfields = compression == BI_BITFIELDS;
    UpdateSizes();
    return BMP_OK;
}

int _TDIB::ReadPalette(CFile* file, RGBQUAD* palette)
{
    if (m_nBitCount == 16 || m_nBitCount == 24 || m_nBitCount == 32)
        return BMP_OK;
    if (palette == nullptr || m_nColors <= 0)
        return BMP_OK;
    if (m_nHeaderSize != kCoreHeaderSize) {
        // The Windows header and the OS/2 2.x headers are followed by four-byte entries.
        file->Seek(LONGLONG(m_nFileHeaderPos) + kFileHeaderSize + m_nHeaderSize, CFile::begin);
        file->Read(palette, UINT(m_nPaletteSize)); // a short table leaves black entries
    } else {
        file->Seek(LONGLONG(m_nFileHeaderPos) + kFileHeaderSize + kCoreHeaderSize, CFile::begin);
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
                return BMP_ERR_SHORT_BITS;
            // OS/2 files are accepted short; the rest of the picture is colour 0.
            std::memset(bits + got, 0, imageSize - got);
        }
        if (m_bTopDown)
            FlipRows(bits);
    } else if (compression == BI_RLE8 || compression == BI_RLE4) {
        // Run-length data is only defined bottom-up, and each code for its own bit count.
        const int wantedBits = compression == BI_RLE8 ? 8 : 4;
        if (m_bTopDown || m_nBitCount != wantedBits)
            return BMP_ERR_COMPRESSION;
        if (compression == BI_RLE8)
            ReadRle8(file, bits);
        else
            ReadRle4(file, bits);
    } else {
        return BMP_ERR_COMPRESSION;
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
    if (dib == nullptr)
        return BMP_ERR_NO_BLOCK;
    const SIZE_T blockSize = GlobalSize(dib);
    CBlockLock lock(dib);
    if (lock.Data() == nullptr || blockSize < sizeof(BITMAPINFOHEADER))
        return BMP_ERR_NO_BLOCK;
    BITMAPINFOHEADER header;
    std::memcpy(&header, lock.Data(), sizeof header);
    if (header.biSize != DWORD(kInfoHeaderSize))
        return BMP_ERR_NO_BLOCK; // not a packed DIB of the form this program builds

    // The pixel data starts after what the block really holds before it: the header, the masks
    // when there are any, and the colour table as long as the block's header says.
    const ULONGLONG colors = header.biClrUsed != 0 ? header.biClrUsed : ColorsForBitCount(header.biBitCount);
    const ULONGLONG bitsOffset = ULONGLONG(kFileHeaderSize) + kInfoHeaderSize +
                                 (header.biCompression == BI_BITFIELDS ? kMaskBytes : 0) + 4 * colors;
    const ULONGLONG fileSize = ULONGLONG(kFileHeaderSize) + blockSize;
    if (bitsOffset > fileSize || fileSize > ULONGLONG(UINT_MAX))
        return BMP_ERR_NO_BLOCK; // its colour table would run past its end

    BYTE fileHeader[kFileHeaderSize];
    const DWORD fields[] = {DWORD(fileSize), 0, DWORD(bitsOffset)};
    fileHeader[0] = BYTE(kFileSignature & 0xFF);
    fileHeader[1] = BYTE(kFileSignature >> 8);
    for (int f = 0; f < 3; ++f) {
        for (int b = 0; b < 4; ++b)
            fileHeader[2 + 4 * f + b] = BYTE(fields[f] >> (8 * b));
    }
    file->Write(fileHeader, sizeof fileHeader); // its failure reaches the caller
    try {
        file->Write(lock.Data(), UINT(blockSize));
    } catch (const CFileException&) {
        return BMP_ERR_WRITE;
    }
    return BMP_OK;
}
