#include "TByteCursor.h"

#include "CFile.h"

#include <algorithm>

TByteCursor::TByteCursor(CFile* file, UINT size)
{
    // A request beyond the buffer is read only as far as it goes; Has(size) then tells.
    m_nSize = file->Read(m_data, std::min(size, kCapacity));
}

bool TByteCursor::Take(std::size_t bytes)
{
    if (m_bShort || m_nSize - m_nPos < bytes) {
        m_bShort = true;
        return false;
    }
    return true;
}

WORD TByteCursor::U16()
{
    if (!Take(2))
        return 0;
    const WORD v = WORD(m_data[m_nPos] | (m_data[m_nPos + 1] << 8));
    m_nPos += 2;
    return v;
}

DWORD TByteCursor::U32()
{
    if (!Take(4))
        return 0;
    const DWORD v = DWORD(m_data[m_nPos]) | (DWORD(m_data[m_nPos + 1]) << 8) | (DWORD(m_data[m_nPos + 2]) << 16) |
                    (DWORD(m_data[m_nPos + 3]) << 24);
    m_nPos += 4;
    return v;
}

void TByteCursor::Skip(std::size_t bytes)
{
    if (Take(bytes))
        m_nPos += bytes;
}
