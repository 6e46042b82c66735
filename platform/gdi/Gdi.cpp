// StretchDIBits on a context's painter: the DIB's pixels of the source rectangle are converted
// into a top-down QImage and drawn scaled into the destination rectangle. A source far larger
// than the destination is sampled while it is converted, so no full-size copy is ever made.
#include "Gdi.h"

#include "DeviceContext.h"
#include "GlobalMemory.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The one header kind a DIB block reaching the painter has.
constexpr DWORD kInfoHeaderSize = sizeof(BITMAPINFOHEADER);
constexpr LONG kMaxDimension = 65535;
constexpr DWORD kRgb555Masks[3] = {0x7C00, 0x03E0, 0x001F};
constexpr DWORD kRgb565Masks[3] = {0xF800, 0x07E0, 0x001F};
constexpr DWORD kRgb888Masks[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};

// What the header says, checked: where the colour table and masks are, how the rows lie.
struct DibLayout {
    int width = 0;
    int height = 0;
    bool topDown = false;
    int bitCount = 0;
    std::size_t stride = 0;
    const RGBQUAD* colors = nullptr;
    int colorCount = 0;
    DWORD masks[3] = {0, 0, 0};
};

bool DescribeDib(const BITMAPINFO* info, DibLayout* layout)
{
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize != kInfoHeaderSize || h.biPlanes != 1 || h.biWidth <= 0 || h.biHeight == 0)
        return false;
    const LONGLONG rows = h.biHeight < 0 ? -LONGLONG(h.biHeight) : LONGLONG(h.biHeight);
    if (h.biWidth > kMaxDimension || rows > kMaxDimension)
        return false;
    layout->width = h.biWidth;
    layout->height = int(rows);
    layout->topDown = h.biHeight < 0;
    layout->bitCount = h.biBitCount;
    layout->stride = ((std::size_t(h.biBitCount) * std::size_t(h.biWidth) + 31) / 32) * 4;
    if (layout->stride * rows > platform::kMaxGlobalBlock)
        return false;
    const auto* afterHeader = reinterpret_cast<const BYTE*>(info) + kInfoHeaderSize;
    switch (h.biBitCount) {
    case 1:
    case 4:
    case 8: {
        // Run-length DIBs are decoded when they are read; none reaches here.
        if (h.biCompression != BI_RGB)
            return false;
        const DWORD full = DWORD(1) << h.biBitCount;
        layout->colors = reinterpret_cast<const RGBQUAD*>(afterHeader);
        layout->colorCount = int(h.biClrUsed != 0 ? std::min(h.biClrUsed, full) : full);
        return true;
    }
    case 24:
        return h.biCompression == BI_RGB;
    case 16:
    case 32:
        if (h.biCompression == BI_BITFIELDS) {
            std::memcpy(layout->masks, afterHeader, sizeof layout->masks);
        } else if (h.biCompression == BI_RGB) {
            std::memcpy(layout->masks, h.biBitCount == 16 ? kRgb555Masks : kRgb888Masks, sizeof layout->masks);
        } else {
            return false;
        }
        return true;
    default:
        return false;
    }
}

bool SameMasks(const DWORD (&a)[3], const DWORD (&b)[3]) { return std::equal(a, a + 3, b); }

// One colour channel under an arbitrary mask, scaled to 8 bits.
struct Channel {
    DWORD mask = 0;
    int shift = 0;
    int bits = 0;
    explicit Channel(DWORD m) : mask(m)
    {
        if (m != 0) {
            shift = std::countr_zero(m);
            bits = std::popcount(m >> shift);
        }
    }
    int Value(DWORD pixel) const
    {
        if (bits == 0)
            return 0;
        const DWORD v = (pixel & mask) >> shift;
        if (bits >= 8)
            return int(v >> (bits - 8));
        return int(v * 255 / ((DWORD(1) << bits) - 1));
    }
};

