// The picture object the program uses: adopts a packed DIB block (from LoadJpegAsDib), and
// reads and writes BMP files.
#pragma once

#include "TBitmap_Base.h"

class _TDIB : public TBitmap_Base {
public:
    // Adopts the block (which may be none): from now on the object owns it.
    explicit _TDIB(HGLOBAL dib = nullptr);
    ~_TDIB() override;

    int ReadHeader(CFile* file, LPCSTR options) override;
    int ReadPalette(CFile* file, RGBQUAD* palette) override;
    int ReadBits(CFile* file, BYTE* bits) override;
    int WriteBmp(CFile* file, HGLOBAL dib) override;

private:
    // The stages of ReadHeader, in file order; each returns a result code and sets the members
    // it reads.
    int FindFileHeader(CFile* file, LPCSTR options);
    int ReadFileHeader(CFile* file, DWORD* headerSize);
    int ReadCoreHeader(CFile* file);
    int ReadInfoHeader(CFile* file, DWORD headerSize);

    int ReadRle8(CFile* file, BYTE* bits);
    int ReadRle4(CFile* file, BYTE* bits);
    void FlipRows(BYTE* bits) const;
};
