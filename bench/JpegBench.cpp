// LoadJpegAsDib against the limit (the same libjpeg decoding the same file into a plain buffer
// with no conversion) and against Qt's QImageReader, on a banner-sized picture and a photo.
#include "GlobalMemory.h"
#include "JpegLoader.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QImageReader>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

// A photo-like picture: smooth shading with fine texture, so the file has realistic entropy.
void WriteJpeg(const std::string& path, int width, int height)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        std::abort();
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = JDIMENSION(width);
    cinfo.image_height = JDIMENSION(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 85, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(std::size_t(width) * 3);
    unsigned seed = 12345;
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = int(cinfo.next_scanline);
        for (int x = 0; x < width; ++x) {
            seed = seed * 1103515245u + 12345u;
            const int noise = int((seed >> 16) % 24);
            row[std::size_t(x) * 3 + 0] = JSAMPLE(128 + 100 * std::sin(x * 0.01 + y * 0.003) / 1 + noise / 2);
            row[std::size_t(x) * 3 + 1] = JSAMPLE((x * 255 / width + noise) & 0xFF);
            row[std::size_t(x) * 3 + 2] = JSAMPLE((y * 255 / height + (x ^ y) % 32) & 0xFF);
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(file);
}

const std::string& Picture(int index)
{
    static const std::vector<std::string> paths = [] {
        const auto dir = std::filesystem::temp_directory_path() / "quorvel-jpeg-bench";
        std::filesystem::create_directories(dir);
        const std::string banner = (dir / "banner-160x1100.jpg").string();
        const std::string photo = (dir / "photo-1920x1080.jpg").string();
        WriteJpeg(banner, 160, 1100);
        WriteJpeg(photo, 1920, 1080);
        return std::vector<std::string>{banner, photo};
    }();
    return paths[std::size_t(index)];
}

void LoadJpegAsDibBench(benchmark::State& state)
{
    const std::string& path = Picture(int(state.range(0)));
    for (auto _ : state) {
        HGLOBAL block = LoadJpegAsDib(path.c_str());
        if (block == nullptr)
            state.SkipWithError("no block");
        GlobalFree(block);
    }
}

// The limit: the library's default RGB output straight into one plain buffer, as many rows per
// call as it gives.
void LibjpegPlainBufferBench(benchmark::State& state)
{
    const std::string& path = Picture(int(state.range(0)));
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        jpeg_decompress_struct cinfo{};
        jpeg_error_mgr jerr{};
        cinfo.err = jpeg_std_error(&jerr);
        jpeg_create_decompress(&cinfo);
        jpeg_stdio_src(&cinfo, file);
        jpeg_read_header(&cinfo, TRUE);
        jpeg_start_decompress(&cinfo);
        const std::size_t stride = std::size_t(cinfo.output_width) * std::size_t(cinfo.output_components);
        auto* buffer = static_cast<JSAMPLE*>(std::malloc(stride * cinfo.output_height));
        JSAMPROW rows[16];
        while (cinfo.output_scanline < cinfo.output_height) {
            for (int i = 0; i < 16; ++i)
                rows[i] = buffer + stride * std::min<std::size_t>(cinfo.output_scanline + i, cinfo.output_height - 1);
            jpeg_read_scanlines(&cinfo, rows, 16);
        }
        jpeg_finish_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        std::fclose(file);
        benchmark::DoNotOptimize(buffer);
        std::free(buffer);
    }
}

void QImageReaderBench(benchmark::State& state)
{
    const QString path = QString::fromStdString(Picture(int(state.range(0))));
    for (auto _ : state) {
        QImageReader reader(path);
        QImage image = reader.read();
        if (image.isNull())
            state.SkipWithError("QImageReader read nothing");
        benchmark::DoNotOptimize(image.constBits());
    }
}

// 0: banner 160 x 1100, 1: photo 1920 x 1080.
BENCHMARK(LoadJpegAsDibBench)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(LibjpegPlainBufferBench)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(QImageReaderBench)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
