/*
 * Keeps one handle and works on the DeviceContext behind it. A pixel can be read only where that
 * context has an image; otherwise the answer is CLR_INVALID. CImageDC builds such a context
 * itself, the image first and then a painter on it, and deletes it when destroyed.
 */
#include "CDC.h"

#include "DeviceContext.h"

CDC::~CDC() = default;

BOOL CDC::Attach(HDC hdc)
{
    if (hdc == nullptr)
        return FALSE;
    m_hDC = hdc;
    return TRUE;
}

HDC CDC::Detach()
{
    HDC hdc = m_hDC;
    m_hDC = nullptr;
    return hdc;
}

COLORREF CDC::GetPixel(int x, int y) const
{
    if (m_hDC == nullptr || m_hDC->image == nullptr || !m_hDC->image->valid(x, y))
        return CLR_INVALID;
    return platform::ToColorRef(m_hDC->image->pixelColor(x, y));
}

int CDC::SetStretchBltMode(int mode)
{
    if (m_hDC == nullptr || mode < BLACKONWHITE || mode > HALFTONE)
        return 0;
    const int old = m_hDC->stretchMode;
    m_hDC->stretchMode = mode;
    return old;
}

int CDC::GetStretchBltMode() const
{
    return m_hDC != nullptr ? m_hDC->stretchMode : 0;
}

CImageDC::CImageDC(int width, int height) : m_nWidth(width > 0 ? width : 1), m_nHeight(height > 0 ? height : 1)
{
    m_hDC = new platform::DeviceContext;
    m_hDC->image = std::make_unique<QImage>(m_nWidth, m_nHeight, QImage::Format_RGB32);
    m_hDC->image->fill(Qt::white);
    m_hDC->ownPainter = std::make_unique<QPainter>(m_hDC->image.get());
    m_hDC->painter = m_hDC->ownPainter.get();
}

CImageDC::~CImageDC()
{
    if (m_hDC != nullptr) {
        // The painter has to end before the image it paints on is destroyed with the context.
        m_hDC->ownPainter.reset();
        delete m_hDC;
        m_hDC = nullptr;
    }
}