// The source positions one axis of the picture is read at: every one of the span, or, when the
// span holds more than twice the pixels the destination covers on the device, evenly spaced
// samples of it (twice the device pixels, so that smoothing still has neighbours to mix).
// Painting a huge picture into a small area then costs the area's pixels, not the picture's.
std::vector<int> SamplePositions(int start, int length, double deviceLength)
{
    const double limit = std::ceil(std::max(deviceLength, 1.0)) * 2;
    const int count = double(length) > limit ? int(limit) : length;
    std::vector<int> positions(std::size_t(count), 0);
    for (int k = 0; k < count; ++k) {
        const auto offset = (LONGLONG(2 * k + 1) * length) / (LONGLONG(2) * count);
        positions[std::size_t(k)] = start + int(offset);
    }
    return positions;
}

bool Contiguous(const std::vector<int>& positions)
{
    return positions.empty() || positions.back() - positions.front() + 1 == int(positions.size());
}

// Copies the pixels at the given columns of one row, bytesPerPixel bytes each.
void GatherPixels(uchar* out, const BYTE* in, const std::vector<int>& columns, std::size_t bytesPerPixel)
{
    if (Contiguous(columns)) {
        std::memcpy(out, in + std::size_t(columns.front()) * bytesPerPixel, columns.size() * bytesPerPixel);
        return;
    }
    for (std::size_t c = 0; c < columns.size(); ++c)
        std::memcpy(out + c * bytesPerPixel, in + std::size_t(columns[c]) * bytesPerPixel, bytesPerPixel);
}

// Converts the source pixels at the given columns and rows (rows counted from the picture's top)
// into a top-down picture in a format QPainter draws.
QImage ConvertRows(const BYTE* bits, const DibLayout& dib, const std::vector<int>& columns, const std::vector<int>& rows)
{
    auto rowAt = [&](int top) {
        const int index = dib.topDown ? top : dib.height - 1 - top;
        return bits + std::size_t(index) * dib.stride;
    };
    const int w = int(columns.size());
    const int h = int(rows.size());
    QImage image;
    if (dib.bitCount <= 8) {
        image = QImage(w, h, QImage::Format_Indexed8);
        if (image.isNull())
            return image;
        // Indices beyond the table show black.
        QList<QRgb> table(1 << dib.bitCount, qRgb(0, 0, 0));
        for (int i = 0; i < dib.colorCount; ++i)
            table[i] = qRgb(dib.colors[i].rgbRed, dib.colors[i].rgbGreen, dib.colors[i].rgbBlue);
        image.setColorTable(table);
        const int perByte = 8 / dib.bitCount;
        const int mask = (1 << dib.bitCount) - 1;
        for (int r = 0; r < h; ++r) {
            const BYTE* in = rowAt(rows[std::size_t(r)]);
            uchar* out = image.scanLine(r);
            if (dib.bitCount == 8) {
                GatherPixels(out, in, columns, 1);
                continue;
            }
            for (int c = 0; c < w; ++c) {
                const int x = columns[std::size_t(c)];
                const int shift = (perByte - 1 - x % perByte) * dib.bitCount;
                out[c] = uchar((in[x / perByte] >> shift) & mask);
            }
        }
        return image;
    }
    if (dib.bitCount == 24) {
        image = QImage(w, h, QImage::Format_BGR888);
        for (int r = 0; r < h && !image.isNull(); ++r)
            GatherPixels(image.scanLine(r), rowAt(rows[std::size_t(r)]), columns, 3);
        return image;
    }
    if (dib.bitCount == 16 && (SameMasks(dib.masks, kRgb555Masks) || SameMasks(dib.masks, kRgb565Masks))) {
        image = QImage(w, h, SameMasks(dib.masks, kRgb555Masks) ? QImage::Format_RGB555 : QImage::Format_RGB16);
        for (int r = 0; r < h && !image.isNull(); ++r)
            GatherPixels(image.scanLine(r), rowAt(rows[std::size_t(r)]), columns, 2);
        return image;
    }
    image = QImage(w, h, QImage::Format_RGB32);
    if (image.isNull())
        return image;
    const bool standard = dib.bitCount == 32 && SameMasks(dib.masks, kRgb888Masks);
    const Channel red(dib.masks[0]), green(dib.masks[1]), blue(dib.masks[2]);
    for (int r = 0; r < h; ++r) {
        const BYTE* in = rowAt(rows[std::size_t(r)]);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(r));
        for (int c = 0; c < w; ++c) {
            const int x = columns[std::size_t(c)];
            DWORD pixel;
            if (dib.bitCount == 32) {
                std::memcpy(&pixel, in + std::size_t(x) * 4, 4);
            } else {
                pixel = DWORD(in[std::size_t(x) * 2] | (in[std::size_t(x) * 2 + 1] << 8));
            }
            // The fourth byte of a 32-bit DIB pixel is unused, never transparency.
            out[c] = standard ? (pixel | 0xFF000000u) : qRgb(red.Value(pixel), green.Value(pixel), blue.Value(pixel));
        }
    }
    return image;
}

