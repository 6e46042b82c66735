// A device context: the surface a window or an off-screen picture is painted through.
#pragma once

#include "WinTypes.h"

class CDC {
public:
    CDC() = default;
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }
    BOOL Attach(HDC hdc);
    HDC Detach();

    // The colour at a point of an off-screen context; CLR_INVALID elsewhere or outside it.
    COLORREF GetPixel(int x, int y) const;
    int SetStretchBltMode(int mode);
    int GetStretchBltMode() const;

    HDC m_hDC = nullptr;
};

constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// Paints into an off-screen picture of the given size, white at first. Works without any
// window, so painting code can be tested headless.
class CImageDC : public CDC {
public:
    CImageDC(int width, int height);
    ~CImageDC() override;
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }

private:
    int m_nWidth;
    int m_nHeight;
};
