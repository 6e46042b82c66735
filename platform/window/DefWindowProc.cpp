// Default window processing: what a message does when the window's own class leaves it to
// the system. A standard control's procedure (ControlProcs.h) answers its class's messages
// first; then come the messages every window shares: window text, fonts, icons, the cursor,
// the dialog code, closing, the system menu and its commands, context menus, and the painting
// of windows the layer draws. Whatever remains goes back to the toolkit's own handling.
#include "ControlProcs.h"
#include "DeviceContext.h"
#include "WindowRecord.h"

#include "CMenu.h"
#include "CWnd.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCursor>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

WPARAM CommandWParam(int id, UINT code)
{
    return static_cast<WPARAM>(static_cast<DWORD>(MAKELONG(static_cast<WORD>(id), static_cast<WORD>(code))));
}

Window* TopLevelOf(Window* window)
{
    while (window != nullptr && (window->style & WS_CHILD) != 0 && Live(window->parent) != nullptr)
        window = window->parent;
    return window;
}

std::string WindowTextOf(const Window* window)
{
    QWidget* widget = window->widget;
    if (widget == nullptr || window->selfDrawn)
        return window->text;
    switch (window->kind) {
    case WindowKind::Edit:
        return EditText(static_cast<QLineEdit*>(widget));
    case WindowKind::ComboBox:
        return ComboBoxText(static_cast<QComboBox*>(widget));
    default:
        return window->text;
    }
}

void SetWindowTextOf(Window* window, const std::string& text)
{
    window->text = text;
    QWidget* widget = window->widget;
    if (widget == nullptr)
        return;
    const QString qtext = ToQString(text);
    if (window->selfDrawn || window->kind == WindowKind::Host) {
        if (widget->isWindow())
            widget->setWindowTitle(qtext);
        widget->update();
        return;
    }
    switch (window->kind) {
    case WindowKind::Dialog:
        widget->setWindowTitle(qtext);
        break;
    case WindowKind::Edit:
        SetEditText(window, static_cast<QLineEdit*>(widget), qtext);
        break;
    case WindowKind::Button:
        SetButtonText(widget, qtext);
        break;
    case WindowKind::Static:
        SetStaticText(window, static_cast<QLabel*>(widget), qtext);
        break;
    case WindowKind::ComboBox:
        SetComboBoxText(static_cast<QComboBox*>(widget), qtext);
        break;
    default:
        break;
    }
}

UINT DialogCode(const Window* window, LPARAM lParam)
{
    if (window->selfDrawn || window->kind == WindowKind::Host) {
        // A self-drawn window handles Enter itself (a link opens on Enter); Tab and Escape stay
        // the dialog's.
        const auto* msg = reinterpret_cast<const MSG*>(lParam);
        if (msg != nullptr && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN)
            return DLGC_WANTALLKEYS;
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    }
    switch (window->kind) {
    case WindowKind::Edit:
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WindowKind::ComboBox:
        return DLGC_WANTCHARS | DLGC_WANTARROWS;
    case WindowKind::Static:
        return DLGC_STATIC;
    case WindowKind::Button: {
        const DWORD type = window->style & BS_TYPEMASK;
        if (type == BS_PUSHBUTTON)
            return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        if (type == BS_DEFPUSHBUTTON)
            return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON)
            return DLGC_BUTTON | DLGC_RADIOBUTTON;
        return DLGC_BUTTON;
    }
    default:
        return 0;
    }
}

// A self-drawn window of a standard class whose painting reaches default processing still
// shows what the control would: a static's text or icon, a button's caption.
void PaintDefault(Window* window)
{
    QPainter* painter = PainterFor(window);
    if (painter == nullptr || window->widget == nullptr)
        return;
    const int inset = ClientInset(window);
    const QRect client(QPoint(), window->widget->size() - QSize(2 * inset, 2 * inset));
    if (window->kind != WindowKind::Static && window->kind != WindowKind::Button)
        return;
    if (window->kind == WindowKind::Static && (window->style & SS_TYPEMASK) == SS_ICON) {
        if (window->staticControl.icon != nullptr)
            painter->drawPixmap(0, 0, IconPixmap(window->staticControl.icon, 32));
        return;
    }
    painter->save();
    painter->setFont(WindowFont(window));
    const bool enabled = (window->style & WS_DISABLED) == 0;
    painter->setPen(ToQColor(GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT)));
    int flags = Qt::AlignTop | Qt::TextWordWrap;
    if (window->kind == WindowKind::Button) {
        flags = Qt::AlignCenter | Qt::TextShowMnemonic;
    } else {
        const DWORD type = window->style & SS_TYPEMASK;
        flags |= type == SS_CENTER ? Qt::AlignHCenter : type == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
        if ((window->style & SS_NOPREFIX) == 0)
            flags |= Qt::TextShowMnemonic;
    }
    painter->drawText(client, flags, ToQString(window->text));
    painter->restore();
}

