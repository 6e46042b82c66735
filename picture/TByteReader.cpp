/*
 * Refills the reader's buffer with one Read and returns its first byte, or -1.
 */
#include "TByteReader.h"

#include "CFile.h"

TByteReader::TByteReader(CFile* file) : m_pFile(file), m_pBuffer(new BYTE[kBufferSize]) {}

int TByteReader::Refill()
{
    m_nPos = 0;
    m_nCount = m_pFile->Read(m_pBuffer.get(), kBufferSize);
    if (m_nCount == 0)
        return -1;
    return m_pBuffer[m_nPos++];
}
