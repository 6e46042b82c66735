// Default window processing: what a message does when the window's class leaves it to the
// system. A class's procedure (WindowClasses.h) answers its own messages and hands the others
// here: the messages every window shares: window text, fonts, icons, the cursor, the dialog code,
// closing, the system menu and its commands, context menus, and the painting of windows the
// layer draws. Whatever remains goes back to the toolkit's own handling.
#include "DeviceContext.h"
#include "GdiRecords.h"
#include "TextConversion.h"
#include "WindowRecord.h"

#include "CMenu.h"
#include "CWnd.h"
#include "Icons.h"

#include <QCursor>
#include <QIcon>
#include <QPainter>

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

Window* TopLevelOf(Window* window)
{
    while (window != nullptr && (window->style & WS_CHILD) != 0 && Live(window->parent) != nullptr)
        window = window->parent;
    return window;
}

// The dialog code of the windows the layer draws: Enter is theirs (a link opens on Enter); Tab
// and Escape stay the dialog's.
UINT DialogCode(const Window* window, LPARAM lParam)
{
    if (!window->selfDrawn && window->kind != WindowKind::Host)
        return 0;
    const auto* msg = reinterpret_cast<const MSG*>(lParam);
    if (msg != nullptr && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN)
        return DLGC_WANTALLKEYS;
    return DLGC_WANTARROWS | DLGC_WANTCHARS;
}

void UpdateWindowIcon(Window* window)
{
    if (window->widget == nullptr || !window->widget->isWindow())
        return;
    QIcon icon;
    if (window->bigIcon != nullptr)
        icon.addPixmap(IconPixmap(window->bigIcon, 32));
    if (window->smallIcon != nullptr)
        icon.addPixmap(IconPixmap(window->smallIcon, 16));
    // The larger sizes let a scaled screen (and a task switcher) show the icon sharp.
    if (Icon* record = LookUpIcon(window->bigIcon); record != nullptr)
        for (const QPixmap& pixmap : record->larger.Pixmaps())
            icon.addPixmap(pixmap);
    window->widget->setWindowIcon(icon);
}

LRESULT SysCommand(Window* window, WPARAM wParam, LPARAM lParam)
{
    Window* top = TopLevelOf(window);
    QWidget* widget = top != nullptr ? top->widget.data() : nullptr;
    switch (wParam & 0xFFF0) {
    case SC_CLOSE:
        Dispatch(top, WM_CLOSE, 0, 0);
        break;
    case SC_MINIMIZE:
        if (widget != nullptr && (top->style & WS_MINIMIZEBOX) != 0)
            widget->showMinimized();
        break;
    case SC_MAXIMIZE:
        if (widget != nullptr && (top->style & WS_MAXIMIZEBOX) != 0)
            widget->showMaximized();
        break;
    case SC_RESTORE:
        if (widget != nullptr)
            widget->showNormal();
        break;
    case SC_KEYMENU:
    case SC_MOUSEMENU:
        if (widget != nullptr) {
            const QPoint at = (wParam & 0xFFF0) == SC_MOUSEMENU
                                  ? QPoint(static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lParam))),
                                           static_cast<short>(HIWORD(static_cast<DWORD_PTR>(lParam))))
                                  : widget->mapToGlobal(QPoint(0, 0));
            ShowSystemMenu(top, at);
        }
        break;
    default:
        break;
    }
    return 0;
}

// The shared system cursor that shows a window's class cursor.
HCURSOR ClassCursorHandle(const Window* window)
{
    const Qt::CursorShape shape = window->classCursor.value_or(Qt::ArrowCursor);
    for (LPCTSTR id : {IDC_ARROW, IDC_IBEAM, IDC_WAIT, IDC_CROSS, IDC_SIZEALL, IDC_NO, IDC_HAND}) {
        HCURSOR cursor = LoadCursor(nullptr, id);
        if (const Icon* icon = LookUpIcon(cursor); icon != nullptr && icon->cursor == shape)
            return cursor;
    }
    return LoadCursor(nullptr, IDC_ARROW);
}

LRESULT SetCursorDefault(Window* window, WPARAM wParam, LPARAM lParam)
{
    // A probe asks the window alone what it shows over itself.
    if ((window->style & WS_CHILD) != 0 && !ProbingCursor()) {
        if (Window* parent = Live(window->parent)) {
            if (Dispatch(parent, WM_SETCURSOR, wParam, lParam) != 0)
                return TRUE;
        }
    }
    if (reinterpret_cast<HWND>(wParam) != window || window->widget == nullptr)
        return FALSE;
    // Through SetCursor, as the system's default does, so that GetCursor reports the class
    // cursor and a program's own cursor (a hand over a picture) is really gone again.
    SetCursorWindow(window);
    ::SetCursor(ClassCursorHandle(window));
    return TRUE;
}

} // namespace

void PaintWindowText(Window* window, int flags)
{
    QPainter* painter = PainterFor(window);
    if (painter == nullptr || window->widget == nullptr)
        return;
    const QRect client(QPoint(), ClientSize(window));
    painter->save();
    painter->setFont(WindowFont(window));
    const bool enabled = (window->style & WS_DISABLED) == 0;
    painter->setPen(ToQColor(GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT)));
    painter->drawText(client, flags, ToQString(window->text));
    painter->restore();
}

