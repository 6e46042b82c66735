#include "CDC.h"
#include "WinGdi.h"
#include "GlobalMemory.h"
#include "PaintDib.h"
#include "_TDIB.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Builds a packed DIB block: header, masks, colour table, then the pixel bytes.
HGLOBAL MakeBlock(BITMAPINFOHEADER header, const std::vector<DWORD>& masks = {},
                  const std::vector<RGBQUAD>& table = {}, const std::vector<BYTE>& pixels = {},
                  std::size_t extraZeroes = 0)
{
    const std::size_t size = 40 + masks.size() * 4 + table.size() * 4 + pixels.size() + extraZeroes;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    auto* p = static_cast<BYTE*>(GlobalLock(h));
    auto append = [&p](const void* data, std::size_t bytes) {
        if (bytes != 0)
            std::memcpy(p, data, bytes);
        p += bytes;
    };
    append(&header, 40);
    append(masks.data(), masks.size() * 4);
    append(table.data(), table.size() * 4);
    append(pixels.data(), pixels.size());
    GlobalUnlock(h);
    return h;
}

BITMAPINFOHEADER Header(LONG width, LONG height, WORD bits, DWORD compression = BI_RGB, DWORD colorsUsed = 0)
{
    return BITMAPINFOHEADER{40, width, height, 1, bits, compression, 0, 0, 0, colorsUsed, 0};
}

std::size_t ImageBytes(LONG width, LONG height, int bits)
{
    return std::size_t(((bits * width + 31) / 32) * 4 * height);
}

} // namespace

// ---- Adopting a block ----

struct LayoutCase {
    const char* name;
    BITMAPINFOHEADER header;
    int masks;
    int tableEntries;
    int colors;
    std::ptrdiff_t bitsOffset;
    int stride;
    LONG imageSize;
    LONG dibSize;
};

void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << c.name;
}

class DibLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(DibLayout, PointersAndSizesFollowTheHeader)
{
    const LayoutCase& c = GetParam();
    HGLOBAL h = MakeBlock(c.header, std::vector<DWORD>(std::size_t(c.masks), 0),
                          std::vector<RGBQUAD>(std::size_t(c.tableEntries)),
                          std::vector<BYTE>(ImageBytes(c.header.biWidth, c.header.biHeight, c.header.biBitCount)));
    _TDIB dib(h);
    const BYTE* start = reinterpret_cast<const BYTE*>(dib.m_pInfo);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(dib.m_nColors, c.colors);
    EXPECT_EQ(dib.m_pBits - start, c.bitsOffset);
    EXPECT_EQ(dib.RowStride(), c.stride);
    EXPECT_EQ(dib.m_nImageSize, c.imageSize);
    EXPECT_EQ(dib.m_nDibSize, c.dibSize);
    EXPECT_EQ(dib.m_pPalette == nullptr, c.colors == 0);
    if (c.masks != 0) {
        EXPECT_TRUE(dib.m_bBitfields);
        EXPECT_EQ(reinterpret_cast<const BYTE*>(dib.m_pMasks) - start, 40);
    } else {
        EXPECT_EQ(dib.m_pMasks, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DibLayout,
    ::testing::Values(LayoutCase{"Colour79x550", Header(79, 550, 24), 0, 0, 0, 40, 240, 132000, 132040},
                      LayoutCase{"EightBitColoursUsed0", Header(79, 2, 8), 0, 256, 256, 1064, 80, 160, 1224},
                      LayoutCase{"EightBitColoursUsed16", Header(79, 2, 8, BI_RGB, 16), 0, 16, 16, 104, 80, 160, 264},
                      LayoutCase{"SixteenBitMasks", Header(3, 2, 16, BI_BITFIELDS), 3, 0, 0, 52, 8, 16, 68},
                      LayoutCase{"OneBitOnePixel", Header(1, 1, 1), 0, 2, 2, 48, 4, 4, 52},
                      LayoutCase{"FourBitNinePixels", Header(9, 1, 4), 0, 16, 16, 104, 8, 8, 112}),
    [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase {
    const char* name;
    BITMAPINFOHEADER header;
    std::size_t bytesAfterHeader;
};

void PrintTo(const RefusedCase& c, std::ostream* os)
{
    *os << c.name;
}

class DibRefused : public ::testing::TestWithParam<RefusedCase> {};

// The block is freed at once and the object stays empty; drawing it draws nothing.
TEST_P(DibRefused, BlockIsFreedAndObjectEmpty)
{
    const std::size_t before = platform::LiveGlobalBlocks();
    HGLOBAL h = MakeBlock(GetParam().header, {}, {}, {}, GetParam().bytesAfterHeader);
    _TDIB dib(h);
    EXPECT_EQ(platform::LiveGlobalBlocks(), before);
    EXPECT_EQ(dib.m_hDib, nullptr);
    EXPECT_EQ(dib.m_pInfo, nullptr);
    EXPECT_EQ(dib.m_pBits, nullptr);
    CImageDC dc(4, 4);
    const RECT r{0, 0, 4, 4};
    EXPECT_FALSE(PaintDib(&dc, &r, &r, &dib, SRCCOPY));
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(255, 255, 255));
}

BITMAPINFOHEADER WithSize(DWORD size)
{
    BITMAPINFOHEADER h = Header(2, 2, 24);
    h.biSize = size;
    return h;
}

INSTANTIATE_TEST_SUITE_P(Cases, DibRefused,
                         ::testing::Values(RefusedCase{"HeaderSize12", WithSize(12), 16},
                                           RefusedCase{"HeaderSize108", WithSize(108), 84},
                                           // Pixels the block does not hold would be read when painting.
                                           RefusedCase{"BlockShorterThanItsPixels", Header(100, 100, 24), 16},
                                           RefusedCase{"TableRunsPastTheEnd", Header(1, 1, 8, BI_RGB, 0x40000000), 4},
                                           RefusedCase{"TopDownHeight", Header(2, -2, 24), 16},
                                           RefusedCase{"BitCountSeven", Header(2, 2, 7), 16}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Dib, DestroyingFreesTheBlockExactlyOnceAndNoneGivesAnEmptyObject)
{
    const std::size_t before = platform::LiveGlobalBlocks();
    {
        TBitmap_Base* picture = new _TDIB(MakeBlock(Header(2, 2, 24), {}, {}, std::vector<BYTE>(16)));
        EXPECT_EQ(platform::LiveGlobalBlocks(), before + 1);
        delete picture;
    }
    EXPECT_EQ(platform::LiveGlobalBlocks(), before);
    _TDIB empty(nullptr);
    EXPECT_EQ(empty.m_hDib, nullptr);
    EXPECT_EQ(empty.m_nHeaderSize, 40);
    EXPECT_TRUE(empty.m_bOwnsBlock);
}

TEST(Dib, ColorsForBitCount)
{
    EXPECT_EQ(TBitmap_Base::ColorsForBitCount(1), 2);
    EXPECT_EQ(TBitmap_Base::ColorsForBitCount(4), 16);
    EXPECT_EQ(TBitmap_Base::ColorsForBitCount(8), 256);
    for (WORD other : {0, 2, 16, 24, 32, 65535})
        EXPECT_EQ(TBitmap_Base::ColorsForBitCount(other), 0) << other;
}

// ---- Painting ----

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// A 2 x 2 picture, top row red, green; bottom row blue, white (stored bottom row first).
HGLOBAL FourColours24()
{
    return MakeBlock(Header(2, 2, 24), {}, {},
                     {255, 0, 0, 255, 255, 255, 0, 0,  // bottom: blue, white
                      0, 0, 255, 0, 255, 0, 0, 0});    // top: red, green
}

} // namespace

TEST(PaintDib, OneToOneKeepsTheTopRowOnTop)
{
    _TDIB dib(FourColours24());
    CImageDC dc(2, 2);
    const RECT r{0, 0, 2, 2};
    EXPECT_TRUE(PaintDib(&dc, &r, &r, &dib, SRCCOPY));
    EXPECT_EQ(dc.GetPixel(0, 0), kRed);
    EXPECT_EQ(dc.GetPixel(1, 0), kGreen);
    EXPECT_EQ(dc.GetPixel(0, 1), kBlue);
    EXPECT_EQ(dc.GetPixel(1, 1), kWhite);
}

TEST(PaintDib, StretchingIsNearestPixelWithoutAStretchMode)
{
    _TDIB dib(FourColours24());
    CImageDC dc(8, 8);
    const RECT dest{0, 0, 8, 8};
    const RECT src{0, 0, 2, 2};
    ASSERT_TRUE(PaintDib(&dc, &dest, &src, &dib, SRCCOPY));
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const COLORREF want = y < 4 ? (x < 4 ? kRed : kGreen) : (x < 4 ? kBlue : kWhite);
            ASSERT_EQ(dc.GetPixel(x, y), want) << x << "," << y;
        }
    }
}

TEST(PaintDib, HalftoneSmoothsWhereNearestPixelDoesNot)
{
    _TDIB dib(FourColours24());
    const RECT dest{0, 0, 16, 16};
    const RECT src{0, 0, 2, 2};
    auto mixedPixels = [&](int mode) {
        CImageDC dc(16, 16);
        if (mode != 0)
            dc.SetStretchBltMode(mode);
        PaintDib(&dc, &dest, &src, &dib, SRCCOPY);
        int mixed = 0;
        for (int x = 0; x < 16; ++x) {
            const COLORREF c = dc.GetPixel(x, 0);
            mixed += (c != kRed && c != kGreen) ? 1 : 0;
        }
        return mixed;
    };
    EXPECT_EQ(mixedPixels(0), 0);
    EXPECT_EQ(mixedPixels(COLORONCOLOR), 0);
    EXPECT_GT(mixedPixels(HALFTONE), 0);
}

TEST(PaintDib, SourceRectangleTopCountsFromThePicturesTop)
{
    _TDIB dib(FourColours24());
    CImageDC dc(4, 4);
    const RECT dest{1, 1, 3, 3};
    const RECT bottomRight{1, 1, 2, 2};
    ASSERT_TRUE(PaintDib(&dc, &dest, &bottomRight, &dib, SRCCOPY));
    EXPECT_EQ(dc.GetPixel(1, 1), kWhite);
    EXPECT_EQ(dc.GetPixel(2, 2), kWhite);
    const RECT topRight{1, 0, 2, 1};
    ASSERT_TRUE(PaintDib(&dc, &dest, &topRight, &dib, SRCCOPY));
    EXPECT_EQ(dc.GetPixel(2, 2), kGreen);
    EXPECT_EQ(dc.GetPixel(0, 0), kWhite); // outside the destination: untouched
}

TEST(PaintDib, SourceReachingPastThePictureIsClippedNotRead)
{
    _TDIB dib(FourColours24());
    CImageDC dc(4, 4);
    const RECT dest{0, 0, 4, 4};
    const RECT src{0, 0, 4, 4}; // twice the picture: only its top-left quarter is covered
    EXPECT_TRUE(PaintDib(&dc, &dest, &src, &dib, SRCCOPY));
    EXPECT_EQ(dc.GetPixel(0, 0), kRed);
    EXPECT_EQ(dc.GetPixel(1, 1), kWhite);
    EXPECT_EQ(dc.GetPixel(3, 3), kWhite); // the context's own white
    const RECT away{10, 10, 12, 12};
    EXPECT_FALSE(PaintDib(&dc, &dest, &away, &dib, SRCCOPY));
}

TEST(PaintDib, NoContextOrEmptyPictureGivesFalse)
{
    _TDIB dib(FourColours24());
    _TDIB empty;
    CImageDC dc(2, 2);
    const RECT r{0, 0, 2, 2};
    EXPECT_FALSE(PaintDib(nullptr, &r, &r, &dib, SRCCOPY));
    EXPECT_FALSE(PaintDib(&dc, &r, &r, &empty, SRCCOPY));
    EXPECT_EQ(dc.GetPixel(0, 0), kWhite);
}

// Every supported pixel format paints its two pixels (left, right) in the right colours.
struct FormatCase {
    const char* name;
    BITMAPINFOHEADER header;
    std::vector<DWORD> masks;
    std::vector<RGBQUAD> table;
    std::vector<BYTE> row;
    COLORREF left;
    COLORREF right;
};

void PrintTo(const FormatCase& c, std::ostream* os)
{
    *os << c.name;
}

class PaintFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(PaintFormat, PaintsTheColours)
{
    const FormatCase& c = GetParam();
    _TDIB dib(MakeBlock(c.header, c.masks, c.table, c.row));
    ASSERT_NE(dib.m_pInfo, nullptr);
    CImageDC dc(2, 1);
    const RECT r{0, 0, 2, 1};
    ASSERT_TRUE(PaintDib(&dc, &r, &r, &dib, SRCCOPY));
    EXPECT_EQ(dc.GetPixel(0, 0), c.left);
    EXPECT_EQ(dc.GetPixel(1, 0), c.right);
}

const std::vector<RGBQUAD> kTable = {{0, 0, 255, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}};

INSTANTIATE_TEST_SUITE_P(
    Cases, PaintFormat,
    ::testing::Values(
        FormatCase{"OneBit", Header(2, 1, 1), {}, {{0, 0, 255, 0}, {255, 0, 0, 0}}, {0x40, 0, 0, 0}, kRed, kBlue},
        FormatCase{"FourBit", Header(2, 1, 4, BI_RGB, 3), {}, kTable, {0x21, 0, 0, 0}, kBlue, kGreen},
        FormatCase{"EightBit", Header(2, 1, 8, BI_RGB, 3), {}, kTable, {1, 0, 0, 0}, kGreen, kRed},
        // Indices the table does not reach show black.
        FormatCase{"EightBitBeyondTable", Header(2, 1, 8, BI_RGB, 3), {}, kTable, {200, 2, 0, 0}, RGB(0, 0, 0),
                   kBlue},
        FormatCase{"Rgb555", Header(2, 1, 16), {}, {}, {0x00, 0x7C, 0x1F, 0x00}, kRed, kBlue},
        FormatCase{"Rgb565Masks", Header(2, 1, 16, BI_BITFIELDS), {0xF800, 0x07E0, 0x001F}, {}, {0xE0, 0x07, 0x00,
                   0xF8}, kGreen, kRed},
        FormatCase{"TwentyFour", Header(2, 1, 24), {}, {}, {0, 0, 255, 255, 0, 0, 0, 0}, kRed, kBlue},
        FormatCase{"ThirtyTwo", Header(2, 1, 32), {}, {}, {0, 255, 0, 0, 255, 0, 0, 0}, kGreen, kBlue},
        FormatCase{"ThirtyTwoOtherMasks", Header(2, 1, 32, BI_BITFIELDS), {0xFF, 0xFF00, 0xFF0000}, {},
                   {255, 0, 0, 0, 0, 0, 255, 0}, kRed, kBlue}),
    [](const auto& info) { return std::string(info.param.name); });
