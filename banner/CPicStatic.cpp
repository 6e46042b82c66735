#include "CPicStatic.h"

#include "CPaintDC.h"
#include "PaintDib.h"
#include "_TDIB.h"

// The mouse and focus entries only pass the message on: the control is created without the
// notify style, so its mouse messages are the dialog's business.
const MessageMap CPicStatic::messageMap{&CStatic::messageMap, {
    OnMessage(WM_PAINT, &CPicStatic::OnPaint),
    OnMessage(WM_MOUSEMOVE, &CPicStatic::OnMouseMove),
    OnMessage(WM_LBUTTONDOWN, &CPicStatic::OnLButtonDown),
    OnMessage(WM_SETCURSOR, &CPicStatic::OnSetCursor),
    OnMessage(WM_SETFOCUS, &CPicStatic::OnSetFocus),
}};

CPicStatic::CPicStatic() = default;

CPicStatic::~CPicStatic()
{
    delete m_pDib;
}

void CPicStatic::OnPaint()
{
    // Without a picture the control is the template's plain static, with its text.
    if (m_pDib == nullptr) {
        CStatic::OnPaint();
        return;
    }
    CPaintDC dc(this);
    const RECT rcSource{0, 0, m_pDib->m_nWidth, m_pDib->m_nHeight};
    const RECT rcDest{0, 0, kPictureWidth, kPictureHeight};
    PaintDib(&dc, &rcDest, &rcSource, m_pDib, SRCCOPY);
}

void CPicStatic::OnMouseMove(UINT nFlags, CPoint point)
{
    CStatic::OnMouseMove(nFlags, point);
}

void CPicStatic::OnLButtonDown(UINT nFlags, CPoint point)
{
    CStatic::OnLButtonDown(nFlags, point);
}

BOOL CPicStatic::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    return CStatic::OnSetCursor(pWnd, nHitTest, message);
}

void CPicStatic::OnSetFocus(CWnd* pOldWnd)
{
    CStatic::OnSetFocus(pOldWnd);
}
