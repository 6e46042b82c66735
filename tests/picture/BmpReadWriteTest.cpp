#include "CFile.h"
#include "GlobalMemory.h"
#include "PictureFixtures.h"
#include "_TDIB.h"

#include <gtest/gtest.h>

#include <QImage>

#include <bit>
#include <cstdlib>
#include <cstring>

namespace {

const std::vector<RGBQUAD> kBlackWhite = {{0, 0, 0, 0}, {255, 255, 255, 0}};

std::vector<RGBQUAD> GreyTable(int n)
{
    std::vector<RGBQUAD> table;
    for (int i = 0; i < n; ++i)
        table.push_back(RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0});
    return table;
}

int LoadBytes(_TDIB& dib, const Bytes& bytes, const char* options = nullptr)
{
    const std::string path = WriteTempFile("in.bmp", bytes);
    CFile file(path.c_str(), CFile::modeRead);
    return dib.LoadFromFile(&file, options);
}

Bytes Pixels(const _TDIB& dib)
{
    return Bytes(dib.m_pBits, dib.m_pBits + dib.m_nImageSize);
}

// A 1-bit picture 2 wide: bottom row pixel 0 on, pixel 1 off, so both entries are in use.
Bytes MonoBmp(LONG width = 2)
{
    BmpShape s;
    s.width = width;
    s.bitCount = 1;
    s.palette = kBlackWhite;
    s.bits = {0x80, 0, 0, 0};
    return BuildBmp(s);
}

} // namespace

// ---- Result codes: one row per malformed or refused file ----

struct CodeCase {
    const char* name;
    std::function<Bytes()> make;
    const char* options;
    int code;
};

void PrintTo(const CodeCase& c, std::ostream* os)
{
    *os << c.name;
}

class BmpResultCode : public ::testing::TestWithParam<CodeCase> {};

TEST_P(BmpResultCode, LoadFromFileReturnsIt)
{
    const std::size_t before = platform::LiveGlobalBlocks();
    {
        _TDIB dib;
        EXPECT_EQ(LoadBytes(dib, GetParam().make(), GetParam().options), GetParam().code);
    }
    EXPECT_EQ(platform::LiveGlobalBlocks(), before);
}

BmpShape Shape(LONG width, LONG height, WORD bits)
{
    BmpShape s;
    s.width = width;
    s.height = height;
    s.bitCount = bits;
    if (bits <= 8)
        s.palette = GreyTable(1 << bits);
    s.bits.assign(std::size_t(((bits * width + 31) / 32) * 4 * (height < 0 ? -height : height)), 0x11);
    return s;
}

Bytes With(BmpShape s, const std::function<void(BmpShape&)>& change)
{
    change(s);
    return BuildBmp(s);
}

// Only the headers of a picture: the pixel data is missing.
Bytes HeadersOnly(LONG width, LONG height, WORD bits)
{
    BmpShape s = Shape(1, 1, bits);
    s.width = width;
    s.height = height;
    s.bits.clear();
    return BuildBmp(s);
}

