// The root of every class that receives messages, and the message map: a static table of
// entries per class, chained to the table of its base class. A class declares
//
//     static const MessageMap messageMap;
//     const MessageMap* GetMessageMap() const override { return &messageMap; }
//
// and defines the table in its source file:
//
//     const MessageMap CQuorvelDlg::messageMap{&CDialog::messageMap, {
//         OnMessage(WM_TIMER, &CQuorvelDlg::OnTimer),
//         OnCommand(EN_CHANGE, 1003, &CQuorvelDlg::OnChangeNet),
//         OnNotify(NM_DBLCLK, 1000, &CQuorvelDlg::OnDblClkLink),
//     }};
//
// The handler's signature picks how wParam and lParam are unpacked (the usual crackers):
//   void ()                        WM_PAINT, WM_DESTROY, WM_CLOSE, WM_MOUSELEAVE, …
//   void (UINT nFlags, CPoint)     mouse messages incl. WM_MOUSEHOVER (client coordinates)
//   void (UINT_PTR nIDEvent)       WM_TIMER
//   BOOL (CWnd*, UINT nHitTest, UINT message)  WM_SETCURSOR
//   BOOL (CDC*)                    WM_ERASEBKGND, WM_ICONERASEBKGND
//   void (UINT nID, LPARAM)        WM_SYSCOMMAND
//   HCURSOR ()                     WM_QUERYDRAGICON
//   void (BOOL)                    WM_ENABLE
//   void (UINT nChar, UINT nRepCnt, UINT nFlags)  WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_SYS…
//   void (CWnd*)                   WM_SETFOCUS, WM_KILLFOCUS (the other window), WM_CAPTURECHANGED
//   UINT ()                        WM_GETDLGCODE
//   void (UINT nType, int cx, int cy)  WM_SIZE
//   void (CWnd*, CPoint)           WM_CONTEXTMENU (screen coordinates)
//   LRESULT (WPARAM, LPARAM)       any message, unpacked by the handler
// Handlers of void type answer 0; an OnMessage entry takes every WM_COMMAND or WM_NOTIFY.
// OnCommand entries match (notification code, control id);
// OnNotify entries match (NMHDR code, control id) and take void (NMHDR*, LRESULT* pResult).
#pragma once

#include "CDC.h"
#include "CPoint.h"
#include "WinUser.h"

#include <functional>
#include <vector>

class CCmdTarget;
class CWnd;

struct MessageMapEntry {
    UINT message;
    UINT code; // WM_COMMAND and WM_NOTIFY: the notification code
    UINT id;   // WM_COMMAND and WM_NOTIFY: the control or command id (low 16 bits)
    std::function<LRESULT(CCmdTarget& target, WPARAM wParam, LPARAM lParam)> call;
    // Made by OnMessage: takes the message whatever its code and id (a catch-all WM_COMMAND or
    // WM_NOTIFY handler).
    bool anyCodeAndId = false;
};

struct MessageMap {
    const MessageMap* base;
    std::vector<MessageMapEntry> entries;

    // The first entry for the message in this map or, failing that, in its bases.
    const MessageMapEntry* Find(UINT message, WPARAM wParam, LPARAM lParam) const;
};

class CCmdTarget {
public:
    CCmdTarget() = default;
    virtual ~CCmdTarget();
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;

    static const MessageMap messageMap;
    virtual const MessageMap* GetMessageMap() const { return &messageMap; }

    // Runs the map entry for a WM_COMMAND (code, id); FALSE when the map has none.
    virtual BOOL OnCmdMsg(UINT id, int code);
};

// The window a message names by handle, for the crackers.
CWnd* MessageMapWindow(HWND hWnd);

namespace platform::detail {
template <class T>
T& Target(CCmdTarget& target)
{
    return static_cast<T&>(target);
}
inline CPoint PointOf(LPARAM lParam) { return CPoint(lParam); }
UINT_PTR CommandId(int id);
} // namespace platform::detail

template <class T>
MessageMapEntry OnMessage(UINT message, void (T::*handler)())
{
    return {message, 0, 0, [handler](CCmdTarget& t, WPARAM, LPARAM) -> LRESULT {
                (platform::detail::Target<T>(t).*handler)();
                return 0;
            }, true};
}

template <class T>
MessageMapEntry OnMessage(UINT message, void (T::*handler)(UINT, CPoint))
{
    return {message, 0, 0, [handler](CCmdTarget& t, WPARAM w, LPARAM l) -> LRESULT {
                (platform::detail::Target<T>(t).*handler)(static_cast<UINT>(w), platform::detail::PointOf(l));
                return 0;
            }, true};
}

template <class T>
MessageMapEntry OnMessage(UINT message, void (T::*handler)(UINT_PTR))
{
    return {message, 0, 0, [handler](CCmdTarget& t, WPARAM w, LPARAM) -> LRESULT {
                (platform::detail::Target<T>(t).*handler)(static_cast<UINT_PTR>(w));
                return 0;
            }, true};
}

template <class T>
MessageMapEntry OnMessage(UINT message, BOOL (T::*handler)(CWnd*, UINT, UINT))
{
    return {message, 0, 0, [handler](CCmdTarget& t, WPARAM w, LPARAM l) -> LRESULT {
                return (platform::detail::Target<T>(t).*handler)(MessageMapWindow(reinterpret_cast<HWND>(w)),
                                                                 LOWORD(static_cast<DWORD_PTR>(l)),
                                                                 HIWORD(static_cast<DWORD_PTR>(l)));
            }, true};
}

