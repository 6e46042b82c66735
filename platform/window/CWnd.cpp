#include "CWnd.h"

#include "CFont.h"
#include "CMenu.h"
#include "CWinThread.h"
#include "WindowClasses.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstring>

using platform::Live;
using platform::Window;
using platform::WindowKind;

const MessageMap CWnd::messageMap{&CCmdTarget::messageMap, {}};

namespace {

// A class paints itself when its message map (or a base's) handles WM_PAINT.
bool PaintsItself(const CWnd& wnd) { return wnd.GetMessageMap()->Find(WM_PAINT, 0, 0) != nullptr; }

// A standard control (edit, button, static, combo box) is a real Qt control, which draws
// itself; WM_PAINT goes only to the windows the layer draws. When the class attached to a
// control paints itself, the Qt control is therefore replaced by a blank widget in the same
// place, so that the class's painting is what the window shows and no standard control's
// frame, text or focus mark is drawn underneath it. The window keeps its class, so default
// processing still answers as the control would (its text, its dialog code). A dialog and a
// self-drawn window have a blank widget already.
void UseBlankWidgetIfClassPaintsItself(CWnd& wnd, Window* window)
{
    if (window->kind != WindowKind::Host && window->kind != WindowKind::Dialog && PaintsItself(wnd))
        platform::MakeSelfDrawn(window);
}

QWidget* WidgetOf(HWND hWnd)
{
    Window* window = Live(hWnd);
    return window != nullptr ? window->widget.data() : nullptr;
}

QRect ClientRectOf(const Window* window)
{
    if (window == nullptr || window->widget == nullptr)
        return {};
    return QRect(QPoint(), platform::ClientSize(window));
}

// The toolkit disables a widget's child windows with it, but a disabled window's owned windows
// (a modal dialog it runs, a message box) take input on their own: each keeps its own state.
void KeepOwnedWindowsEnabled(QWidget* widget)
{
    for (QObject* child : widget->children()) {
        auto* owned = qobject_cast<QWidget*>(child);
        if (owned == nullptr || !owned->isWindow())
            continue;
        const Window* record = platform::FromWidget(owned);
        owned->setEnabled(record == nullptr || (record->style & WS_DISABLED) == 0);
    }
}

QWidget* RecentTopLevel()
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    const auto tops = QApplication::topLevelWidgets();
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        if ((*it)->isVisible() && platform::FromWidget(*it) != nullptr && (*it)->windowType() != Qt::ToolTip)
            return *it;
    }
    return nullptr;
}

} // namespace

CWnd::CWnd() = default;

CWnd::~CWnd()
{
    if (Window* window = Live(m_hWnd)) {
        // The object is half gone: the window dies without dispatching to it.
        if (window->object == this)
            window->object = nullptr;
        platform::DestroyWindowRecord(window);
    }
    m_hWnd = nullptr;
}

CWnd* CWnd::FromHandle(HWND hWnd)
{
    Window* window = Live(hWnd);
    if (window == nullptr)
        return nullptr;
    if (window->object != nullptr)
        return window->object;
    if (window->temporary == nullptr) {
        window->temporary = std::make_unique<CWnd>();
        window->temporary->m_hWnd = window;
    }
    return window->temporary.get();
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    Window* window = Live(hWnd);
    return window != nullptr ? window->object : nullptr;
}

BOOL CWnd::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  void* /*context*/)
{
    return CreateEx(0, className, windowName, style, rect, parent, id);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                    UINT id, void* /*param*/)
{
    if (Live(m_hWnd) != nullptr)
        return FALSE;
    const QRect qrect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    HWND hWnd = platform::CreateWindowRecord(platform::KindFromClassName(className), windowName, style, exStyle, qrect,
                                             parent != nullptr ? parent->m_hWnd : nullptr, static_cast<int>(id));
    if (hWnd == nullptr)
        return FALSE;
    hWnd->object = this;
    m_hWnd = hWnd;
    UseBlankWidgetIfClassPaintsItself(*this, hWnd);
    if (SendMessage(WM_CREATE, 0, 0) == -1) {
        DestroyWindow();
        return FALSE;
    }
    return Live(hWnd) != nullptr;
}