// One axis of the call: the source span clipped to the picture and the destination span that
// the clipped part covers.
struct Span {
    int srcStart = 0;
    int srcLength = 0;
    double destStart = 0;
    double destLength = 0;
    bool mirrored = false;
};

bool ClipAxis(LONGLONG src, LONGLONG srcLen, LONGLONG dest, LONGLONG destLen, int limit, Span* span)
{
    span->mirrored = (srcLen < 0) != (destLen < 0);
    if (srcLen < 0) {
        src += srcLen;
        srcLen = -srcLen;
    }
    if (destLen < 0) {
        dest += destLen;
        destLen = -destLen;
    }
    const LONGLONG s0 = std::max<LONGLONG>(src, 0);
    const LONGLONG s1 = std::min<LONGLONG>(src + srcLen, limit);
    if (s1 <= s0)
        return false;
    const double scale = double(destLen) / double(srcLen);
    // Mirrored, the first source pixel lands at the far end of the destination.
    const double offset = span->mirrored ? double(src + srcLen - s1) : double(s0 - src);
    span->srcStart = int(s0);
    span->srcLength = int(s1 - s0);
    span->destStart = double(dest) + offset * scale;
    span->destLength = double(s1 - s0) * scale;
    return true;
}

} // namespace

int StretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                  int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop)
{
    if (hdc == nullptr || hdc->painter == nullptr || bits == nullptr || info == nullptr)
        return 0;
    // Palette indices need a selected logical palette, which contexts here do not have.
    if (usage != DIB_RGB_COLORS || rop != SRCCOPY)
        return 0;
    if (destWidth == 0 || destHeight == 0 || srcWidth == 0 || srcHeight == 0)
        return 0;
    DibLayout dib;
    if (!DescribeDib(info, &dib))
        return 0;
    Span across, down;
    if (!ClipAxis(xSrc, srcWidth, xDest, destWidth, dib.width, &across) ||
        !ClipAxis(ySrc, srcHeight, yDest, destHeight, dib.height, &down))
        return 0;

    QPainter* painter = hdc->painter;
    const QRectF target(across.destStart, down.destStart, across.destLength, down.destLength);
    const QRectF onDevice = painter->deviceTransform().mapRect(target);
    QImage image = ConvertRows(static_cast<const BYTE*>(bits), dib,
                               SamplePositions(across.srcStart, across.srcLength, onDevice.width()),
                               SamplePositions(down.srcStart, down.srcLength, onDevice.height()));
    if (image.isNull())
        return 0;
    if (across.mirrored || down.mirrored)
        image = image.mirrored(across.mirrored, down.mirrored);

    painter->save();
    painter->setRenderHint(QPainter::SmoothPixmapTransform, hdc->stretchMode == HALFTONE);
    painter->setCompositionMode(QPainter::CompositionMode_Source);
    painter->drawImage(target, image);
    painter->restore();
    return down.srcLength;
}