Bytes TwoElementArray()
{
    return BuildArray({MonoBmp(1), MonoBmp(2)});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BmpResultCode,
    ::testing::Values(
        CodeCase{"Valid24Bit", [] { return BuildBmp(Shape(3, 2, 24)); }, nullptr, 0},
        CodeCase{"WrongSignature",
                 [] {
                     Bytes b = BuildBmp(Shape(3, 2, 24));
                     b[1] = 'X';
                     return b;
                 },
                 nullptr, 5},
        CodeCase{"EmptyFile", [] { return Bytes{}; }, nullptr, 5},
        CodeCase{"HeaderCutShort",
                 [] {
                     Bytes b = BuildBmp(Shape(3, 2, 24));
                     b.resize(30);
                     return b;
                 },
                 nullptr, 5},
        CodeCase{"WidthZero", [] { return With(Shape(3, 2, 24), [](BmpShape& s) { s.width = 0; }); }, nullptr, 6},
        CodeCase{"CoreHeightZero", [] { return BuildCoreBmp(3, 0, 24, {}, {}); }, nullptr, 6},
        CodeCase{"NegativeWidth", [] { return With(Shape(3, 2, 24), [](BmpShape& s) { s.width = -3; }); }, nullptr, 6},
        CodeCase{"WidthBeyondLimit", [] { return With(Shape(3, 2, 24), [](BmpShape& s) { s.width = 70000; }); },
                 nullptr, 6},
        CodeCase{"MostNegativeHeight",
                 [] { return With(Shape(3, 2, 24), [](BmpShape& s) { s.height = LONG(0x80000000u); }); }, nullptr, 6},
        // 60000 x 60000 x 3 bytes is far above the block limit: refused before allocating.
        CodeCase{"HugePicture",
                 [] {
                     return With(Shape(3, 2, 24), [](BmpShape& s) {
                         s.width = 60000;
                         s.height = 60000;
                     });
                 },
                 nullptr, 1},
        // Pictures whose block size wraps in 32 bits to a few bytes (32768 x 32768 x 4 bytes is
        // exactly 4 GiB, 98304 x 43691 bytes is 4 GiB + 32 KiB): only the 64-bit size refuses them.
        CodeCase{"Wraps32Bit32768xMinus32768", [] { return HeadersOnly(32768, -32768, 32); }, nullptr, 1},
        CodeCase{"Wraps32Bit32768x32768", [] { return HeadersOnly(32768, 32768, 32); }, nullptr, 1},
        CodeCase{"Wraps24Bit32768xMinus43691", [] { return HeadersOnly(32768, -43691, 24); }, nullptr, 1},
        // The largest 1-bit picture (512 MiB) cannot wrap, but is above the block limit all the same.
        CodeCase{"Largest1Bit65535xMinus65535", [] { return HeadersOnly(65535, -65535, 1); }, nullptr, 1},
        CodeCase{"ShortPixelData",
                 [] {
                     Bytes b = BuildBmp(Shape(3, 2, 24));
                     b.pop_back();
                     return b;
                 },
                 nullptr, 7},
        CodeCase{"PlanesTwo", [] { return With(Shape(3, 2, 24), [](BmpShape& s) { s.planes = 2; }); }, nullptr, 12},
        CodeCase{"BitCountTwo", [] { return With(Shape(3, 2, 24), [](BmpShape& s) { s.bitCount = 2; }); }, nullptr,
                 13},
        CodeCase{"CoreBitCount16", [] { return BuildCoreBmp(3, 2, 16, {}, Bytes(16)); }, nullptr, 13},
        CodeCase{"CompressionFour", [] { return With(Shape(3, 2, 24), [](BmpShape& s) { s.compression = 4; }); },
                 nullptr, 15},
        CodeCase{"CompressionHuge",
                 [] { return With(Shape(3, 2, 24), [](BmpShape& s) { s.compression = 0xFFFFFFFF; }); }, nullptr, 15},
        CodeCase{"Rle8On24Bits", [] { return With(Shape(3, 2, 24), [](BmpShape& s) { s.compression = 1; }); },
                 nullptr, 15},
        CodeCase{"Rle4On8Bits", [] { return With(Shape(3, 2, 8), [](BmpShape& s) { s.compression = 2; }); }, nullptr,
                 15},
        CodeCase{"TopDownRle8",
                 [] {
                     return With(Shape(4, -2, 8), [](BmpShape& s) {
                         s.compression = 1;
                         s.bits = {0, 1};
                     });
                 },
                 nullptr, 15},
        CodeCase{"Os2HeaderWithCode3",
                 [] {
                     return With(Shape(3, 2, 16), [](BmpShape& s) {
                         s.headerSize = 64;
                         s.compression = 3;
                     });
                 },
                 nullptr, 15},
        CodeCase{"Version5Header", [] { return With(Shape(3, 2, 24), [](BmpShape& s) { s.headerSize = 124; }); },
                 nullptr, 5},
        CodeCase{"HeaderSizeOdd", [] { return With(Shape(3, 2, 24), [](BmpShape& s) { s.headerSize = 41; }); },
                 nullptr, 5},
        CodeCase{"ArrayIndexBeyondChain", TwoElementArray, "index=5", 16},
        CodeCase{"ArrayIndexLast", TwoElementArray, "index=1", 0},
        CodeCase{"ArrayIndexNegativeIsFirst", TwoElementArray, "index=-4", 0},
        // Without the check that the chain moves forward this would be followed a billion times.
        CodeCase{"ArrayChainPointsToItself",
                 [] {
                     Bytes b = TwoElementArray();
                     const std::size_t second = b[6] | b[7] << 8;
                     b[second + 6] = BYTE(second);
                     b[second + 7] = BYTE(second >> 8);
                     return b;
                 },
                 "index=1000000000", 16},
        CodeCase{"ArrayElementWithoutArraySignature",
                 [] {
                     Bytes b = TwoElementArray();
                     const std::size_t second = b[6] | b[7] << 8;
                     b[second + 1] = 'X';
                     return b;
                 },
                 "index=1", 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LoadFromPath, MissingFileGives8AndAnEmptyObject)
{
    _TDIB dib;
    ASSERT_EQ(LoadBytes(dib, BuildBmp(Shape(3, 2, 24))), 0);
    EXPECT_EQ(dib.LoadFromPath(TempPath("absent.bmp").c_str()), 8);
    EXPECT_EQ(dib.m_hDib, nullptr);
    EXPECT_EQ(dib.m_pBits, nullptr);
}

// ---- Options ----

TEST(BmpOptions, InvInCapitalsSwapsTheTwoColoursOfAOneBitPicture)
{
    _TDIB dib;
    ASSERT_EQ(LoadBytes(dib, MonoBmp(), "INV"), 0);
    EXPECT_EQ(dib.m_pPalette[0].rgbRed, 255);
    EXPECT_EQ(dib.m_pPalette[1].rgbRed, 0);
    EXPECT_EQ(dib.m_pBits[0], 0x80);
}

TEST(BmpOptions, InvbAloneInvertsThePixelsButKeepsTheColours)
{
    _TDIB dib;
    ASSERT_EQ(LoadBytes(dib, MonoBmp(), "invb"), 0);
    EXPECT_EQ(dib.m_pPalette[0].rgbRed, 0);
    EXPECT_EQ(dib.m_pPalette[1].rgbRed, 255);
    EXPECT_EQ(Pixels(dib), (Bytes{0x7F, 0xFF, 0xFF, 0xFF}));
}

TEST(BmpOptions, WordsSeparatedByCommaBlankAndTabSelectTheThirdElementAndSwap)
{
    const Bytes file = BuildArray({MonoBmp(1), MonoBmp(2), MonoBmp(3)});
    _TDIB dib;
    ASSERT_EQ(LoadBytes(dib, file, "x,index=2 \tinv"), 0);
    EXPECT_EQ(dib.m_nWidth, 3);
    EXPECT_EQ(dib.m_pPalette[0].rgbRed, 255);
    EXPECT_EQ(dib.m_nFileHeaderPos, 2 * 14 + 2 * LONG(MonoBmp(1).size()) + 14);
    // "inv" must be a whole word: "invert" and "xinv" are not it.
    ASSERT_EQ(LoadBytes(dib, file, "invert,xinv"), 0);
    EXPECT_EQ(dib.m_nWidth, 1);
    EXPECT_EQ(dib.m_pPalette[0].rgbRed, 0);
}

// ---- Headers, colour tables and layouts ----

TEST(BmpRead, CoreHeader24BitHasNoColourTable)
{
    _TDIB dib;
    ASSERT_EQ(LoadBytes(dib, BuildCoreBmp(2, 2, 24, {}, Bytes{1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0})), 0);
    EXPECT_EQ(dib.m_pInfo->bmiHeader.biSize, 40u);
    EXPECT_EQ(dib.m_pInfo->bmiHeader.biBitCount, 24);
    EXPECT_EQ(dib.m_pInfo->bmiHeader.biClrUsed, 0u);
    EXPECT_EQ(dib.m_pPalette, nullptr);
    EXPECT_EQ(dib.m_pBits, reinterpret_cast<BYTE*>(dib.m_pInfo) + 40);
    EXPECT_EQ(Pixels(dib), (Bytes{1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0}));
}

TEST(BmpRead, CoreHeader8BitTableOfThreeByteEntriesGetsReservedZero)
{
    std::vector<RGBTRIPLE> table;
    for (int i = 0; i < 256; ++i)
        table.push_back(RGBTRIPLE{BYTE(i), BYTE(255 - i), BYTE(i / 2)});
    _TDIB dib;
    ASSERT_EQ(LoadBytes(dib, BuildCoreBmp(3, 1, 8, table, Bytes{7, 8, 9, 0})), 0);
    ASSERT_EQ(dib.m_nColors, 256);
    for (int i : {0, 1, 100, 255}) {
        EXPECT_EQ(dib.m_pPalette[i].rgbBlue, i);
        EXPECT_EQ(dib.m_pPalette[i].rgbGreen, 255 - i);
        EXPECT_EQ(dib.m_pPalette[i].rgbRed, i / 2);
        EXPECT_EQ(dib.m_pPalette[i].rgbReserved, 0);
    }
    EXPECT_EQ(Pixels(dib), (Bytes{7, 8, 9, 0}));
}

TEST(BmpRead, EightBitsWithColoursUsedZeroReadsAllEntries)
{
    BmpShape s = Shape(3, 1, 8);
    s.palette[255] = RGBQUAD{1, 2, 3, 0};
    _TDIB dib;
    ASSERT_EQ(LoadBytes(dib, BuildBmp(s)), 0);
    EXPECT_EQ(dib.m_nColors, 256);
    EXPECT_EQ(dib.m_pPalette[255].rgbRed, 3);
    EXPECT_EQ(dib.m_pBits, reinterpret_cast<BYTE*>(dib.m_pInfo) + 40 + 1024);
}

TEST(BmpRead, ColoursUsedBeyondWhatTheBitsIndexIsCut)
{
    BmpShape s = Shape(3, 1, 4);
    s.colorsUsed = 0xFFFFFFF0;
    _TDIB dib;
    ASSERT_EQ(LoadBytes(dib, BuildBmp(s)), 0);
    EXPECT_EQ(dib.m_nColors, 16);
    EXPECT_EQ(dib.m_nDibSize, 40 + 64 + 4);
}

TEST(BmpRead, SixteenBitsWithMasksKeepsThemBetweenHeaderAndPixels)
{
    BmpShape s = Shape(2, 1, 16);
    s.compression = BI_BITFIELDS;
    s.masks = {0xF800, 0x07E0, 0x001F};
    s.bits = {0x1F, 0x00, 0xE0, 0x07};
    _TDIB dib;
    ASSERT_EQ(LoadBytes(dib, BuildBmp(s)), 0);
    const BYTE* start = reinterpret_cast<BYTE*>(dib.m_pInfo);
    EXPECT_EQ(dib.m_pInfo->bmiHeader.biCompression, BI_BITFIELDS);
    ASSERT_EQ(reinterpret_cast<BYTE*>(dib.m_pMasks), start + 40);
    EXPECT_EQ(dib.m_pMasks[0], 0xF800u);
    EXPECT_EQ(dib.m_pMasks[1], 0x07E0u);
    EXPECT_EQ(dib.m_pMasks[2], 0x001Fu);
    EXPECT_EQ(dib.m_pBits, start + 52);
    EXPECT_EQ(Pixels(dib), (Bytes{0x1F, 0x00, 0xE0, 0x07}));
    EXPECT_EQ(dib.m_nDibSize, 56);
}

TEST(BmpRead, TopDownRowsAreTurnedBottomUp)
{
    BmpShape s = Shape(1, -3, 8);
    s.bits = {10, 0, 0, 0, 20, 0, 0, 0, 30, 0, 0, 0}; // top row first
    _TDIB dib;
    ASSERT_EQ(LoadBytes(dib, BuildBmp(s)), 0);
    EXPECT_EQ(dib.m_nHeight, 3);
    EXPECT_EQ(dib.m_pInfo->bmiHeader.biHeight, 3);
    EXPECT_EQ(Pixels(dib), (Bytes{30, 0, 0, 0, 20, 0, 0, 0, 10, 0, 0, 0}));
}

TEST(BmpRead, Os2LongHeaderReadsFourByteEntriesAfterItAndAcceptsShortData)
{
    BmpShape s = Shape(2, 2, 8);
    s.headerSize = 64;
    s.palette[1] = RGBQUAD{9, 8, 7, 0};
    s.bits = {1, 1, 0, 0, 1}; // the second row is cut short
    _TDIB dib;
    ASSERT_EQ(LoadBytes(dib, BuildBmp(s)), 0);
    EXPECT_FALSE(dib.m_bWinHeader);
    EXPECT_EQ(dib.m_pPalette[1].rgbBlue, 9);
    EXPECT_EQ(dib.m_pPalette[1].rgbRed, 7);
    EXPECT_EQ(Pixels(dib), (Bytes{1, 1, 0, 0, 1, 0, 0, 0}));
}

// ---- Run-length data ----

struct RleCase {
    const char* name;
    LONG width;
    LONG height;
    WORD bits;
    Bytes data;
    Bytes pixels;
};

void PrintTo(const RleCase& c, std::ostream* os)
{
    *os << c.name;
}

class RleDecoding : public ::testing::TestWithParam<RleCase> {};

TEST_P(RleDecoding, GivesThePixels)
{
    const RleCase& c = GetParam();
    BmpShape s = Shape(c.width, c.height, c.bits);
    s.compression = c.bits == 8 ? BI_RLE8 : BI_RLE4;
    s.bits = c.data;
    _TDIB dib;
    ASSERT_EQ(LoadBytes(dib, BuildBmp(s)), 0);
    EXPECT_EQ(Pixels(dib), c.pixels);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RleDecoding,
    ::testing::Values(
        RleCase{"Rle8RunThenEndOfLine", 5, 2, 8, {3, 7, 0, 0, 2, 9, 0, 1},
                {7, 7, 7, 0, 0, 0, 0, 0, 9, 9, 0, 0, 0, 0, 0, 0}},
        RleCase{"Rle8EndOfBitmapAfterFirstRow", 4, 3, 8, {4, 5, 0, 0, 0, 1}, {5, 5, 5, 5, 0, 0, 0, 0, 0, 0, 0, 0}},
        RleCase{"Rle8AbsoluteRunWithPadding", 4, 1, 8, {0, 3, 1, 2, 3, 0, 1, 6}, {1, 2, 3, 6}},
        RleCase{"Rle8DeltaMovesRightAndUp", 4, 2, 8, {0, 2, 2, 1, 1, 8}, {0, 0, 0, 0, 0, 0, 8, 0}},
        // Runs longer than the row are cut at the picture's width, not carried into the next row.
        RleCase{"Rle8RunPastRowEndIsClipped", 3, 2, 8, {200, 4, 0, 0, 1, 5}, {4, 4, 4, 0, 5, 0, 0, 0}},
        RleCase{"Rle8AbsoluteRunPastRowEndIsClipped", 2, 1, 8, {0, 5, 1, 2, 3, 4, 5, 0}, {1, 2, 0, 0}},
        RleCase{"Rle8DeltaPastTheTopEnds", 2, 2, 8, {0, 2, 0, 9, 1, 7}, {0, 0, 0, 0, 0, 0, 0, 0}},
        RleCase{"Rle8DataEndingMidPair", 2, 1, 8, {2, 3, 1}, {3, 3, 0, 0}},
        RleCase{"Rle8EndOfLinesBeyondTheHeightEnd", 1, 1, 8, {0, 0, 0, 0, 0, 0, 1, 9}, {0, 0, 0, 0}},
        RleCase{"Rle4RunFromSecondPixel", 4, 1, 4, {1, 0xF0, 3, 0x12}, {0xF1, 0x21, 0, 0}},
        RleCase{"Rle4EndOfLineOnNineWide", 9, 2, 4, {1, 0x30, 0, 0, 1, 0x40},
                {0x30, 0, 0, 0, 0, 0, 0, 0, 0x40, 0, 0, 0, 0, 0, 0, 0}},
        RleCase{"Rle4AbsoluteRunOfThreeBytesSkipsPadding", 8, 1, 4, {0, 5, 0x12, 0x34, 0x5F, 0xEE, 1, 0x77},
                {0x12, 0x34, 0x57, 0}},
        RleCase{"Rle4AbsoluteRunOfTwoBytesHasNoPadding", 4, 1, 4, {0, 3, 0x12, 0x3F, 1, 0x55}, {0x12, 0x35, 0, 0}},
        RleCase{"Rle4DeltaThenRun", 4, 2, 4, {0, 2, 1, 1, 2, 0x77}, {0, 0, 0, 0, 0x07, 0x70, 0, 0}},
        RleCase{"Rle4RunPastRowEndIsClipped", 3, 1, 4, {255, 0xAB}, {0xAB, 0xA0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Writing ----

TEST(WriteBmp, NoBlockGives10)
{
    _TDIB dib;
    CFile out(TempPath("none.bmp").c_str(), CFile::modeCreate | CFile::modeWrite);
    EXPECT_EQ(dib.WriteBmp(&out, nullptr), 10);
    EXPECT_EQ(out.GetLength(), 0u);
}

TEST(WriteBmp, TwentyFourBitBlockGetsFileSizeAndOffset54)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 132040);
    auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(h));
    *header = BITMAPINFOHEADER{40, 79, 550, 1, 24, BI_RGB, 132000, 2953, 2953, 0, 0};
    GlobalUnlock(h);
    _TDIB dib(h);
    const std::string path = TempPath("big.bmp");
    {
        CFile out(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        ASSERT_EQ(dib.WriteBmp(&out, dib.m_hDib), 0);
    }
    const Bytes b = ReadWholeFile(path);
    ASSERT_EQ(b.size(), 132054u);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(b[2] | b[3] << 8 | b[4] << 16 | b[5] << 24, 132054);
    EXPECT_EQ(b[10] | b[11] << 8 | b[12] << 16 | b[13] << 24, 54);
}

// The colour of pixel (x, y), counted from the top, as the block's own header describes it.
QRgb DibColour(const _TDIB& dib, int x, int y)
{
    const BYTE* row = dib.m_pBits + std::size_t(dib.m_nHeight - 1 - y) * std::size_t(dib.RowStride());
    const int bits = dib.m_nBitCount;
    if (bits <= 8) {
        const int perByte = 8 / bits;
        const int index = (row[x / perByte] >> ((perByte - 1 - x % perByte) * bits)) & ((1 << bits) - 1);
        const RGBQUAD& entry = dib.m_pPalette[index];
        return qRgb(entry.rgbRed, entry.rgbGreen, entry.rgbBlue);
    }
    if (bits == 16) {
        const DWORD value = DWORD(row[2 * x] | row[2 * x + 1] << 8);
        const DWORD defaults[] = {0x7C00, 0x03E0, 0x001F};
        const DWORD* masks = dib.m_pMasks != nullptr ? dib.m_pMasks : defaults;
        int channel[3];
        for (int i = 0; i < 3; ++i) {
            const DWORD mask = masks[i];
            const int shift = std::countr_zero(mask);
            const DWORD max = mask >> shift;
            channel[i] = int(((value & mask) >> shift) * 255 / max);
        }
        return qRgb(channel[0], channel[1], channel[2]);
    }
    const BYTE* px = row + std::size_t(x) * std::size_t(bits / 8);
    return qRgb(px[2], px[1], px[0]);
}

// Every kind of block the reader produces must come back with the same pixels, including those
// with masks and short colour tables, whose pixel-data offset is not 54 + a full table.
struct RoundTripCase {
    const char* name;
    BmpShape shape;
    DWORD offset;
};

void PrintTo(const RoundTripCase& c, std::ostream* os)
{
    *os << c.name;
}

class BmpRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(BmpRoundTrip, WrittenAndReadBackGivesTheSamePixelsAndTable)
{
    _TDIB first;
    ASSERT_EQ(LoadBytes(first, BuildBmp(GetParam().shape)), 0);
    const std::string path = TempPath("round.bmp");
    {
        CFile out(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        ASSERT_EQ(first.WriteBmp(&out, first.m_hDib), 0);
    }
    const Bytes written = ReadWholeFile(path);
    EXPECT_EQ(DWORD(written[10] | written[11] << 8), GetParam().offset);

    _TDIB second;
    ASSERT_EQ(second.LoadFromPath(path.c_str()), 0);
    EXPECT_EQ(second.m_nWidth, first.m_nWidth);
    EXPECT_EQ(second.m_nHeight, first.m_nHeight);
    EXPECT_EQ(second.m_nBitCount, first.m_nBitCount);
    ASSERT_EQ(second.m_nColors, first.m_nColors);
    EXPECT_EQ(std::memcmp(second.m_pInfo, first.m_pInfo, std::size_t(first.m_nDibSize)), 0);
    EXPECT_EQ(Pixels(second), Pixels(first));

    // Another reader agrees on the picture that was written, pixel by pixel. The toolkit widens
    // five or six bits to eight by a shift alone, so 16-bit colours may differ in the low three.
    QImage theirs(QString::fromStdString(path));
    ASSERT_FALSE(theirs.isNull());
    ASSERT_EQ(theirs.width(), first.m_nWidth);
    ASSERT_EQ(theirs.height(), first.m_nHeight);
    const int tolerance = first.m_nBitCount == 16 ? 7 : 0;
    for (int y = 0; y < theirs.height(); ++y) {
        for (int x = 0; x < theirs.width(); ++x) {
            const QRgb want = DibColour(first, x, y);
            const QRgb got = theirs.pixel(x, y);
            ASSERT_TRUE(std::abs(qRed(got) - qRed(want)) <= tolerance &&
                        std::abs(qGreen(got) - qGreen(want)) <= tolerance &&
                        std::abs(qBlue(got) - qBlue(want)) <= tolerance)
                << "x " << x << " y " << y << ": " << std::hex << got << " instead of " << want;
        }
    }
}

BmpShape Patterned(LONG width, LONG height, WORD bits, int colors = -1)
{
    BmpShape s = Shape(width, height, bits);
    for (std::size_t i = 0; i < s.bits.size(); ++i)
        s.bits[i] = BYTE(i * 37 + 11);
    if (colors >= 0) {
        s.colorsUsed = DWORD(colors);
        s.palette.resize(std::size_t(colors));
        for (auto& px : s.bits)
            px = BYTE(px % colors);
    }
    return s;
}

INSTANTIATE_TEST_SUITE_P(Cases, BmpRoundTrip,
                         ::testing::Values(RoundTripCase{"Mono", Patterned(13, 3, 1), 62},
                                           RoundTripCase{"Four", Patterned(9, 2, 4), 118},
                                           RoundTripCase{"Eight", Patterned(7, 3, 8), 1078},
                                           RoundTripCase{"EightShortTable", Patterned(7, 3, 8, 16), 118},
                                           RoundTripCase{"Sixteen", Patterned(5, 2, 16), 54},
                                           RoundTripCase{"SixteenMasks",
                                                         [] {
                                                             BmpShape s = Patterned(5, 2, 16);
                                                             s.compression = BI_BITFIELDS;
                                                             s.masks = {0xF800, 0x07E0, 0x001F};
                                                             return s;
                                                         }(),
                                                         66},
                                           RoundTripCase{"TwentyFour", Patterned(6, 4, 24), 54},
                                           RoundTripCase{"ThirtyTwo", Patterned(3, 2, 32), 54}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WriteBmp, BlockThatIsNoPackedDibIsRefused)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 48);
    auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(h));
    *header = BITMAPINFOHEADER{40, 1, 1, 1, 8, BI_RGB, 4, 0, 0, 0, 0}; // 256 entries do not fit
    GlobalUnlock(h);
    _TDIB writer;
    CFile out(TempPath("bad.bmp").c_str(), CFile::modeCreate | CFile::modeWrite);
    EXPECT_EQ(writer.WriteBmp(&out, h), 10);
    EXPECT_EQ(out.GetLength(), 0u);
    GlobalFree(h);
}