BOOL CWnd::DestroyWindow()
{
    Window* window = Live(m_hWnd);
    if (window == nullptr)
        return FALSE;
    platform::DestroyWindowRecord(window);
    return TRUE;
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    Window* window = Live(hWnd);
    if (window == nullptr || Live(m_hWnd) != nullptr || window->object != nullptr)
        return FALSE;
    window->object = this;
    m_hWnd = window;
    UseBlankWidgetIfClassPaintsItself(*this, window);
    PreSubclassWindow();
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    CWnd* item = parent != nullptr ? parent->GetDlgItem(static_cast<int>(id)) : nullptr;
    return item != nullptr && SubclassWindow(item->m_hWnd);
}

HWND CWnd::UnsubclassWindow()
{
    Window* window = Live(m_hWnd);
    if (window != nullptr && window->object == this)
        window->object = nullptr;
    m_hWnd = nullptr;
    return window;
}

void CWnd::PreSubclassWindow() {}

BOOL CWnd::PreTranslateMessage(MSG* /*pMsg*/) { return FALSE; }

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (const MessageMapEntry* entry = GetMessageMap()->Find(message, wParam, lParam))
        return entry->call(*this, wParam, lParam);
    // Commands nobody in the window handles go on to the application (ID_HELP and the like).
    if (message == WM_COMMAND && (GetStyle() & WS_CHILD) == 0) {
        if (CWinThread* thread = AfxGetThread(); thread != nullptr && thread->OnCmdMsg(LOWORD(wParam), HIWORD(wParam)))
            return 0;
    }
    return DefWindowProc(message, wParam, lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return platform::CallClassProcedure(Live(m_hWnd), message, wParam, lParam);
}

LRESULT CWnd::Default()
{
    const MSG msg = platform::CurrentMessage();
    if (msg.hwnd != m_hWnd || Live(m_hWnd) == nullptr)
        return 0;
    return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

void CWnd::PostNcDestroy() {}

const MSG* CWnd::GetCurrentMessage()
{
    static MSG current;
    current = platform::CurrentMessage();
    return &current;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return platform::Dispatch(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return platform::PostMessage(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* item = GetDlgItem(id);
    return item != nullptr ? item->SendMessage(message, wParam, lParam) : 0;
}

void CWnd::SetWindowText(LPCTSTR text) { SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text != nullptr ? text : "")); }

int CWnd::GetWindowText(LPTSTR buffer, int bufferMax) const
{
    if (buffer == nullptr || bufferMax <= 0)
        return 0;
    return static_cast<int>(platform::Dispatch(m_hWnd, WM_GETTEXT, static_cast<WPARAM>(bufferMax), reinterpret_cast<LPARAM>(buffer)));
}

void CWnd::GetWindowText(CString& text) const
{
    const int length = GetWindowTextLength();
    std::string buffer(static_cast<std::size_t>(length) + 1, '\0');
    const int copied = static_cast<int>(
        platform::Dispatch(m_hWnd, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data())));
    buffer.resize(static_cast<std::size_t>(std::max(copied, 0)));
    text = CString(std::move(buffer));
}

int CWnd::GetWindowTextLength() const
{
    return static_cast<int>(platform::Dispatch(m_hWnd, WM_GETTEXTLENGTH, 0, 0));
}

void CWnd::SetDlgItemText(int id, LPCTSTR text)
{
    if (CWnd* item = GetDlgItem(id))
        item->SetWindowText(text);
}

int CWnd::GetDlgItemText(int id, CString& text) const
{
    CWnd* item = GetDlgItem(id);
    if (item == nullptr) {
        text.Empty();
        return 0;
    }
    item->GetWindowText(text);
    return text.GetLength();
}

