#include "TBitmap_Base.h"

#include "CFile.h"
#include "GlobalMemory.h"

namespace {

constexpr LONG kInfoHeaderSize = 40;
constexpr LONG kMaskBytes = 12;
// 75 dots per inch, written when the file gave no resolution.
constexpr LONG kDefaultPelsPerMeter = 2953;

} // namespace

TBitmap_Base::TBitmap_Base()
{
    Reset();
}

TBitmap_Base::~TBitmap_Base()
{
    Release();
}

int TBitmap_Base::ColorsForBitCount(WORD bitCount)
{
    switch (bitCount) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        return 0;
    }
}

int TBitmap_Base::RowStride() const
{
    return ((m_nBitCount * m_nWidth + 31) / 32) * 4;
}

void TBitmap_Base::UpdateSizes()
{
    // Unsigned 32-bit arithmetic wraps instead of overflowing; the readers check the exact
    // size (ExactDibSize) against their limits before any of these is used for memory.
    const DWORD bitCount = DWORD(m_nBitCount);
    const DWORD width = DWORD(m_nWidth);
    const DWORD height = DWORD(m_nHeight);
    m_nImageSize = LONG(((bitCount * width + 31) / 32) * height * 4);
    m_nPaletteSize = LONG(4 * DWORD(m_nColors));
    m_nDibSize = LONG(DWORD(kInfoHeaderSize) + DWORD(m_nPaletteSize) + DWORD(m_nImageSize) +
                      (m_bBitfields ? DWORD(kMaskBytes) : 0));
}

ULONGLONG TBitmap_Base::ExactDibSize() const
{
    if (m_nWidth < 0 || m_nHeight < 0 || m_nBitCount < 0 || m_nColors < 0)
        return ~ULONGLONG(0);
    const ULONGLONG stride = ((ULONGLONG(m_nBitCount) * ULONGLONG(m_nWidth) + 31) / 32) * 4;
    return kInfoHeaderSize + (m_bBitfields ? kMaskBytes : 0) + 4 * ULONGLONG(m_nColors) + stride * ULONGLONG(m_nHeight);
}

void TBitmap_Base::Reset()
{
    m_bOwnsBlock = true;
    m_hDib = nullptr;
    m_pInfo = nullptr;
    m_pMasks = nullptr;
    m_pPalette = nullptr;
    m_pBits = nullptr;
    m_bBitfields = false;
    m_nColors = 0;
    m_nWidth = 0;
    m_nHeight = 0;
    m_nBitCount = 0;
    m_nHeaderSize = kInfoHeaderSize;
    m_nImageSize = 0;
    m_nPaletteSize = 0;
    m_nDibSize = 0;
    m_nXPelsPerMeter = 0;
    m_nYPelsPerMeter = 0;
}

void TBitmap_Base::Release()
{
    if (m_hDib == nullptr)
        return;
    GlobalUnlock(m_hDib);
    if (m_bOwnsBlock)
        GlobalFree(m_hDib);
}

void TBitmap_Base::FillInfoHeader(BITMAPINFOHEADER* header) const
{
    header->biSize = kInfoHeaderSize;
    header->biWidth = m_nWidth;
    header->biHeight = m_nHeight;
    header->biPlanes = 1;
    header->biBitCount = WORD(m_nBitCount);
    header->biCompression = m_bBitfields ? BI_BITFIELDS : BI_RGB;
    header->biSizeImage = DWORD(m_nImageSize);
    header->biXPelsPerMeter = m_nXPelsPerMeter != 0 ? m_nXPelsPerMeter : kDefaultPelsPerMeter;
    header->biYPelsPerMeter = m_nYPelsPerMeter != 0 ? m_nYPelsPerMeter : kDefaultPelsPerMeter;
    header->biClrUsed = DWORD(m_nColors);
    header->biClrImportant = 0;
}

int TBitmap_Base::LoadFromFile(CFile* file, LPCSTR options)
{
    return LoadBlock(file, options);
}

int TBitmap_Base::LoadFromPath(LPCSTR path)
{
    Release();
    Reset();
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return BMP_ERR_OPEN;
    return LoadBlock(&file, nullptr);
}

int TBitmap_Base::LoadBlock(CFile* file, LPCSTR options)
{
    Release();
    Reset();
    if (file == nullptr)
        return BMP_ERR_OPEN;
    const int header = ReadHeader(file, options);
    if (header != BMP_OK)
        return header;

    // The headers may describe far more than the file holds: refuse before allocating.
    if (ExactDibSize() > kMaxDibSize)
        return BMP_ERR_ALLOC;
    // Zero-filled always, so that pixel data a file does not provide (short data, run-length
    // data that ends early) reads as colour 0 and never as leftover memory.
    m_hDib = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, SIZE_T(m_nDibSize));
    if (m_hDib == nullptr)
        return BMP_ERR_ALLOC;
    auto* start = static_cast<BYTE*>(GlobalLock(m_hDib));
    if (start == nullptr)
        return BMP_ERR_ALLOC;

    m_pInfo = reinterpret_cast<BITMAPINFO*>(start);
    FillInfoHeader(&m_pInfo->bmiHeader);
    if (m_bBitfields) {
        m_pMasks = reinterpret_cast<DWORD*>(start + kInfoHeaderSize);
        m_pPalette = reinterpret_cast<RGBQUAD*>(start + kInfoHeaderSize + kMaskBytes);
        // Masks only come with the 40-byte header, and follow it directly.
        file->Seek(LONGLONG(m_nFileHeaderPos) + sizeof(BITMAPFILEHEADER) + kInfoHeaderSize, CFile::begin);
        file->Read(m_pMasks, kMaskBytes);
    } else {
        m_pMasks = nullptr;
        m_pPalette = reinterpret_cast<RGBQUAD*>(start + kInfoHeaderSize);
    }
    m_pBits = reinterpret_cast<BYTE*>(m_pPalette) + m_nPaletteSize;
    if (m_nColors == 0)
        m_pPalette = nullptr;

    if (ColorsForBitCount(WORD(m_nBitCount)) != 0 && m_pPalette != nullptr) {
        const int palette = ReadPalette(file, m_pPalette);
        if (palette != BMP_OK)
            return palette;
    }
    return ReadBits(file, m_pBits);
}
