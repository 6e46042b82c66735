// The banner picture area of the main dialog: a static control that shows the current banner.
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

    // What a click on the area opens.
    CString m_strUrl;
    // The picture shown, owned by the control; none until a banner is loaded.
    _TDIB* m_pDib = nullptr;
};