// Messages that belong to one class of window, answered by that class's procedure; handled is
// false for the common ones. A self-drawn window keeps its class's procedure only where it
// needs no Qt control behind it (a static's icon, a tooltip); the others' procedures work on
// their Qt control, which a self-drawn window no longer has.
LRESULT ClassProc(Window* window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    handled = false;
    if (window->kind == WindowKind::ToolTip)
        return ToolTipProc(window, message, wParam, lParam, handled);
    if (window->kind == WindowKind::Static)
        return StaticProc(window, qobject_cast<QLabel*>(window->widget.data()), message, wParam, lParam, handled);
    if (window->selfDrawn || window->widget == nullptr)
        return 0;
    if (auto* edit = qobject_cast<QLineEdit*>(window->widget.data()))
        return EditProc(window, edit, message, wParam, lParam, handled);
    if (auto* combo = qobject_cast<QComboBox*>(window->widget.data()))
        return ComboBoxProc(window, combo, message, wParam, lParam, handled);
    if (auto* button = qobject_cast<QAbstractButton*>(window->widget.data()))
        return ButtonProc(window, button, message, wParam, lParam, handled);
    return 0;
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

// A click on the program icon shown in the dialog opens the system menu, as a click on the
// icon of a Windows title bar does.
bool ClickOnIcon(Window* dialog, QPoint client)
{
    for (HWND child : dialog->children) {
        Window* c = Live(child);
        if (c == nullptr || c->widget == nullptr || c->kind != WindowKind::Static ||
            (c->style & SS_TYPEMASK) != SS_ICON || c->widget->isHidden())
            continue;
        if (c->widget->geometry().contains(client + ClientOrigin(dialog)))
            return true;
    }
    return false;
}

// Where a menu opened from the keyboard appears: under the focused control of the window, else
// at the window's top-left corner.
QPoint KeyboardMenuPosition(Window* window)
{
    Window* focus = LastFocus();
    for (Window* w = focus; w != nullptr; w = Live(w->parent)) {
        if (w == window && focus->widget != nullptr)
            return focus->widget->mapToGlobal(focus->widget->rect().bottomLeft());
    }
    return window->widget != nullptr ? window->widget->mapToGlobal(QPoint(0, 0)) : QPoint();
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
    bool handled = false;
    const LRESULT classResult = ClassProc(window, message, wParam, lParam, handled);
    if (handled)
        return classResult;
    const bool layerDrawn = window->selfDrawn || window->kind == WindowKind::Host;
    switch (message) {
    case WM_SETTEXT:
        SetWindowTextOf(window, reinterpret_cast<const char*>(lParam) != nullptr ? reinterpret_cast<const char*>(lParam) : "");
        return TRUE;
    case WM_GETTEXT:
        return CopyText(WindowTextOf(window), wParam, lParam);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(WindowTextOf(window).size());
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
        if (window->kind == WindowKind::Dialog)
            Dispatch(window, WM_COMMAND, CommandWParam(IDCANCEL, BN_CLICKED), 0);
        else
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
        // From the keyboard the position is -1, -1: the menu opens at the focused control.
        const bool fromKeyboard = static_cast<DWORD>(lParam) == 0xFFFFFFFF;
        if (window->kind == WindowKind::Dialog) {
            ShowSystemMenu(window, fromKeyboard ? KeyboardMenuPosition(window)
                                                : QPoint(static_cast<short>(LOWORD(static_cast<DWORD_PTR>(lParam))),
                                                         static_cast<short>(HIWORD(static_cast<DWORD_PTR>(lParam)))));
        } else if (fromKeyboard && window->kind == WindowKind::Edit && !window->selfDrawn && window->widget != nullptr) {
            ShowToolkitContextMenu(window->widget, window->widget->rect().center());
        } else if ((layerDrawn || fromKeyboard) && (window->style & WS_CHILD) != 0) {
            Dispatch(Live(window->parent), WM_CONTEXTMENU, wParam, lParam);
        }
        return 0;
    }
    case WM_KEYDOWN:
        if (wParam == VK_APPS || (wParam == VK_F10 && ShiftWithCurrentKey())) {
            Dispatch(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), static_cast<LPARAM>(static_cast<DWORD>(0xFFFFFFFF)));
            return 0;
        }
        RequestToolkitDefault(window);
        return 0;
    case WM_LBUTTONDOWN:
        if (window->kind == WindowKind::Dialog && window->widget != nullptr) {
            const CPoint point(lParam);
            if (ClickOnIcon(window, QPoint(point.x, point.y))) {
                ShowSystemMenu(window, QCursor::pos());
                return 0;
            }
        }
        RequestToolkitDefault(window);
        return 0;
    case WM_PAINT:
        if (layerDrawn)
            PaintDefault(window);
        else
            RequestToolkitDefault(window);
        return 0;
    case WM_ERASEBKGND:
        if (layerDrawn) {
            if (QPainter* painter = PainterFor(window)) {
                const int inset = ClientInset(window);
                painter->fillRect(QRect(QPoint(), window->widget->size() - QSize(2 * inset, 2 * inset)),
                                  ToQColor(GetSysColor(COLOR_BTNFACE)));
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
