#include "CVeltLinkCtrl.h"

#include "CFont.h"
#include "CPaintDC.h"

const MessageMap CVeltLinkCtrl::messageMap{&CWnd::messageMap, {
    OnMessage(WM_PAINT, &CVeltLinkCtrl::OnPaint),
}};

void CVeltLinkCtrl::SetURL(LPCTSTR url)
{
    m_strUrl = url;
    if (m_hWnd != nullptr)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CVeltLinkCtrl::SetCaption(LPCTSTR caption)
{
    m_strCaption = caption;
    if (m_hWnd != nullptr)
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void CVeltLinkCtrl::SetToolTipText(LPCTSTR text)
{
    m_strToolTipText = text;
}

void CVeltLinkCtrl::OnPaint()
{
    CPaintDC dc(this);
    CRect rcClient;
    GetClientRect(&rcClient);
    dc.FillSolidRect(&rcClient, GetSysColor(COLOR_BTNFACE));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(COLOR_HIGHLIGHT));
    CFont* pOldFont = dc.SelectObject(GetFont());
    dc.DrawText(m_strCaption, &rcClient, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc.SelectObject(pOldFont);
}
