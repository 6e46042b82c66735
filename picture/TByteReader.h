// Buffered byte-at-a-time reading of a file, for the run-length decoders: one Read per 16 KiB
// instead of one per byte.
#pragma once

#include "WinTypes.h"

#include <memory>

class CFile;

class TByteReader {
public:
    static constexpr UINT kBufferSize = 16384;

    // Reads from the file's current position on.
    explicit TByteReader(CFile* file);

    // The next byte (0 to 255), or -1 when the file has nothing more.
    int NextByte()
    {
        if (m_nPos < m_nCount)
            return m_pBuffer[m_nPos++];
        return Refill();
    }

private:
    int Refill();

    CFile* m_pFile;
    std::unique_ptr<BYTE[]> m_pBuffer;
    UINT m_nCount = 0;
    UINT m_nPos = 0;
};
