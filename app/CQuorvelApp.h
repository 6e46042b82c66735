// The application object: runs the calculator dialog and ends when it closes.
#pragma once

#include "CWinApp.h"

class CQuorvelApp : public CWinApp {
public:
    CQuorvelApp();

    static const MessageMap messageMap;
    const MessageMap* GetMessageMap() const override { return &messageMap; }

    BOOL InitInstance() override;
};

extern CQuorvelApp theApp;
