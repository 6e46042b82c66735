// Little-endian fields of one header, read from a file in one piece. The cursor holds the bytes
// that were really read and checks every field against them: a field past the end reads as 0
// and marks the cursor short, so a header cut short is noticed and never read past.
#pragma once

#include "WinTypes.h"

#include <cstddef>

class CFile;

class TByteCursor {
public:
    // Room for the longest header read in one piece (64 bytes).
    static constexpr UINT kCapacity = 64;

    // Reads up to `size` bytes (at most kCapacity) from the file's current position.
    TByteCursor(CFile* file, UINT size);

    // True while every field read so far lay within the bytes read, and `more` bytes remain.
    bool Has(std::size_t more) const { return !m_bShort && m_nSize - m_nPos >= more; }
    bool IsShort() const { return m_bShort; }

    WORD U16();
    DWORD U32();
    LONG S32() { return LONG(U32()); }
    void Skip(std::size_t bytes);

private:
    // True when `bytes` more can be read; otherwise the cursor becomes short.
    bool Take(std::size_t bytes);

    BYTE m_data[kCapacity];
    std::size_t m_nSize = 0;
    std::size_t m_nPos = 0;
    bool m_bShort = false;
};
