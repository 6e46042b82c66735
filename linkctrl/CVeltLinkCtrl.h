// A self-drawn hyperlink control: shows a caption and leads to a web address.
#pragma once

#include "CWnd.h"

class CVeltLinkCtrl : public CWnd {
public:
    CVeltLinkCtrl() = default;
    ~CVeltLinkCtrl() override = default;

    static const MessageMap messageMap;
    const MessageMap* GetMessageMap() const override { return &messageMap; }

    // A null text counts as the empty text.
    void SetURL(LPCTSTR url);
    void SetCaption(LPCTSTR caption);
    void SetToolTipText(LPCTSTR text);

    const CString& GetURL() const { return m_strUrl; }
    const CString& GetCaption() const { return m_strCaption; }
    const CString& GetToolTipText() const { return m_strToolTipText; }

protected:
    void OnPaint();

private:
    CString m_strUrl;
    CString m_strCaption;
    CString m_strToolTipText;
};
