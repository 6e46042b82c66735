// The banner picture area of the main dialog: a static control that paints the current banner
// picture and nothing else. The dialog does the hit testing, the cursor and the click.
#pragma once

#include "CStatic.h"
#include "CString.h"

class _TDIB;

class CPicStatic : public CStatic {
public:
    CPicStatic();
    ~CPicStatic() override;

    static const MessageMap messageMap;
    const MessageMap* GetMessageMap() const override { return &messageMap; }

    // What a click on the area opens; its owner gives the first one.
    CString m_strUrl;
    // The picture shown, owned by the control; none until a picture could be loaded.
    _TDIB* m_pDib = nullptr;

    // The client rectangle, from the control's client origin, into which the picture is
    // stretched: what the sunken client edge leaves of the control, which the dialog sizes to
    // this area and its edge.
    static constexpr int kPictureWidth = 79;
    static constexpr int kPictureHeight = 550;

protected:
    void OnPaint();
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnLButtonDown(UINT nFlags, CPoint point);
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
    void OnSetFocus(CWnd* pOldWnd);
};
