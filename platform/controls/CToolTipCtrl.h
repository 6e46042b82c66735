// A tooltip control: tools are rectangles of windows with a text each. The owner relays its
// mouse messages (RelayEvent, TTM_RELAYEVENT); when the relayed position rests in a tool's
// rectangle for the initial delay the tip shows, and leaving the tool or a click hides it.
#pragma once

#include "CWnd.h"

class CToolTipCtrl : public CWnd {
public:
    CToolTipCtrl();
    ~CToolTipCtrl() override;

    static const MessageMap messageMap;
    const MessageMap* GetMessageMap() const override { return &messageMap; }

    BOOL Create(CWnd* parent, DWORD style = 0);
    // Without a rectangle the tool is the window's whole client area.
    BOOL AddTool(CWnd* wnd, LPCTSTR text, LPCRECT toolRect = nullptr, UINT_PTR toolId = 0);
    void DelTool(CWnd* wnd, UINT_PTR toolId = 0);
    void UpdateTipText(LPCTSTR text, CWnd* wnd, UINT_PTR toolId = 0);
    void GetText(CString& text, CWnd* wnd, UINT_PTR toolId = 0) const;
    void SetToolRect(CWnd* wnd, UINT_PTR toolId, LPCRECT rect);
    int GetToolCount() const;
    void Activate(BOOL activate);
    void RelayEvent(LPMSG msg);
    // All three delays from one (initial = delay, auto-pop = 10 × delay, reshow = delay / 5).
    void SetDelayTime(UINT delay);
    void SetDelayTime(DWORD duration, int time);
    int GetDelayTime(DWORD duration) const;
    void Pop();
    BOOL DestroyWindow() override;

    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    // The class's own Create is its public one; the general window form stays declared (not
    // hidden by accident) but is reached through CWnd only.
    using CWnd::Create;
};
