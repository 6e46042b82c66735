#include "TBitmap_Base.h"

#include "CFile.h"
#include "GlobalMemory.h"

namespace {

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

LONGLONG TBitmap_Base::ExactRowStride() const
{
    return ((LONGLONG(m_nBitCount) * LONGLONG(m_nWidth) + 31) / 32) * 4;
}

int TBitmap_Base::RowStride() const
{
    return int(ExactRowStride());
}

ULONGLONG TBitmap_Base::ExactImageSize() const
{
    return ULONGLONG(ExactRowStride()) * ULONGLONG(m_nHeight);
}

ULONGLONG TBitmap_Base::ExactDibSize() const
{
    if (m_nWidth < 0 || m_nHeight < 0 || m_nBitCount < 0 || m_nColors < 0)
        return ~ULONGLONG(0);
    return ULONGLONG(bmp::kInfoHeaderSize) + (m_bBitfields ? bmp::kMaskBytes : 0) +
           ULONGLONG(bmp::kQuadEntrySize) * ULONGLONG(m_nColors) + ExactImageSize();
}

void TBitmap_Base::UpdateSizes()
{
    // The members keep the low 32 bits; a description beyond them is refused (ExactDibSize
    // against kMaxDibSize) before any of these is used for memory.
    m_nImageSize = LONG(DWORD(ExactImageSize()));
    m_nPaletteSize = LONG(DWORD(bmp::kQuadEntrySize) * DWORD(m_nColors));
    m_nDibSize = LONG(DWORD(ExactDibSize()));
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
    m_nHeaderSize = bmp::kInfoHeaderSize;
    m_nImageSize = 0;
    m_nPaletteSize = 0;
    m_nDibSize = 0;
    m_nXPelsPerMeter = 0;
    m_nYPelsPerMeter = 0;
    m_pszRefusal = nullptr;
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
    header->biSize = bmp::kInfoHeaderSize;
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
        return Refuse(BMP_ERR_OPEN, "the file cannot be opened");
    return LoadBlock(&file, nullptr);
}

void TBitmap_Base::ReadMasks(CFile* file)
{
    file->Seek(LONGLONG(m_nFileHeaderPos) + bmp::kFileHeaderSize + bmp::kInfoHeaderSize, CFile::begin);
    // A file that ends inside them leaves the rest 0: the block is zero-filled.
    file->Read(m_pMasks, bmp::kMaskBytes);
}

// The stages in file order: headers, then (in a block of the size they give) the masks, the
// colour table and the pixels.
int TBitmap_Base::LoadBlock(CFile* file, LPCSTR options)
{
    Release();
    Reset();
    if (file == nullptr)
        return Refuse(BMP_ERR_OPEN, "no file given");
    const int header = ReadHeader(file, options);
    if (header != BMP_OK)
        return header;

    // The headers may describe far more than the file holds, and more than the 32-bit size
    // members can count: refuse on the exact size, before allocating.
    if (ExactDibSize() > kMaxDibSize)
        return Refuse(BMP_ERR_ALLOC, "the picture needs a block larger than 256 MiB");
    // Zero-filled always, so that pixel data a file does not provide (short data, run-length
    // data that ends early) reads as colour 0 and never as leftover memory.
    m_hDib = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, SIZE_T(m_nDibSize));
    if (m_hDib == nullptr)
        return Refuse(BMP_ERR_ALLOC, "the block cannot be allocated");
    auto* start = static_cast<BYTE*>(GlobalLock(m_hDib));
    if (start == nullptr)
        return Refuse(BMP_ERR_ALLOC, "the block cannot be locked");

    m_pInfo = reinterpret_cast<BITMAPINFO*>(start);
    FillInfoHeader(&m_pInfo->bmiHeader);
    BYTE* afterHeader = start + bmp::kInfoHeaderSize;
    if (m_bBitfields) {
        m_pMasks = reinterpret_cast<DWORD*>(afterHeader);
        m_pPalette = reinterpret_cast<RGBQUAD*>(afterHeader + bmp::kMaskBytes);
        ReadMasks(file);
    } else {
        m_pMasks = nullptr;
        m_pPalette = reinterpret_cast<RGBQUAD*>(afterHeader);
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
