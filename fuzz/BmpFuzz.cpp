// Feeds arbitrary bytes to the BMP reader through a file, with an option text taken from the
// front of the input: the first byte gives its length.
#include "CFile.h"
#include "GlobalMemory.h"
#include "ScratchFile.h"
#include "_TDIB.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const std::size_t optionLength = std::min<std::size_t>(data[0] % 32, size - 1);
    const std::string options(reinterpret_cast<const char*>(data + 1), optionLength);
    const std::uint8_t* bmp = data + 1 + optionLength;
    const std::size_t bmpSize = size - 1 - optionLength;

    const std::string path = WriteScratchFile(bmp, bmpSize);
    const std::size_t before = platform::LiveGlobalBlocks();
    {
        CFile file;
        if (!file.Open(path.c_str(), CFile::modeRead))
            std::abort();
        _TDIB dib;
        dib.LoadFromFile(&file, options.c_str());
        if (dib.m_pInfo != nullptr) {
            if (GlobalSize(dib.m_hDib) != SIZE_T(dib.m_nDibSize))
                std::abort();
            // Painting trusts the block's own header: the pixel rows it describes must end
            // exactly where the block ends, and the header must agree with the object.
            const BITMAPINFOHEADER& header = dib.m_pInfo->bmiHeader;
            const auto* start = reinterpret_cast<const std::uint8_t*>(dib.m_pInfo);
            const std::uint64_t stride =
                (std::uint64_t(header.biBitCount) * std::uint64_t(header.biWidth) + 31) / 32 * 4;
            const std::uint64_t bitsEnd =
                std::uint64_t(dib.m_pBits - start) + stride * std::uint64_t(header.biHeight);
            if (header.biWidth != dib.m_nWidth || header.biHeight != dib.m_nHeight ||
                header.biBitCount != dib.m_nBitCount || bitsEnd != std::uint64_t(dib.m_nDibSize))
                std::abort();
            // The first and last byte of the block: the address sanitizer checks both ends.
            volatile std::uint8_t sink = 0;
            if (dib.m_nDibSize > 0)
                sink = sink + start[0] + start[dib.m_nDibSize - 1];
        }
    }
    if (platform::LiveGlobalBlocks() != before)
        std::abort(); // a block outlived its object
    return 0;
}
