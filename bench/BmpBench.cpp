// LoadFromPath against QImage loading the same BMP: a large 24-bit file, an 8-bit file, an
// RLE8 file and an RLE4 file.
#include "_TDIB.h"

#include <benchmark/benchmark.h>

#include <QImage>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 3000;
constexpr int kHeight = 2000;

using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes& b, unsigned v)
{
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}

void Put32(Bytes& b, std::uint32_t v)
{
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

Bytes Bmp(int bits, std::uint32_t compression, const Bytes& pixels)
{
    const int colors = bits <= 8 ? 1 << bits : 0;
    const std::uint32_t offset = 14 + 40 + 4 * std::uint32_t(colors);
    Bytes b{'B', 'M'};
    Put32(b, offset + std::uint32_t(pixels.size()));
    Put32(b, 0);
    Put32(b, offset);
    Put32(b, 40);
    Put32(b, kWidth);
    Put32(b, kHeight);
    Put16(b, 1);
    Put16(b, unsigned(bits));
    Put32(b, compression);
    Put32(b, std::uint32_t(pixels.size()));
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, std::uint32_t(colors));
    Put32(b, 0);
    for (int i = 0; i < colors; ++i) {
        const int v = i * 255 / (colors - 1);
        b.insert(b.end(), {std::uint8_t(v), std::uint8_t(255 - v), std::uint8_t(v / 2), 0});
    }
    b.insert(b.end(), pixels.begin(), pixels.end());
    return b;
}

// Index of a banner-like picture: wide bands of colour with a textured stripe.
int IndexAt(int x, int y, int colors)
{
    if ((y / 40) % 3 == 0)
        return (x / 8 + y) % colors;
    return (x / 150 + y / 100) % colors;
}

Bytes Uncompressed(int bits)
{
    const std::size_t stride = std::size_t(((bits * kWidth + 31) / 32) * 4);
    Bytes pixels(stride * kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            std::uint8_t* p = &pixels[std::size_t(y) * stride];
            if (bits == 24) {
                p[3 * x] = std::uint8_t(x);
                p[3 * x + 1] = std::uint8_t(y);
                p[3 * x + 2] = std::uint8_t(x ^ y);
            } else {
                p[x] = std::uint8_t(IndexAt(x, y, 256));
            }
        }
    }
    return pixels;
}

// Runs where the picture repeats, absolute runs where it does not.
Bytes RunLength(int bits)
{
    const int colors = 1 << bits;
    Bytes out;
    for (int y = 0; y < kHeight; ++y) {
        int x = 0;
        while (x < kWidth) {
            const int v = IndexAt(x, y, colors);
            int run = 1;
            while (x + run < kWidth && run < 255 && IndexAt(x + run, y, colors) == v)
                ++run;
            if (run >= 3 || kWidth - x < 3) {
                out.push_back(std::uint8_t(run));
                out.push_back(std::uint8_t(bits == 8 ? v : (v << 4) | v));
                x += run;
                continue;
            }
            int n = 3;
            while (x + n < kWidth && n < 254 && IndexAt(x + n, y, colors) != IndexAt(x + n - 1, y, colors))
                ++n;
            out.push_back(0);
            out.push_back(std::uint8_t(n));
            std::size_t bytes = 0;
            for (int i = 0; i < n; ++i) {
                const int pixel = IndexAt(x + i, y, colors);
                if (bits == 8) {
                    out.push_back(std::uint8_t(pixel));
                    ++bytes;
                } else if (i % 2 == 0) {
                    out.push_back(std::uint8_t(pixel << 4));
                    ++bytes;
                } else {
                    out.back() = std::uint8_t(out.back() | pixel);
                }
            }
            if (bytes % 2 != 0)
                out.push_back(0);
            x += n;
        }
        out.push_back(0);
        out.push_back(0);
    }
    out.push_back(0);
    out.push_back(1);
    return out;
}

const std::string& File(int index)
{
    static const std::vector<std::string> paths = [] {
        const auto dir = std::filesystem::temp_directory_path() / "quorvel-bmp-bench";
        std::filesystem::create_directories(dir);
        const std::vector<std::pair<std::string, Bytes>> files = {
            {"rgb24.bmp", Bmp(24, 0, Uncompressed(24))},
            {"index8.bmp", Bmp(8, 0, Uncompressed(8))},
            {"rle8.bmp", Bmp(8, 1, RunLength(8))},
            {"rle4.bmp", Bmp(4, 2, RunLength(4))},
        };
        std::vector<std::string> result;
        for (const auto& [name, bytes] : files) {
            const std::string path = (dir / name).string();
            std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                        std::streamsize(bytes.size()));
            result.push_back(path);
        }
        return result;
    }();
    return paths[std::size_t(index)];
}

void LoadFromPathBench(benchmark::State& state)
{
    const std::string& path = File(int(state.range(0)));
    for (auto _ : state) {
        _TDIB dib;
        if (dib.LoadFromPath(path.c_str()) != 0)
            state.SkipWithError("not read");
        benchmark::DoNotOptimize(dib.m_pBits);
    }
}

void QImageLoadBench(benchmark::State& state)
{
    const QString path = QString::fromStdString(File(int(state.range(0))));
    for (auto _ : state) {
        QImage image;
        if (!image.load(path, "BMP"))
            state.SkipWithError("QImage read nothing");
        benchmark::DoNotOptimize(image.constBits());
    }
}

// 0: 24-bit, 1: 8-bit, 2: RLE8, 3: RLE4; all 3000 x 2000.
BENCHMARK(LoadFromPathBench)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);
BENCHMARK(QImageLoadBench)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

} // namespace