template <class T>
MessageMapEntry OnMessage(UINT message, BOOL (T::*handler)(CDC*))
{
    return {message, 0, 0, [handler](CCmdTarget& t, WPARAM w, LPARAM) -> LRESULT {
                CDC dc;
                dc.Attach(reinterpret_cast<HDC>(w));
                const BOOL result = (platform::detail::Target<T>(t).*handler)(&dc);
                dc.Detach();
                return result;
            }, true};
}

template <class T>
MessageMapEntry OnMessage(UINT message, void (T::*handler)(UINT, LPARAM))
{
    return {message, 0, 0, [handler](CCmdTarget& t, WPARAM w, LPARAM l) -> LRESULT {
                (platform::detail::Target<T>(t).*handler)(static_cast<UINT>(w), l);
                return 0;
            }, true};
}

template <class T>
MessageMapEntry OnMessage(UINT message, HCURSOR (T::*handler)())
{
    return {message, 0, 0, [handler](CCmdTarget& t, WPARAM, LPARAM) -> LRESULT {
                return reinterpret_cast<LRESULT>((platform::detail::Target<T>(t).*handler)());
            }, true};
}

template <class T>
MessageMapEntry OnMessage(UINT message, void (T::*handler)(BOOL))
{
    return {message, 0, 0, [handler](CCmdTarget& t, WPARAM w, LPARAM) -> LRESULT {
                (platform::detail::Target<T>(t).*handler)(static_cast<BOOL>(w));
                return 0;
            }, true};
}

template <class T>
MessageMapEntry OnMessage(UINT message, void (T::*handler)(UINT, UINT, UINT))
{
    return {message, 0, 0, [handler](CCmdTarget& t, WPARAM w, LPARAM l) -> LRESULT {
                (platform::detail::Target<T>(t).*handler)(static_cast<UINT>(w), LOWORD(static_cast<DWORD_PTR>(l)),
                                                          HIWORD(static_cast<DWORD_PTR>(l)));
                return 0;
            }, true};
}

// WM_SETFOCUS and WM_KILLFOCUS carry the other window in wParam, WM_CAPTURECHANGED in lParam.
template <class T>
MessageMapEntry OnMessage(UINT message, void (T::*handler)(CWnd*))
{
    return {message, 0, 0, [handler, message](CCmdTarget& t, WPARAM w, LPARAM l) -> LRESULT {
                const auto other = message == WM_CAPTURECHANGED ? static_cast<UINT_PTR>(l) : w;
                (platform::detail::Target<T>(t).*handler)(MessageMapWindow(reinterpret_cast<HWND>(other)));
                return 0;
            }, true};
}

template <class T>
MessageMapEntry OnMessage(UINT message, UINT (T::*handler)())
{
    return {message, 0, 0, [handler](CCmdTarget& t, WPARAM, LPARAM) -> LRESULT {
                return (platform::detail::Target<T>(t).*handler)();
            }, true};
}

template <class T>
MessageMapEntry OnMessage(UINT message, void (T::*handler)(UINT, int, int))
{
    return {message, 0, 0, [handler](CCmdTarget& t, WPARAM w, LPARAM l) -> LRESULT {
                (platform::detail::Target<T>(t).*handler)(static_cast<UINT>(w), LOWORD(static_cast<DWORD_PTR>(l)),
                                                          HIWORD(static_cast<DWORD_PTR>(l)));
                return 0;
            }, true};
}

template <class T>
MessageMapEntry OnMessage(UINT message, void (T::*handler)(CWnd*, CPoint))
{
    return {message, 0, 0, [handler](CCmdTarget& t, WPARAM w, LPARAM l) -> LRESULT {
                (platform::detail::Target<T>(t).*handler)(MessageMapWindow(reinterpret_cast<HWND>(w)),
                                                          platform::detail::PointOf(l));
                return 0;
            }, true};
}

template <class T>
MessageMapEntry OnMessage(UINT message, LRESULT (T::*handler)(WPARAM, LPARAM))
{
    return {message, 0, 0, [handler](CCmdTarget& t, WPARAM w, LPARAM l) -> LRESULT {
                return (platform::detail::Target<T>(t).*handler)(w, l);
            }, true};
}

// A control notification (WM_COMMAND with the code in the high word of wParam and the id in
// the low word), or a menu command (code 0).
template <class T>
MessageMapEntry OnCommand(UINT code, int id, void (T::*handler)())
{
    return {WM_COMMAND, code, static_cast<UINT>(platform::detail::CommandId(id)),
            [handler](CCmdTarget& t, WPARAM, LPARAM) -> LRESULT {
                (platform::detail::Target<T>(t).*handler)();
                return 0;
            }};
}

template <class T>
MessageMapEntry OnCommand(int id, void (T::*handler)())
{
    return OnCommand(0, id, handler);
}

template <class T>
MessageMapEntry OnNotify(UINT code, int id, void (T::*handler)(NMHDR*, LRESULT*))
{
    return {WM_NOTIFY, code, static_cast<UINT>(platform::detail::CommandId(id)),
            [handler](CCmdTarget& t, WPARAM, LPARAM l) -> LRESULT {
                LRESULT result = 0;
                (platform::detail::Target<T>(t).*handler)(reinterpret_cast<NMHDR*>(l), &result);
                return result;
            }};
}
