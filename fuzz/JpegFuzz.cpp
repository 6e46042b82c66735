// Feeds arbitrary bytes to LoadJpegAsDib through a temporary file. A block that comes back must
// be a packed DIB that _TDIB adopts as it is, its header must give the picture's own size, and
// its pixels must be exactly what libjpeg itself decodes from the same bytes.
#include "BmpFormat.h"
#include "GlobalMemory.h"
#include "JpegLoader.h"
#include "ScratchFile.h"
#include "_TDIB.h"

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

// libjpeg's own decode with its default output (RGB or grey), rows top-down.
struct Reference {
    bool decoded = false;
    JDIMENSION width = 0;
    JDIMENSION height = 0;
    int components = 0;
    std::vector<std::uint8_t> samples;
};

struct ErrorManager {
    jpeg_error_mgr pub;
    std::jmp_buf recovery;
};

[[noreturn]] void Recover(j_common_ptr cinfo)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->recovery, 1);
}

void Quiet(j_common_ptr) {}

// Decodes only what the loader accepted, so the picture is known to be of a sane size; the
// same memory bound as the loader's keeps both on the same path through the library.
void DecodeReference(const std::uint8_t* data, std::size_t size, Reference& out)
{
    jpeg_decompress_struct cinfo{};
    ErrorManager errors{};
    cinfo.err = jpeg_std_error(&errors.pub);
    errors.pub.error_exit = Recover;
    errors.pub.output_message = Quiet;
    if (setjmp(errors.recovery) != 0) {
        jpeg_destroy_decompress(&cinfo);
        out.decoded = false;
        return;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = kMaxJpegDecoderMemory;
    jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(&cinfo, TRUE);
    jpeg_start_decompress(&cinfo);
    out.width = cinfo.output_width;
    out.height = cinfo.output_height;
    out.components = cinfo.output_components;
    const std::size_t rowBytes = std::size_t(out.width) * std::size_t(out.components);
    out.samples.assign(rowBytes * out.height, 0);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = out.samples.data() + std::size_t(cinfo.output_scanline) * rowBytes;
        if (jpeg_read_scanlines(&cinfo, &row, 1) == 0)
            break;
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    out.decoded = true;
}

void CheckAgainstLibjpeg(const _TDIB& dib, const std::uint8_t* data, std::size_t size)
{
    Reference ref;
    DecodeReference(data, size, ref);
    if (!ref.decoded)
        std::abort(); // the loader made a picture of bytes libjpeg refuses
    const BITMAPINFOHEADER& header = dib.m_pInfo->bmiHeader;
    const int bitCount = ref.components == 3 ? 24 : ref.components == 1 ? 8 : 0;
    const std::uint64_t stride = (std::uint64_t(bitCount) * ref.width + 31) / 32 * 4;
    const std::uint64_t tableBytes = bitCount == 8 ? 4 * 256 : 0;
    if (bitCount == 0 || header.biWidth != LONG(ref.width) || header.biHeight != LONG(ref.height) ||
        header.biBitCount != bitCount || header.biCompression != BI_RGB || header.biSizeImage != stride * ref.height ||
        std::uint64_t(dib.m_nDibSize) != bmp::kInfoHeaderSize + tableBytes + stride * ref.height)
        std::abort();
    const auto* table = reinterpret_cast<const std::uint8_t*>(dib.m_pInfo) + bmp::kInfoHeaderSize;
    for (std::uint64_t i = 0; i < tableBytes / 4; ++i) {
        if (table[4 * i] != i || table[4 * i + 1] != i || table[4 * i + 2] != i || table[4 * i + 3] != 0)
            std::abort();
    }
    // Bottom-up BGR (or grey) rows, padded with zeros, against top-down RGB (or grey) samples.
    const std::size_t refRow = std::size_t(ref.width) * std::size_t(ref.components);
    for (JDIMENSION y = 0; y < ref.height; ++y) {
        const std::uint8_t* row = dib.m_pBits + std::size_t(ref.height - 1 - y) * stride;
        const std::uint8_t* want = ref.samples.data() + std::size_t(y) * refRow;
        if (ref.components == 1) {
            if (std::memcmp(row, want, refRow) != 0)
                std::abort();
        } else {
            for (JDIMENSION x = 0; x < ref.width; ++x) {
                if (row[3 * x] != want[3 * x + 2] || row[3 * x + 1] != want[3 * x + 1] || row[3 * x + 2] != want[3 * x])
                    std::abort();
            }
        }
        for (std::size_t pad = refRow; pad < stride; ++pad) {
            if (row[pad] != 0)
                std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = WriteScratchFile(data, size);
    const std::size_t before = platform::LiveGlobalBlocks();
    HGLOBAL block = LoadJpegAsDib(path.c_str());
    if (block != nullptr) {
        _TDIB dib(block);
        if (dib.m_pInfo == nullptr || GlobalSize(dib.m_hDib) != SIZE_T(dib.m_nDibSize))
            std::abort(); // the loader built a block its own object refuses
        CheckAgainstLibjpeg(dib, data, size);
    }
    if (platform::LiveGlobalBlocks() != before)
        std::abort();
    return 0;
}
