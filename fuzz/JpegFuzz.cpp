// Feeds arbitrary bytes to LoadJpegAsDib through a temporary file; a block that comes back must
// be a packed DIB that _TDIB adopts as it is.
#include "GlobalMemory.h"
#include "JpegLoader.h"
#include "_TDIB.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

std::string ScratchPath()
{
    static const std::string path = [] {
        std::string pattern = "/tmp/quorvel-jpegfuzz-XXXXXX";
        const int fd = mkstemp(pattern.data());
        if (fd < 0)
            std::abort();
        close(fd);
        return pattern;
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = ScratchPath();
    {
        std::FILE* out = std::fopen(path.c_str(), "wb");
        if (out == nullptr)
            std::abort();
        std::fwrite(data, 1, size, out);
        std::fclose(out);
    }
    const std::size_t before = platform::LiveGlobalBlocks();
    HGLOBAL block = LoadJpegAsDib(path.c_str());
    if (block != nullptr) {
        _TDIB dib(block);
        if (dib.m_pInfo == nullptr || GlobalSize(dib.m_hDib) != SIZE_T(dib.m_nDibSize))
            std::abort(); // the loader built a block its own object refuses
    }
    if (platform::LiveGlobalBlocks() != before)
        std::abort();
    return 0;
}