LRESULT CopyText(const std::string& text, WPARAM bufferMax, LPARAM buffer)
{
    auto* out = reinterpret_cast<char*>(buffer);
    if (out == nullptr || bufferMax == 0)
        return 0;
    const std::size_t count = std::min<std::size_t>(text.size(), bufferMax - 1);
    std::memcpy(out, text.data(), count);
    out[count] = '\0';
    return static_cast<LRESULT>(count);
}

LRESULT DefaultProcessing(Window* window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (Live(window) == nullptr)
        return 0;
    const bool layerDrawn = window->selfDrawn || window->kind == WindowKind::Host;
    switch (message) {
    case WM_SETTEXT:
        // The text of a window the layer draws: the caption of a top-level one, and what its
        // painting shows.
        window->text = SetTextParam(lParam);
        if (QWidget* widget = window->widget) {
            if (widget->isWindow())
                widget->setWindowTitle(ToQString(window->text));
            widget->update();
        }
        return TRUE;
    case WM_GETTEXT:
        return CopyText(window->text, wParam, lParam);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(window->text.size());
    case WM_SETFONT:
        window->font = IsLiveFont(reinterpret_cast<HFONT>(wParam)) ? reinterpret_cast<HFONT>(wParam) : nullptr;
        if (window->widget != nullptr) {
            window->widget->setFont(WindowFont(window));
            if (LOWORD(static_cast<DWORD_PTR>(lParam)) != 0)
                window->widget->update();
        }
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(IsLiveFont(window->font) ? window->font : nullptr);
    case WM_SETICON: {
        HICON& slot = wParam == ICON_BIG ? window->bigIcon : window->smallIcon;
        HICON old = slot;
        slot = reinterpret_cast<HICON>(lParam);
        UpdateWindowIcon(window);
        return reinterpret_cast<LRESULT>(old);
    }
    case WM_GETICON:
        return reinterpret_cast<LRESULT>(wParam == ICON_BIG ? window->bigIcon : window->smallIcon);
    case WM_QUERYDRAGICON:
        return reinterpret_cast<LRESULT>(window->bigIcon);
    case WM_SETCURSOR:
        return SetCursorDefault(window, wParam, lParam);
    case WM_GETDLGCODE:
        return DialogCode(window, lParam);
    case WM_CLOSE:
        DestroyWindowRecord(window);
        return 0;
    case WM_SYSCOMMAND:
        return SysCommand(window, wParam, lParam);
    case WM_SYSKEYDOWN:
        if (wParam == VK_SPACE) {
            Dispatch(TopLevelOf(window), WM_SYSCOMMAND, SC_KEYMENU, ' ');
            return 0;
        }
        if (wParam == VK_F1 + 3) {
            Dispatch(TopLevelOf(window), WM_SYSCOMMAND, SC_CLOSE, 0);
            return 0;
        }
        RequestToolkitDefault(window);
        return 0;
    case WM_RBUTTONUP: {
        RequestToolkitDefault(window);
        const QPoint global = QCursor::pos();
        Dispatch(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window),
                 MAKELPARAM(static_cast<WORD>(static_cast<short>(global.x())), static_cast<WORD>(static_cast<short>(global.y()))));
        return 0;
    }
    case WM_CONTEXTMENU: {
        // From the keyboard the position is -1, -1: the window's parent opens its menu.
        const bool fromKeyboard = static_cast<DWORD>(lParam) == 0xFFFFFFFF;
        if ((layerDrawn || fromKeyboard) && (window->style & WS_CHILD) != 0)
            Dispatch(Live(window->parent), WM_CONTEXTMENU, wParam, lParam);
        return 0;
    }
    case WM_KEYDOWN:
        if (wParam == VK_APPS || (wParam == VK_F10 && ShiftWithCurrentKey())) {
            Dispatch(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), static_cast<LPARAM>(static_cast<DWORD>(0xFFFFFFFF)));
            return 0;
        }
        RequestToolkitDefault(window);
        return 0;
    case WM_PAINT:
        // A window the layer draws shows nothing of its own; a standard control's class paints
        // what it would show itself.
        if (!layerDrawn)
            RequestToolkitDefault(window);
        return 0;
    case WM_ERASEBKGND:
        if (layerDrawn) {
            if (QPainter* painter = PainterFor(window)) {
                painter->fillRect(QRect(QPoint(), ClientSize(window)), ToQColor(GetSysColor(COLOR_BTNFACE)));
            }
        }
        return TRUE;
    case WM_INITDIALOG:
        return TRUE;
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_TIMER:
    case WM_DESTROY:
    case WM_ENABLE:
    case WM_CAPTURECHANGED:
    case WM_MOUSELEAVE:
    case WM_MOUSEHOVER:
    case WM_ICONERASEBKGND:
        return 0;
    default:
        RequestToolkitDefault(window);
        return 0;
    }
}

} // namespace platform
