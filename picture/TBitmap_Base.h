// The picture object's common part: a packed DIB held in one locked, movable global memory
// block, its description, and loading it from a BMP file. The format-specific steps are the
// derived class's (_TDIB).
#pragma once

#include "BmpFormat.h"
#include "WinTypes.h"

class CFile;

// Result codes of the BMP file operations; the numbers are the ones callers and users see.
enum BmpResult : int {
    BMP_OK = 0,
    BMP_ERR_ALLOC = 1,         // block cannot be allocated or locked
    BMP_ERR_NOT_BITMAP = 5,    // no bitmap signature, or headers that cannot be read
    BMP_ERR_DIMENSIONS = 6,    // width or height 0 (or beyond what is read safely)
    BMP_ERR_SHORT_BITS = 7,    // uncompressed pixel data shorter than the image size
    BMP_ERR_OPEN = 8,          // the file cannot be opened
    BMP_ERR_WRITE = 9,         // writing the DIB after the file header failed
    BMP_ERR_NO_BLOCK = 10,     // no (usable) block given
    BMP_ERR_PLANES = 12,       // planes is not 1
    BMP_ERR_BIT_COUNT = 13,    // bit count not accepted
    BMP_ERR_COMPRESSION = 15,  // compression code not accepted
    BMP_ERR_ARRAY_END = 16,    // the bitmap array ends before the requested element
};

class TBitmap_Base {
public:
    // Limits on what is read into a block, so that no file, however malformed, makes the
    // program allocate without bound: each side at most what a 12-byte header can hold, and
    // the whole block at most 256 MiB.
    static constexpr LONG kMaxDimension = 65535;
    static constexpr DWORD kMaxDibSize = 256u << 20;

    TBitmap_Base();
    virtual ~TBitmap_Base();
    TBitmap_Base(const TBitmap_Base&) = delete;
    TBitmap_Base& operator=(const TBitmap_Base&) = delete;

    virtual int ReadHeader(CFile* file, LPCSTR options) = 0;
    virtual int ReadPalette(CFile* file, RGBQUAD* palette) = 0;
    virtual int ReadBits(CFile* file, BYTE* bits) = 0;
    // Writes any packed DIB block (not necessarily this object's) as a BMP file.
    virtual int WriteBmp(CFile* file, HGLOBAL dib) = 0;
    // Replaces the block with one read from the open file; options as in FindOptionWord.
    virtual int LoadFromFile(CFile* file, LPCSTR options);
    // Opens the BMP file at the path and loads it without options.
    virtual int LoadFromPath(LPCSTR path);

    static int ColorsForBitCount(WORD bitCount);
    int RowStride() const;
    // Sets the image, palette and block sizes from the description (see ExactDibSize).
    void UpdateSizes();
    void Reset();
    void Release();
    void FillInfoHeader(BITMAPINFOHEADER* header) const;

    // Description of the picture and its block.
    LONG m_nWidth = 0;
    LONG m_nHeight = 0;
    LONG m_nBitCount = 0;
    LONG m_nColors = 0;
    LONG m_nHeaderSize = bmp::kInfoHeaderSize;
    LONG m_nImageSize = 0;
    LONG m_nPaletteSize = 0;
    LONG m_nDibSize = 0;
    LONG m_nXPelsPerMeter = 0;
    LONG m_nYPelsPerMeter = 0;
    bool m_bBitfields = false;
    HGLOBAL m_hDib = nullptr;
    bool m_bOwnsBlock = true;
    BITMAPINFO* m_pInfo = nullptr;
    DWORD* m_pMasks = nullptr;
    RGBQUAD* m_pPalette = nullptr;
    BYTE* m_pBits = nullptr;

    // Reading state of the last ReadHeader.
    LONG m_nFileHeaderPos = 0;
    LONG m_nBitsPos = 0;
    bool m_bWinHeader = false;
    LONG m_nCompression = 0;
    LONG m_nColorsUsed = 0;
    bool m_bInvertPalette = false;
    bool m_bInvertBits = false;
    // The file stores its rows top row first (negative height); the block is always bottom-up.
    bool m_bTopDown = false;

    // Why the last load or write was refused, in one line for diagnostics (the converter's -v);
    // none after a success. The result code stays what callers act on.
    LPCSTR m_pszRefusal = nullptr;

protected:
    // The size of the block the members describe, computed without wrapping; ~0 when they
    // describe no block at all. UpdateSizes keeps the low 32 bits of the same figures, so the
    // loaders compare this one against kMaxDibSize before they use those for memory.
    ULONGLONG ExactDibSize() const;
    // Notes why an operation is refused and returns its result code.
    int Refuse(int code, LPCSTR reason)
    {
        m_pszRefusal = reason;
        return code;
    }
    int LoadBlock(CFile* file, LPCSTR options);

private:
    // Bytes in one row of pixels, padded to four; negative members give a negative stride.
    LONGLONG ExactRowStride() const;
    ULONGLONG ExactImageSize() const;
    // The masks follow the Windows header directly; the block holds room for them.
    void ReadMasks(CFile* file);
};