void CWnd::SetFont(CFont* font, BOOL redraw)
{
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font != nullptr ? font->m_hObject : nullptr), redraw);
}

CFont* CWnd::GetFont() const
{
    return CFont::FromHandle(reinterpret_cast<HFONT>(platform::Dispatch(m_hWnd, WM_GETFONT, 0, 0)));
}

void CWnd::GetClientRect(LPRECT rect) const
{
    if (rect == nullptr)
        return;
    const QRect r = ClientRectOf(Live(m_hWnd));
    *rect = RECT{0, 0, r.width(), r.height()};
}

void CWnd::GetWindowRect(LPRECT rect) const
{
    if (rect == nullptr)
        return;
    QWidget* widget = WidgetOf(m_hWnd);
    if (widget == nullptr) {
        *rect = RECT{0, 0, 0, 0};
        return;
    }
    const QPoint topLeft = widget->mapToGlobal(QPoint(0, 0));
    *rect = RECT{topLeft.x(), topLeft.y(), topLeft.x() + widget->width(), topLeft.y() + widget->height()};
}

void CWnd::ScreenToClient(LPPOINT point) const
{
    Window* window = Live(m_hWnd);
    if (point == nullptr || window == nullptr || window->widget == nullptr)
        return;
    const QPoint p = window->widget->mapFromGlobal(QPoint(point->x, point->y)) - platform::ClientOrigin(window);
    *point = POINT{p.x(), p.y()};
}

void CWnd::ScreenToClient(LPRECT rect) const
{
    if (rect == nullptr)
        return;
    ScreenToClient(reinterpret_cast<LPPOINT>(&rect->left));
    ScreenToClient(reinterpret_cast<LPPOINT>(&rect->right));
}

void CWnd::ClientToScreen(LPPOINT point) const
{
    Window* window = Live(m_hWnd);
    if (point == nullptr || window == nullptr || window->widget == nullptr)
        return;
    const QPoint p = window->widget->mapToGlobal(QPoint(point->x, point->y) + platform::ClientOrigin(window));
    *point = POINT{p.x(), p.y()};
}

void CWnd::ClientToScreen(LPRECT rect) const
{
    if (rect == nullptr)
        return;
    ClientToScreen(reinterpret_cast<LPPOINT>(&rect->left));
    ClientToScreen(reinterpret_cast<LPPOINT>(&rect->right));
}

BOOL CWnd::SetWindowPos(const CWnd* /*insertAfter*/, int x, int y, int cx, int cy, UINT flags)
{
    Window* window = Live(m_hWnd);
    if (window == nullptr || window->widget == nullptr)
        return FALSE;
    QWidget* widget = window->widget;
    const bool topLevel = widget->isWindow();
    if ((flags & SWP_NOMOVE) == 0) {
        const QPoint origin = topLevel ? QPoint() : platform::ClientOrigin(Live(window->parent));
        widget->move(QPoint(x, y) + origin);
    }
    if ((flags & SWP_NOSIZE) == 0) {
        const QSize size(std::max(cx, 0), std::max(cy, 0));
        if (topLevel && window->kind == WindowKind::Dialog)
            widget->setFixedSize(size);
        else
            widget->resize(size);
    }
    if ((flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE))
        window->positioned = true;
    if ((flags & SWP_SHOWWINDOW) != 0)
        ShowWindow(SW_SHOWNA);
    if ((flags & SWP_HIDEWINDOW) != 0)
        ShowWindow(SW_HIDE);
    return TRUE;
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL /*repaint*/)
{
    SetWindowPos(nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::MoveWindow(LPCRECT rect, BOOL repaint)
{
    if (rect != nullptr)
        MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

void CWnd::CenterWindow(CWnd* alternateOwner)
{
    Window* window = Live(m_hWnd);
    if (window == nullptr || window->widget == nullptr)
        return;
    QWidget* widget = window->widget;
    QRect area;
    if (!widget->isWindow()) {
        Window* parent = Live(window->parent);
        area = ClientRectOf(parent);
        const QPoint center = area.center() - QPoint(widget->width() / 2, widget->height() / 2);
        SetWindowPos(nullptr, center.x(), center.y(), 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        return;
    }
    Window* owner = Live(alternateOwner != nullptr ? alternateOwner->m_hWnd : window->parent);
    if (owner != nullptr && owner->widget != nullptr && owner->widget->isVisible() && !owner->widget->isMinimized()) {
        area = owner->widget->frameGeometry();
    } else {
        // The work area of the window's monitor.
        QScreen* screen = widget->screen() != nullptr ? widget->screen() : QGuiApplication::primaryScreen();
        area = screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    }
    const QSize frame = widget->frameGeometry().size();
    QPoint topLeft = area.center() - QPoint(frame.width() / 2, frame.height() / 2) + QPoint(1, 1);
    SetWindowPos(nullptr, topLeft.x(), topLeft.y(), 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

DWORD CWnd::GetStyle() const
{
    Window* window = Live(m_hWnd);
    if (window == nullptr)
        return 0;
    DWORD style = window->style & ~(WS_VISIBLE | WS_MINIMIZE);
    if (QWidget* widget = window->widget) {
        if (widget->isWindow() ? widget->isVisible() : !widget->isHidden())
            style |= WS_VISIBLE;
        if (widget->isWindow() && widget->isMinimized())
            style |= WS_MINIMIZE;
    }
    return style;
}

DWORD CWnd::GetExStyle() const
{
    Window* window = Live(m_hWnd);
    return window != nullptr ? window->exStyle : 0;
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags)
{
    Window* window = Live(m_hWnd);
    if (window == nullptr)
        return FALSE;
    const DWORD old = GetStyle();
    const DWORD style = (old & ~remove) | add;
    if (style == old)
        return FALSE;
    window->style = style;
    if (QWidget* widget = window->widget) {
        if ((old ^ style) & WS_VISIBLE)
            widget->setVisible((style & WS_VISIBLE) != 0);
        if ((old ^ style) & WS_DISABLED)
            widget->setEnabled((style & WS_DISABLED) == 0);
        if ((old ^ style) & WS_TABSTOP && widget->focusPolicy() != Qt::NoFocus)
            widget->setFocusPolicy((style & WS_TABSTOP) != 0 ? Qt::StrongFocus : Qt::ClickFocus);
        widget->update();
    }
    if (flags != 0)
        SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags)
{
    Window* window = Live(m_hWnd);
    if (window == nullptr)
        return FALSE;
    const DWORD style = (window->exStyle & ~remove) | add;
    if (style == window->exStyle)
        return FALSE;
    window->exStyle = style;
    if (window->widget != nullptr)
        window->widget->update();
    if (flags != 0)
        SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | flags);
    return TRUE;
}

BOOL CWnd::EnableWindow(BOOL enable)
{
    Window* window = Live(m_hWnd);
    if (window == nullptr)
        return FALSE;
    const bool wasDisabled = (window->style & WS_DISABLED) != 0;
    if (wasDisabled == (enable == FALSE))
        return wasDisabled ? TRUE : FALSE;
    window->style = enable ? window->style & ~WS_DISABLED : window->style | WS_DISABLED;
    // A disabled top-level window (the owner of a modal dialog) keeps its look: Windows greys
    // none of its controls, they only take no input, which the event bridge drops. The toolkit
    // would grey every control of a disabled window. A disabled control is drawn disabled.
    if (window->widget != nullptr && !window->widget->isWindow()) {
        window->widget->setEnabled(enable != FALSE);
        KeepOwnedWindowsEnabled(window->widget);
    }
    SendMessage(WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled ? TRUE : FALSE;
}

BOOL CWnd::IsWindowEnabled() const
{
    Window* window = Live(m_hWnd);
    return window != nullptr && (window->style & WS_DISABLED) == 0;
}

BOOL CWnd::ShowWindow(int command)
{
    QWidget* widget = WidgetOf(m_hWnd);
    if (widget == nullptr)
        return FALSE;
    const BOOL wasVisible = widget->isWindow() ? widget->isVisible() : !widget->isHidden();
    switch (command) {
    case SW_HIDE:
        widget->hide();
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
        widget->isWindow() ? widget->showMinimized() : widget->show();
        break;
    case SW_SHOWMAXIMIZED:
        widget->isWindow() ? widget->showMaximized() : widget->show();
        break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
        widget->isWindow() ? widget->showNormal() : widget->show();
        if (widget->isWindow())
            platform::ActivateNow(widget);
        break;
    default:
        widget->show();
        if (widget->isWindow() && command == SW_SHOW)
            platform::ActivateNow(widget);
        break;
    }
    return wasVisible;
}

BOOL CWnd::IsWindowVisible() const
{
    QWidget* widget = WidgetOf(m_hWnd);
    return widget != nullptr && widget->isVisible();
}

BOOL CWnd::IsIconic() const
{
    QWidget* widget = WidgetOf(m_hWnd);
    return widget != nullptr && widget->isWindow() && widget->isMinimized();
}

BOOL CWnd::IsZoomed() const
{
    QWidget* widget = WidgetOf(m_hWnd);
    return widget != nullptr && widget->isWindow() && widget->isMaximized();
}

void CWnd::Invalidate(BOOL /*erase*/)
{
    if (QWidget* widget = WidgetOf(m_hWnd))
        widget->update();
}

void CWnd::InvalidateRect(LPCRECT rect, BOOL /*erase*/)
{
    Window* window = Live(m_hWnd);
    if (window == nullptr || window->widget == nullptr)
        return;
    if (rect == nullptr)
        window->widget->update();
    else
        window->widget->update(QRect(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1))
                                   .translated(platform::ClientOrigin(window)));
}

void CWnd::ValidateRect(LPCRECT /*rect*/)
{
    // The toolkit keeps no update region that could be validated; painting what is asked is harmless.
}

void CWnd::UpdateWindow()
{
    Window* window = Live(m_hWnd);
    if (window != nullptr && window->widget != nullptr && !window->inPaint && window->widget->isVisible())
        window->widget->repaint();
}

BOOL CWnd::RedrawWindow(LPCRECT rect, void* /*region*/, UINT flags)
{
    Window* window = Live(m_hWnd);
    if (window == nullptr || window->widget == nullptr)
        return FALSE;
    if ((flags & RDW_INVALIDATE) != 0)
        InvalidateRect(rect, (flags & RDW_ERASE) != 0);
    if ((flags & RDW_UPDATENOW) != 0)
        UpdateWindow();
    return TRUE;
}

CWnd* CWnd::GetParent() const
{
    Window* window = Live(m_hWnd);
    return window != nullptr ? FromHandle(window->parent) : nullptr;
}

CWnd* CWnd::GetOwner() const { return GetParent(); }

CWnd* CWnd::GetTopLevelParent() const
{
    Window* window = Live(m_hWnd);
    while (window != nullptr && (window->style & WS_CHILD) != 0 && Live(window->parent) != nullptr)
        window = window->parent;
    return FromHandle(window);
}

CWnd* CWnd::GetDlgItem(int id) const
{
    Window* window = Live(m_hWnd);
    if (window == nullptr)
        return nullptr;
    for (HWND child : window->children) {
        if (Live(child) != nullptr && child->id == id)
            return FromHandle(child);
    }
    return nullptr;
}

int CWnd::GetDlgCtrlID() const
{
    Window* window = Live(m_hWnd);
    return window != nullptr ? window->id : 0;
}

int CWnd::SetDlgCtrlID(int id)
{
    Window* window = Live(m_hWnd);
    if (window == nullptr)
        return 0;
    const int old = window->id;
    window->id = id;
    return old;
}

CWnd* CWnd::SetFocus()
{
    CWnd* old = GetFocus();
    if (QWidget* widget = WidgetOf(m_hWnd)) {
        // Focus moves into another top-level window only by activating it, as on Windows.
        if (QWidget* top = widget->window(); top->isVisible() && !top->isActiveWindow())
            platform::ActivateNow(top);
        widget->setFocus(Qt::OtherFocusReason);
    }
    return old;
}

CWnd* CWnd::GetFocus() { return FromHandle(::GetFocus()); }

CWnd* CWnd::SetCapture() { return FromHandle(platform::ChangeCapture(m_hWnd)); }

CWnd* CWnd::GetCapture() { return FromHandle(platform::CurrentCapture()); }

CWnd* CWnd::WindowFromPoint(POINT point)
{
    return FromHandle(platform::FromWidgetOrAncestor(QApplication::widgetAt(point.x, point.y)));
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, void* /*timerProc*/)
{
    Window* window = Live(m_hWnd);
    if (window == nullptr)
        return 0;
    // The system's shortest interval is 10 ms; longer ones than 0x7FFFFFFF ms are clamped.
    const UINT interval = elapse == 0 ? 10 : std::min<UINT>(elapse, 0x7FFFFFFF);
    platform::TimerPtr timer(new QTimer);
    timer->setTimerType(Qt::PreciseTimer);
    timer->setInterval(static_cast<int>(interval));
    QObject::connect(timer.get(), &QTimer::timeout, [window, id] {
        platform::DeliverQueued(window, WM_TIMER, id, 0);
    });
    timer->start();
    window->timers[id] = std::move(timer);
    return id;
}

BOOL CWnd::KillTimer(UINT_PTR id)
{
    Window* window = Live(m_hWnd);
    if (window == nullptr)
        return FALSE;
    return window->timers.erase(id) != 0 ? TRUE : FALSE;
}

HICON CWnd::SetIcon(HICON icon, BOOL bigIcon)
{
    return reinterpret_cast<HICON>(SendMessage(WM_SETICON, bigIcon ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon)));
}

HICON CWnd::GetIcon(BOOL bigIcon) const
{
    return reinterpret_cast<HICON>(platform::Dispatch(m_hWnd, WM_GETICON, bigIcon ? ICON_BIG : ICON_SMALL, 0));
}

CMenu* CWnd::GetSystemMenu(BOOL revert) const { return platform::SystemMenuOf(Live(m_hWnd), revert != FALSE); }

int CWnd::MessageBox(LPCTSTR text, LPCTSTR caption, UINT type)
{
    if (caption == nullptr)
        caption = AfxGetAppName() != nullptr ? AfxGetAppName() : "";
    return ::MessageBox(m_hWnd, text, caption, type);
}

void CWnd::OnPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
HCURSOR CWnd::OnQueryDragIcon() { return reinterpret_cast<HCURSOR>(Default()); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
UINT CWnd::OnGetDlgCode() { return static_cast<UINT>(Default()); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMouseHover(UINT, CPoint) { Default(); }
void CWnd::OnMouseLeave() { Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }

// Free functions on windows.
HWND GetFocus()
{
    if (QWidget* focus = QApplication::focusWidget())
        return platform::FromWidgetOrAncestor(focus);
    // Before the window manager has activated the window, the focus is where it will be.
    if (QWidget* top = RecentTopLevel())
        return platform::FromWidgetOrAncestor(top->focusWidget());
    return nullptr;
}

HWND SetFocus(HWND hWnd)
{
    HWND old = GetFocus();
    if (QWidget* widget = WidgetOf(hWnd))
        widget->setFocus(Qt::OtherFocusReason);
    return old;
}

BOOL IsWindow(HWND hWnd) { return Live(hWnd) != nullptr ? TRUE : FALSE; }
