// The one place where the toolkit's events become window messages: input, painting, focus,
// closing and mouse leave are translated here, queued messages (posted, timers, input) are
// walked through PreTranslateMessage, and every message is dispatched through the window's
// object, guarded against the window being destroyed by its own handler.
#include "WindowRecord.h"

#include "CDC.h"
#include "CWnd.h"
#include "DeviceContext.h"

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleHints>
#include <QThread>
#include <QTimer>
#include <QTranslator>

#include <clocale>
#include <cstdlib>

namespace platform {

namespace {

// The toolkit event behind the message being dispatched: default processing of that message
// lets the toolkit process the event (a standard control's own behaviour).
struct ToolkitScope {
    Window* window;
    // Set by RequestToolkitDefault while this message is the innermost one; DispatchTranslated
    // reads it after the handler returns.
    bool defaultWanted = false;
    // The first Dispatch to the same window claims the scope. Messages the handler sends to that
    // window in turn get none, so their default processing cannot release the toolkit event.
    bool claimed = false;
};

struct DispatchFrame {
    MSG msg;
    ToolkitScope* scope;
};

// The stack of messages being dispatched, innermost last. Dispatch pushes and pops it,
// CurrentMessage and RequestToolkitDefault read its top. A handler that sends a message makes it
// one deeper.
std::vector<DispatchFrame>& Frames()
{
    static std::vector<DispatchFrame> frames;
    return frames;
}

// Offered by DispatchTranslated to the Dispatch call that follows; null when no toolkit event is
// being translated.
ToolkitScope* g_pendingScope = nullptr;
// Only the time and the point are ever filled in, by RecordQueuedMessage; MakeMsg and Dispatch
// stamp their messages with them.
MSG g_lastQueued{};
HWND g_capture = nullptr;
// The window that last got WM_SETFOCUS treatment in Focus. The handle may outlive its window, so
// it is read through Live.
HWND g_lastFocus = nullptr;
// The focus move under way: the toolkit takes the focus from one widget (FocusOut) and then gives
// it to the next (FocusIn); WM_SETFOCUS names the window that lost it.
struct FocusMove {
    HWND from = nullptr;
    HWND to = nullptr;
};
FocusMove g_focusMove;
bool g_shiftWithKey = false;
QPointer<QWidget> g_cursorWidget;

QElapsedTimer& Clock()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock;
}

// Registered at run time, so that the number cannot clash with the toolkit's event types or with
// others registered the same way.
const QEvent::Type kPostedMessage = static_cast<QEvent::Type>(QEvent::registerEventType());

struct PostedMessageEvent : QEvent {
    PostedMessageEvent(HWND h, UINT m, WPARAM w, LPARAM l) : QEvent(kPostedMessage), hwnd(h), message(m), wParam(w), lParam(l) {}
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Packs x into the low word and y into the high word. Going through short keeps negative
// coordinates, which occur left of or above the client area: (-5, 10) gives the words 0xFFFB and
// 0x000A, and reading the low word back as a short gives -5 again.
LPARAM PackPoint(QPoint p)
{
    return MAKELPARAM(static_cast<WORD>(static_cast<short>(p.x())), static_cast<WORD>(static_cast<short>(p.y())));
}

UINT MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    UINT flags = 0;
    if (buttons & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        flags |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        flags |= MK_CONTROL;
    return flags;
}

// Relies on the numbering of the window messages: each button has three consecutive ones, down, up
// and double click, in the order left, right, middle. A right release is WM_LBUTTONDOWN + 3 + 1,
// which is WM_RBUTTONUP. Other buttons give 0, and TranslateMouse then leaves the event to the
// toolkit.
UINT ButtonMessage(QEvent::Type type, Qt::MouseButton button, bool doubleClick)
{
    const int index = button == Qt::LeftButton ? 0 : button == Qt::RightButton ? 1 : button == Qt::MiddleButton ? 2 : -1;
    if (index < 0)
        return 0;
    const UINT base = WM_LBUTTONDOWN + 3 * static_cast<UINT>(index);
    if (type == QEvent::MouseButtonRelease)
        return base + 1;
    return doubleClick ? base + 2 : base;
}

// Letters, digits and F1 to F12 are mapped by their distance from the first of their range, the
// rest one by one; a key not listed gives 0. The keypad flag separates keys that share a toolkit
// code: 5 on the keypad is VK_NUMPAD0 + 5, in the top row it is '5'.
UINT VirtualKey(const QKeyEvent* ev)
{
    const int key = ev->key();
    const bool keypad = (ev->modifiers() & Qt::KeypadModifier) != 0;
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<UINT>('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return keypad ? VK_NUMPAD0 + static_cast<UINT>(key - Qt::Key_0) : static_cast<UINT>('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return VK_F1 + static_cast<UINT>(key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return VK_RETURN;
    case Qt::Key_Escape:
        return VK_ESCAPE;
    case Qt::Key_Tab:
    // The toolkit reports Shift+Tab as a key of its own. It becomes the same VK_TAB here, and
    // TranslateKey keeps the Shift in g_shiftWithKey.
    case Qt::Key_Backtab:
        return VK_TAB;
    case Qt::Key_Backspace:
        return VK_BACK;
    case Qt::Key_Space:
        return VK_SPACE;
    case Qt::Key_Delete:
        return VK_DELETE;
    case Qt::Key_Insert:
        return VK_INSERT;
    case Qt::Key_Home:
        return VK_HOME;
    case Qt::Key_End:
        return VK_END;
    case Qt::Key_PageUp:
        return VK_PRIOR;
    case Qt::Key_PageDown:
        return VK_NEXT;
    case Qt::Key_Left:
        return VK_LEFT;
    case Qt::Key_Right:
        return VK_RIGHT;
    case Qt::Key_Up:
        return VK_UP;
    case Qt::Key_Down:
        return VK_DOWN;
    case Qt::Key_Shift:
        return VK_SHIFT;
    case Qt::Key_Control:
        return VK_CONTROL;
    case Qt::Key_Alt:
        return VK_MENU;
    case Qt::Key_Pause:
        return VK_PAUSE;
    case Qt::Key_Menu:
        return VK_APPS;
    case Qt::Key_Comma:
        // The decimal key of the keypad types a comma or a period depending on the layout; both
        // become VK_DECIMAL.
        return keypad ? VK_DECIMAL : VK_OEM_COMMA;
    case Qt::Key_Period:
        return keypad ? VK_DECIMAL : VK_OEM_PERIOD;
    case Qt::Key_Minus:
        return keypad ? VK_SUBTRACT : VK_OEM_MINUS;
    case Qt::Key_Plus:
        return keypad ? VK_ADD : VK_OEM_PLUS;
    case Qt::Key_Asterisk:
        return VK_MULTIPLY;
    case Qt::Key_Slash:
        return keypad ? VK_DIVIDE : 0xBF;
    default:
        return 0;
    }
}

// Double clicks are recognised here, as the system does: the second press of a double click
// becomes WM_xBUTTONDBLCLK and the toolkit's own double-click event adds nothing.
struct ClickMemory {
    Qt::MouseButton button = Qt::NoButton;
    ulong timestamp = 0;
    QPoint globalPos;
    HWND window = nullptr;
    // Only compared with null, never followed: the press event is gone by the time the toolkit's
    // double-click event arrives.
    const QEvent* doubleClickPress = nullptr;
    // What the handler of the double-click message answered, kept so that the toolkit's
    // double-click event gets the same treatment as the press.
    bool doubleClickDefault = false;
};
ClickMemory g_clicks;

// Compares a press with the remembered one and also updates the memory, so it must run exactly
// once for each press. With an interval of 400 ms, presses at 0, 300 and 500 ms on one spot give
// single, double, single: the second clears the button, so the third matches nothing and becomes a
// new first press.
bool IsDoubleClick(Window* window, const QMouseEvent* ev)
{
    const auto* hints = QGuiApplication::styleHints();
    const QPoint pos = ev->globalPosition().toPoint();
    // Both presses must have the same button and window, lie less than the toolkit's interval
    // apart and within its distance, which is measured as horizontal plus vertical pixels.
    const bool isDouble = g_clicks.button == ev->button() && g_clicks.window == window &&
                          ev->timestamp() - g_clicks.timestamp < static_cast<ulong>(hints->mouseDoubleClickInterval()) &&
                          (pos - g_clicks.globalPos).manhattanLength() <= hints->mouseDoubleClickDistance();
    if (isDouble) {
        g_clicks.button = Qt::NoButton; // a third click starts over
    } else {
        g_clicks.button = ev->button();
        g_clicks.timestamp = ev->timestamp();
        g_clicks.globalPos = pos;
        g_clicks.window = window;
    }
    return isDouble;
}

// An input event that a widget leaves unaccepted is handed on by the toolkit to the widget's
// ancestors (a mouse event as a copy); it was translated for the widget already, and a message
// goes to one window only. The event's address does not tell: a later event (a second key
// released in the same millisecond) may reuse it, and a handed-on mouse event is a copy.
struct TranslatedMark {
    // Becomes null when the widget is destroyed, so a mark left by a widget that is gone matches
    // nothing.
    QPointer<QWidget> receiver;
    QEvent::Type type = QEvent::None;
    ulong timestamp = 0;
    int key = 0;
    Qt::MouseButton button = Qt::NoButton;
    QPointF globalPos;
};
TranslatedMark g_translated;

// Whatever is not a key event is cast to a mouse event, so only these two kinds may be passed in;
// the filter's switch lets no others through to Input.
TranslatedMark MarkOf(QWidget* receiver, const QInputEvent* ev)
{
    TranslatedMark mark;
    mark.receiver = receiver;
    mark.type = ev->type();
    mark.timestamp = ev->timestamp();
    if (ev->type() == QEvent::KeyPress || ev->type() == QEvent::KeyRelease) {
        mark.key = static_cast<const QKeyEvent*>(ev)->key();
    } else {
        const auto* mouse = static_cast<const QMouseEvent*>(ev);
        mark.button = mouse->button();
        mark.globalPos = mouse->globalPosition();
    }
    return mark;
}

// True only for an ancestor of the widget that had the event first, and only when kind, time, key,
// button and position all agree. A second event at the same widget is therefore translated even if
// it carries the same values.
bool AlreadyTranslated(QWidget* widget, const QInputEvent* ev)
{
    const TranslatedMark mark = MarkOf(widget, ev);
    return g_translated.receiver != nullptr && g_translated.receiver != widget &&
           widget->isAncestorOf(g_translated.receiver) && g_translated.type == mark.type &&
           g_translated.timestamp == mark.timestamp && g_translated.key == mark.key &&
           g_translated.button == mark.button && g_translated.globalPos == mark.globalPos;
}

void MarkTranslated(QWidget* widget, const QInputEvent* ev) { g_translated = MarkOf(widget, ev); }

// Dispatches a message translated from a toolkit event; true when the toolkit should process
// the event as well (default processing was asked for).
bool DispatchTranslated(Window* window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The scope lives in this call. The previous pending one is put back afterwards, because a
    // handler may run its own event loop in which further events are translated.
    ToolkitScope scope{window};
    ToolkitScope* saved = g_pendingScope;
    g_pendingScope = &scope;
    Dispatch(window, message, wParam, lParam);
    g_pendingScope = saved;
    // Once the handler has destroyed the window, the toolkit must not process the event any more,
    // whatever was asked for before.
    return scope.defaultWanted && Live(window) != nullptr;
}

MSG MakeMsg(Window* window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return MSG{window, message, wParam, lParam, g_lastQueued.time, g_lastQueued.pt};
}

// Sends a mouse event through its stages: WM_SETCURSOR, pre-translation, then the message itself.
// Returns true when the toolkit is not to see the event. Each stage can destroy the window, so
// Live is asked again before the next one.
bool TranslateMouse(Window* window, QWidget* widget, QMouseEvent* ev)
{
    const QPoint global = ev->globalPosition().toPoint();
    RecordQueuedMessage(POINT{global.x(), global.y()});
    // Client coordinates start at the client origin, not at the widget's corner; TranslatePaint
    // shifts its painter by the same offset, so clicks and drawing agree.
    const QPoint client = widget->mapFromGlobal(global) - ClientOrigin(window);
    const UINT flags = MouseFlags(ev->buttons(), ev->modifiers());
    UINT message = WM_MOUSEMOVE;
    if (ev->type() == QEvent::MouseButtonDblClick) {
        // The press before it was turned into the double click already.
        if (g_clicks.doubleClickPress != nullptr) {
            g_clicks.doubleClickPress = nullptr;
            // Nothing is sent again. The event is swallowed or let through just as the press was
            // that became the double-click message.
            return !g_clicks.doubleClickDefault;
        }
        // No press was remembered as the double click, for instance because its distance or time
        // did not match, so the toolkit's judgement counts and the message is made here.
        message = ButtonMessage(QEvent::MouseButtonPress, ev->button(), true);
    } else if (ev->type() != QEvent::MouseMove) {
        // The order of the test matters: IsDoubleClick changes the click memory and must not run
        // for a release.
        const bool isDouble = ev->type() == QEvent::MouseButtonPress && IsDoubleClick(window, ev);
        message = ButtonMessage(ev->type(), ev->button(), isDouble);
    }
    if (message == 0)
        return false;
    if (message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN) {
        // A move or press starts the hover time again, so WM_MOUSEHOVER comes only after the
        // pointer has rested for the whole time.
        if (window->trackHover && window->hoverTimer != nullptr)
            window->hoverTimer->start();
        // While a window has captured the mouse, no WM_SETCURSOR is sent and the cursor stays as
        // it is.
        if (g_capture == nullptr) {
            // Names the widget that ApplyCursor will act on, so it has to come before the message
            // whose handler may set the cursor.
            SetCursorWindow(window);
            Dispatch(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(HTCLIENT, message));
            if (Live(window) == nullptr)
                return true;
        }
    }
    MSG msg = MakeMsg(window, message, flags, PackPoint(client));
    if (PreTranslate(msg))
        return true;
    if (Live(window) == nullptr)
        return true;
    const bool toolkit = DispatchTranslated(window, message, flags, PackPoint(client));
    const bool isDoubleMessage = message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDBLCLK;
    // The toolkit follows this press with a double-click event of its own; the note makes the
    // branch above answer it without a second message.
    if (isDoubleMessage && ev->type() == QEvent::MouseButtonPress) {
        g_clicks.doubleClickPress = ev;
        g_clicks.doubleClickDefault = toolkit;
    }
    return !toolkit;
}

// Builds the flag bits of a key message: bit 29 for Alt, bit 30 for a key that was already down,
// bit 31 for a release, and a repeat count of 1. A first press gives 0x00000001, an automatic
// repeat 0x40000001, a release 0xC0000001. The scan code bits stay 0.
LPARAM KeyData(const QKeyEvent* ev, bool up)
{
    DWORD data = 1;
    if (ev->isAutoRepeat() || up)
        data |= 1u << 30;
    if ((ev->modifiers() & Qt::AltModifier) != 0)
        data |= 1u << 29;
    if (up)
        data |= 1u << 31;
    return static_cast<LPARAM>(data);
}

// Turns one key event into a key message and, for a press with printable text, one character
// message per character. Returns true when the toolkit is not to see the event; a message consumed
// in pre-translation or a destroyed window ends the sequence at once.
bool TranslateKey(Window* window, QKeyEvent* ev)
{
    const QPoint cursor = QCursor::pos();
    RecordQueuedMessage(POINT{cursor.x(), cursor.y()});
    const bool up = ev->type() == QEvent::KeyRelease;
    g_shiftWithKey = (ev->modifiers() & Qt::ShiftModifier) != 0 || ev->key() == Qt::Key_Backtab;
    // Alt held with another key selects the WM_SYS messages; the Alt key's own event stays a plain
    // key message.
    const bool alt = (ev->modifiers() & Qt::AltModifier) != 0 && ev->key() != Qt::Key_Alt;
    const UINT vk = VirtualKey(ev);
    const UINT message = up ? (alt ? WM_SYSKEYUP : WM_KEYUP) : (alt ? WM_SYSKEYDOWN : WM_KEYDOWN);
    const LPARAM data = KeyData(ev, up);
    MSG msg = MakeMsg(window, message, vk, data);
    if (PreTranslate(msg) || Live(window) == nullptr)
        return true;
    bool toolkit = DispatchTranslated(window, message, vk, data);
    // Releases produce no characters. If the handler destroyed the window, the toolkit flag is
    // already false and the event counts as consumed.
    if (up || Live(window) == nullptr)
        return !toolkit;
    const QString text = ev->text();
    // Return, Backspace and Escape carry control characters as their text; these are not
    // printable, so no WM_CHAR follows for them.
    if (!text.isEmpty() && text[0].isPrint()) {
        // Works on whole code points: a character that needs two UTF-16 units is sent as one
        // message with its full value.
        for (const char32_t ch : text.toUcs4()) {
            MSG charMsg = MakeMsg(window, alt ? WM_SYSCHAR : WM_CHAR, ch, data);
            if (PreTranslate(charMsg) || Live(window) == nullptr)
                return true;
            // The dispatch stands first in the condition so that it always runs. The toolkit gets
            // the event only if default processing was wanted for the key message and for every
            // character message.
            toolkit = DispatchTranslated(window, charMsg.message, ch, data) && toolkit;
            if (Live(window) == nullptr)
                return true;
        }
    }
    return !toolkit;
}

void DrawClientEdge(QPainter& painter, const QRect& rect, int inset)
{
    const QColor shadow = ToQColor(GetSysColor(COLOR_BTNSHADOW));
    const QColor highlight = ToQColor(GetSysColor(COLOR_BTNHIGHLIGHT));
    const QColor dark = ToQColor(GetSysColor(COLOR_3DDKSHADOW));
    const QColor light = ToQColor(GetSysColor(COLOR_3DLIGHT));
    QRect r = rect.adjusted(0, 0, -1, -1);
    // Draws one ring and shrinks the rectangle by a pixel, so that the next call draws inside it.
    // The lower and right lines come second and take over the corners they share with the upper
    // and left ones.
    auto frame = [&](const QColor& topLeft, const QColor& bottomRight) {
        painter.setPen(topLeft);
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(bottomRight);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
        r.adjust(1, 1, -1, -1);
    };
    frame(shadow, highlight);
    // An inset of 1 has room for the outer ring only; the inner one needs 2.
    if (inset > 1)
        frame(dark, light);
}

// Looks for an entry in the object's message map and in the maps of its base classes. A message
// treated only in an overridden WindowProc is not found here.
bool MapHandles(const Window* window, UINT message)
{
    if (window->object == nullptr)
        return false;
    for (const MessageMap* map = window->object->GetMessageMap(); map != nullptr; map = map->base) {
        for (const auto& entry : map->entries) {
            if (entry.message == message)
                return true;
        }
    }
    return false;
}

// The keyboard context-menu event the layer sends an edit itself.
const QEvent* g_keyboardMenuEvent = nullptr;

// The window being painted and the text it has drawn so far.
Window* g_paintingWindow = nullptr;
// Filled by NoteTextShown while a window paints and stored as that window's shownText at the end.
QString g_paintText;

// Paints windows the layer draws itself, and dialogs whose message map handles painting or
// erasing. False leaves the widget to the toolkit; true means the toolkit's own painting does not
// run.
bool TranslatePaint(Window* window, QWidget* widget)
{
    const bool layerDrawn = window->selfDrawn || window->kind == WindowKind::Host;
    if (!layerDrawn && !(window->kind == WindowKind::Dialog &&
                         (MapHandles(window, WM_PAINT) || MapHandles(window, WM_ERASEBKGND))))
        return false;
    QPainter painter(widget);
    const int inset = ClientInset(window);
    if (layerDrawn && inset > 0)
        DrawClientEdge(painter, widget->rect(), inset);
    painter.translate(ClientOrigin(window));
    // The painter is already shifted, so the client area starts at (0, 0) and is smaller by the
    // inset on both sides: a widget of 100 x 40 with an inset of 2 leaves 96 x 36. Handlers cannot
    // draw over the edge.
    painter.setClipRect(QRect(QPoint(), widget->size() - QSize(2 * inset, 2 * inset)));
    // Points to the local painter, so it is valid only during this call; PainterFor hands it out
    // only while inPaint is set.
    window->painter = &painter;
    window->inPaint = true;
    Window* outerPaint = g_paintingWindow;
    g_paintingWindow = window;
    g_paintText.clear();
    {
        // This context exists for WM_ERASEBKGND alone and is gone before WM_PAINT, so a handler
        // must not keep the handle it gets in wParam.
        DeviceContext dc;
        dc.painter = &painter;
        dc.font = WindowFont(window);
        Dispatch(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(&dc), 0);
    }
    if (Live(window) != nullptr)
        Dispatch(window, WM_PAINT, 0, 0);
    // The fields may be touched only if neither handler destroyed the window. The painter pointer
    // has to be cleared because the painter ends with this function.
    if (Live(window) != nullptr) {
        window->painter = nullptr;
        window->inPaint = false;
        window->shownText = g_paintText.toStdString();
        window->painted = true;
    }
    // A paint may begin inside another one, and the outer window may have been destroyed
    // meanwhile, so its handle is checked before it is put back.
    g_paintingWindow = Live(outerPaint);
    g_paintText.clear();
    return true;
}

// Sees the toolkit's events as a filter on the whole application and is also the receiver of the
// program's posted messages. Events caught in the filter are translated at once, posted ones when
// the toolkit's queue reaches them.
class EventBridge : public QObject {
public:
    bool eventFilter(QObject* object, QEvent* ev) override
    {
        // A filter on the application also sees the events of objects that are not widgets; the
        // casts below need a widget.
        if (!object->isWidgetType())
            return false;
        switch (ev->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            // Input goes its own way before the window is looked up, because widgets inside a
            // control have no window of their own but still need pre-translation.
            return Input(static_cast<QWidget*>(object), static_cast<QInputEvent*>(ev));
        case QEvent::ContextMenu:
            // The menu key's context menu comes from the key message (WM_CONTEXTMENU), as it
            // does for Shift+F10; the toolkit's own copy of it would open a second menu.
            return static_cast<QContextMenuEvent*>(ev)->reason() != QContextMenuEvent::Mouse && ev != g_keyboardMenuEvent &&
                   FromWidgetOrAncestor(static_cast<QWidget*>(object)) != nullptr;
        case QEvent::Paint:
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::Close:
        case QEvent::Leave:
            break;
        default:
            return false;
        }
        Window* window = FromWidget(object);
        if (window == nullptr)
            return false;
        auto* widget = static_cast<QWidget*>(object);
        switch (ev->type()) {
        case QEvent::Paint:
            return TranslatePaint(window, widget);
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            Focus(window, static_cast<QFocusEvent*>(ev));
            return false;
        case QEvent::Close:
            if (!widget->isWindow())
                return false;
            // Refusing the event keeps the toolkit from closing the widget; whether the window
            // goes is decided by whoever handles WM_CLOSE.
            ev->ignore();
            Dispatch(window, WM_CLOSE, 0, 0);
            return true;
        case QEvent::Leave:
            if (window->trackLeave) {
                // A request to track the mouse is good for one leave. It is withdrawn before the
                // message is posted, and a hover still being waited for goes with it.
                window->trackLeave = false;
                window->trackHover = false;
                window->hoverTimer.reset();
                PostMessage(window, WM_MOUSELEAVE, 0, 0);
            }
            return false;
        default:
            return false;
        }
    }

    bool event(QEvent* ev) override
    {
        if (ev->type() != kPostedMessage)
            return QObject::event(ev);
        const auto* posted = static_cast<PostedMessageEvent*>(ev);
        if (m_holdDepth > 0) {
            // Holding covers delivery only: PostMessage goes on succeeding, and the message waits
            // here until Release.
            m_held.push_back({posted->hwnd, posted->message, posted->wParam, posted->lParam});
            return true;
        }
        DeliverQueued(posted->hwnd, posted->message, posted->wParam, posted->lParam);
        return true;
    }

    // Calls nest; messages flow again when the last Release has matched its Hold.
    void Hold() { ++m_holdDepth; }

    void Release()
    {
        if (--m_holdDepth > 0)
            return;
        // Back into the queue in the order they were posted, ahead of anything posted later.
        std::vector<HeldMessage> held = std::move(m_held);
        // A vector that was moved from has no specified contents, so it is emptied explicitly
        // before it is used again.
        m_held.clear();
        for (const HeldMessage& posted : held)
            QCoreApplication::postEvent(this, new PostedMessageEvent(posted.hwnd, posted.message, posted.wParam, posted.lParam));
    }

private:
    // Decides who gets an input event. A widget with a window of its own gets the full
    // translation, one inside a control only the pre-translation of the nearest window around it.
    // True keeps the event from the toolkit.
    static bool Input(QWidget* widget, QInputEvent* ev)
    {
        if (AlreadyTranslated(widget, ev))
            return false;
        // Marked before the window is looked up, so that an event first seen by a widget inside a
        // control is not translated again when the toolkit hands it on to the control.
        MarkTranslated(widget, ev);
        Window* window = FromWidget(widget);
        if (window == nullptr) {
            // Inside a control (a combo box's list or edit): only the pre-translation runs, and
            // never for pop-ups, whose keys belong to the pop-up.
            if (widget->window()->windowType() == Qt::Popup)
                return false;
            Window* owner = FromWidgetOrAncestor(widget);
            if (owner == nullptr)
                return false;
            // Only key presses are shown to the program from inside a control. Releases and mouse
            // events become WM_NULL, which the return below turns into false, and the toolkit
            // handles them.
            MSG msg = MakeMsg(owner, ev->type() == QEvent::KeyPress ? WM_KEYDOWN : WM_NULL, 0, 0);
            if (ev->type() == QEvent::KeyPress)
                msg.wParam = VirtualKey(static_cast<QKeyEvent*>(ev));
            return msg.message != WM_NULL && PreTranslate(msg);
        }
        // A disabled window takes no input.
        if ((window->style & WS_DISABLED) != 0)
            return true;
        if (ev->type() == QEvent::KeyPress || ev->type() == QEvent::KeyRelease)
            return TranslateKey(window, static_cast<QKeyEvent*>(ev));
        return TranslateMouse(window, widget, static_cast<QMouseEvent*>(ev));
    }

    static void Focus(Window* window, QFocusEvent* ev)
    {
        // Opening a pop-up (a combo box's list) does not move the focus away from the control.
        if (ev->reason() == Qt::PopupFocusReason)
            return;
        if (ev->type() == QEvent::FocusIn) {
            HWND old = Live(g_lastFocus);
            g_lastFocus = window;
            // The focus came back to the window that still counts as its owner, as after a pop-up
            // closes, so there is no change to report.
            if (old == window)
                return;
            // FocusOut has already cleared g_lastFocus, so the loser is taken from the move it
            // noted, but only if that move was heading for this window.
            if (old == nullptr && g_focusMove.to == window)
                old = Live(g_focusMove.from);
            g_focusMove = {};
            Dispatch(window, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
        } else {
            // While the old widget gets its FocusOut, the application's focus widget is taken as
            // the one that receives the focus.
            Window* next = FromWidgetOrAncestor(QApplication::focusWidget());
            // The control's own pop-up (a combo box's open list) taking the focus from it.
            if (next == window && QApplication::activePopupWidget() != nullptr)
                return;
            // If the focus widget still belongs to this window, no other window can be named, and
            // WM_KILLFOCUS carries null.
            if (next == window)
                next = nullptr;
            // Cleared, and the move noted, before the message goes out: a handler that asks
            // LastFocus no longer gets this window, and a focus change it causes starts from the
            // new state.
            if (g_lastFocus == window)
                g_lastFocus = nullptr;
            g_focusMove = {window, next};
            Dispatch(window, WM_KILLFOCUS, reinterpret_cast<WPARAM>(next), 0);
        }
    }

    struct HeldMessage {
        HWND hwnd;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    int m_holdDepth = 0;
    std::vector<HeldMessage> m_held;
};

// Null before EnsureEventBridge has run and again after the application object is destroyed.
EventBridge* g_bridge = nullptr;

} // namespace

namespace {

// The program speaks German; the toolkit's own texts (an edit's context menu, the buttons of
// its standard dialogs) follow, from the translations installed with the toolkit. Without
// them the toolkit keeps its English texts.
void LoadToolkitTranslations()
{
    // The translator belongs to the application object. If that is destroyed the pointer becomes
    // null and a later call loads again; after a failed load the object stays, so the load is not
    // repeated.
    static QPointer<QTranslator> translator;
    if (translator != nullptr)
        return;
    translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QStringLiteral("qtbase_de"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}

} // namespace

// Runs the event loop until the window is active, but for 200 ms at most. It gives no result: the
// caller has to expect a window that is still inactive, or one destroyed by an event handled here.
void WaitForActivation(QWidget* topLevel)
{
    if (g_bridge == nullptr || topLevel->isActiveWindow())
        return;
    // A Wayland compositor activates a window when it sees fit and may never do so for a
    // program's request: waiting would only cost time.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    // Only the window system's answer is wanted: no timer and no posted message of the program
    // runs meanwhile, and no input.
    QPointer<QWidget> guard(topLevel);
    g_bridge->Hold();
    QElapsedTimer waited;
    waited.start();
    constexpr int kMaxWaitMs = 200;
    // Each round may destroy or hide the window, so the guard is tested before anything else is
    // asked of it.
    while (guard != nullptr && guard->isVisible() && !guard->isActiveWindow() && waited.elapsed() < kMaxWaitMs) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers);
        // A short sleep keeps the loop from occupying the processor while the window system's
        // answer is under way.
        if (guard != nullptr && !guard->isActiveWindow())
            QThread::msleep(1);
    }
    // The application object, and the bridge pointer with it, may have gone during the wait.
    // Otherwise the messages held back are queued again now.
    if (g_bridge != nullptr)
        g_bridge->Release();
}

// May be called any number of times; after the first call it returns at once until the application
// object is destroyed. An application object created elsewhere is used as it is, otherwise one is
// made here.
void EnsureEventBridge()
{
    if (g_bridge != nullptr)
        return;
    if (QCoreApplication::instance() == nullptr) {
        // QApplication keeps referring to argc and argv for as long as it exists, so they are
        // static and not locals of this call.
        static int argc = 1;
        static char name[] = "quorvel";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
        // The toolkit sets the numeric locale from the environment; the program relies on "C".
        std::setlocale(LC_NUMERIC, "C");
    }
    // Starts the clock, so that message times and tick counts begin no later than the first event.
    Clock();
    LoadToolkitTranslations();
    InstallAccessibility();
    g_bridge = new EventBridge;
    QCoreApplication::instance()->installEventFilter(g_bridge);
    // With the pointer cleared, a later EnsureEventBridge builds and installs a new bridge for a
    // new application object.
    QObject::connect(QCoreApplication::instance(), &QObject::destroyed, [] { g_bridge = nullptr; });
}

// Every message passes here, sent, posted or translated. A window with a C++ object gets it
// through WindowProc, one without goes straight to default processing. A handle whose window is
// gone gives 0.
LRESULT Dispatch(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* window = Live(hWnd);
    if (window == nullptr)
        return 0;
    ToolkitScope* scope = nullptr;
    // The scope belongs to the first message for the window whose event is being translated.
    // Messages to other windows, and later ones to the same window, run without it.
    if (g_pendingScope != nullptr && !g_pendingScope->claimed && g_pendingScope->window == window) {
        scope = g_pendingScope;
        scope->claimed = true;
    }
    // Kept on the stack until the handler returns. Nested calls may make the vector move its
    // elements, so no reference to this frame is held across the call.
    Frames().push_back({MSG{window, message, wParam, lParam, g_lastQueued.time, g_lastQueued.pt}, scope});
    LRESULT result = 0;
    if (CWnd* object = window->object)
        result = object->WindowProc(message, wParam, lParam);
    else
        result = DefaultProcessing(window, message, wParam, lParam);
    Frames().pop_back();
    return result;
}

// The window may have been destroyed between posting and delivery; the message is then dropped.
// Time and pointer position are those of the delivery, not of the posting.
void DeliverQueued(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (Live(hWnd) == nullptr)
        return;
    const QPoint cursor = QCursor::pos();
    RecordQueuedMessage(POINT{cursor.x(), cursor.y()});
    MSG msg = MakeMsg(hWnd, message, wParam, lParam);
    if (!PreTranslate(msg))
        Dispatch(hWnd, message, wParam, lParam);
}

void RequestToolkitDefault(Window* window)
{
    auto& frames = Frames();
    // Counts only for the innermost message and only if a toolkit event stands behind it. For a
    // message sent with SendMessage the scope is null and the request has no effect.
    if (!frames.empty() && frames.back().scope != nullptr && frames.back().msg.hwnd == window)
        frames.back().scope->defaultWanted = true;
}

// Sends WM_COMMAND as a control does: the identifier in the low word of wParam, the notification
// code in the high word, the control's handle in lParam. Windows without WS_CHILD tell their
// parent nothing.
void NotifyParent(Window* window, UINT code)
{
    Window* parent = Live(window->parent);
    if (parent == nullptr || (window->style & WS_CHILD) == 0)
        return;
    const auto wParam = static_cast<WPARAM>(static_cast<DWORD>(MAKELONG(static_cast<WORD>(window->id), static_cast<WORD>(code))));
    Dispatch(parent, WM_COMMAND, wParam, reinterpret_cast<LPARAM>(window));
}

// Offers the message to the target's object and then to each parent in turn, ending with the first
// window that has no WS_CHILD style. The first object that returns true has consumed it, and the
// caller must not dispatch it.
bool PreTranslate(MSG& msg)
{
    for (Window* window = Live(msg.hwnd); window != nullptr;) {
        // Parent and style are read before the call, because PreTranslateMessage may destroy the
        // window; the walk then goes on from the parent if that still lives.
        HWND parent = window->parent;
        const bool topLevel = (window->style & WS_CHILD) == 0;
        if (CWnd* object = window->object) {
            if (object->PreTranslateMessage(&msg))
                return true;
        }
        if (topLevel)
            break;
        window = Live(parent);
    }
    return false;
}

void RecordQueuedMessage(const POINT& pt)
{
    g_lastQueued.time = MillisecondsSinceStart();
    g_lastQueued.pt = pt;
}

// Inside a handler this is the innermost message. Outside any dispatch only the time and point of
// the last queued one mean something.
MSG CurrentMessage()
{
    const auto& frames = Frames();
    return frames.empty() ? g_lastQueued : frames.back().msg;
}

// Milliseconds since Clock was first used, cut to 32 bits: the count starts again at 0 after about
// 49.7 days, so times should be compared by subtraction.
DWORD MillisecondsSinceStart() { return static_cast<DWORD>(Clock().elapsed()); }

// The new owner is stored before the mouse is released and WM_CAPTURECHANGED is sent, so a handler
// that asks GetCapture already sees it. Passing null gives the capture up; setting the same window
// again does nothing.
HWND ChangeCapture(HWND hWnd)
{
    HWND old = Live(g_capture);
    Window* window = Live(hWnd);
    if (old == window)
        return old;
    g_capture = window;
    if (old != nullptr && old->widget != nullptr)
        old->widget->releaseMouse();
    // A hidden widget cannot grab the mouse; the window still counts as the owner of the capture.
    if (window != nullptr && window->widget != nullptr && window->widget->isVisible())
        window->widget->grabMouse();
    if (old != nullptr)
        Dispatch(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(window));
    return old;
}

HWND CurrentCapture() { return Live(g_capture); }

bool ShiftWithCurrentKey() { return g_shiftWithKey; }

void ShowToolkitContextMenu(QWidget* widget, QPoint local)
{
    QContextMenuEvent event(QContextMenuEvent::Keyboard, local, widget->mapToGlobal(local));
    const QEvent* saved = g_keyboardMenuEvent;
    // The filter swallows context-menu events that do not come from the mouse, except the one at
    // this address. The old value is restored because a menu may stay open inside sendEvent while
    // another is asked for.
    g_keyboardMenuEvent = &event;
    QCoreApplication::sendEvent(widget, &event);
    g_keyboardMenuEvent = saved;
}

// Collects the text of the window being painted, provided it goes through that window's own
// painter; text drawn into an off-screen picture is left out. The pieces are trimmed and joined by
// one blank: "Name" and " Age " give "Name Age".
void NoteTextShown(const QPainter* painter, const QString& text)
{
    Window* window = Live(g_paintingWindow);
    if (window == nullptr || painter == nullptr || window->painter != painter || text.trimmed().isEmpty())
        return;
    if (!g_paintText.isEmpty())
        g_paintText += QLatin1Char(' ');
    g_paintText += text.trimmed();
}

namespace {
bool g_probingCursor = false;
HCURSOR g_probedCursor = nullptr;
} // namespace

bool ProbingCursor() { return g_probingCursor; }

void RecordProbedCursor(HCURSOR cursor) { g_probedCursor = cursor; }

// Finds out which cursor a window would show by sending it WM_SETCURSOR with the probing flag up;
// the answer arrives through RecordProbedCursor. Null means that nothing was recorded, that the
// window is gone or that a probe is already running.
HCURSOR ProbeCursor(Window* window)
{
    if (Live(window) == nullptr || g_probingCursor)
        return nullptr;
    g_probingCursor = true;
    g_probedCursor = nullptr;
    Dispatch(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    g_probingCursor = false;
    return g_probedCursor;
}

// Imitates a left click on the middle of the window. Both messages are dispatched directly, so
// neither pre-translation nor the double-click memory takes part.
void ClickWindow(Window* window)
{
    if (Live(window) == nullptr || window->widget == nullptr)
        return;
    QWidget* widget = window->widget;
    const QPoint global = widget->mapToGlobal(widget->rect().center());
    Window* target = window;
    // A widget that lets the mouse through would not get a real click either, so the nearest
    // parent that takes one is the target, at the same point of the screen.
    while (target != nullptr && target->widget != nullptr && target->widget->testAttribute(Qt::WA_TransparentForMouseEvents))
        target = Live(target->parent);
    if (target == nullptr || target->widget == nullptr)
        return;
    const QPoint client = target->widget->mapFromGlobal(global) - ClientOrigin(target);
    RecordQueuedMessage(POINT{global.x(), global.y()});
    Dispatch(target, WM_LBUTTONDOWN, MK_LBUTTON, PackPoint(client));
    // Handling the press may destroy the window, and then there is no release to send.
    if (Live(target) != nullptr)
        Dispatch(target, WM_LBUTTONUP, 0, PackPoint(client));
}

HWND LastFocus() { return Live(g_lastFocus); }

void SetCursorWindow(Window* window) { g_cursorWidget = window != nullptr ? window->widget : nullptr; }

// Acts on the widget named last by SetCursorWindow and does nothing once that is gone. An unknown
// handle, null among them, hides the pointer; a ready cursor is preferred to one made from the
// large picture.
void ApplyCursor(HCURSOR cursor)
{
    QWidget* widget = g_cursorWidget;
    if (widget == nullptr)
        return;
    const Icon* icon = LookUpIcon(cursor);
    if (icon == nullptr)
        widget->setCursor(Qt::BlankCursor);
    else if (icon->cursor)
        widget->setCursor(*icon->cursor);
    else if (!icon->large.isNull())
        widget->setCursor(QCursor(icon->large));
}

QPainter* PainterFor(Window* window)
{
    // Outside WM_ERASEBKGND and WM_PAINT handling there is no painter to hand out, and callers get
    // null.
    return window != nullptr && window->inPaint ? window->painter : nullptr;
}

BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (Live(hWnd) == nullptr)
        return FALSE;
    EnsureEventBridge();
    // The queue takes over the event and deletes it after delivery, so it must come from new. The
    // bridge must exist by now, which the call before ensures.
    QCoreApplication::postEvent(g_bridge, new PostedMessageEvent(hWnd, message, wParam, lParam));
    return TRUE;
}

namespace {

// Goes by the point stamped on the current message, not by where the pointer is at this moment.
bool PointerOver(const QWidget* widget)
{
    const POINT pt = CurrentMessage().pt;
    return widget->isVisible() && widget->rect().contains(widget->mapFromGlobal(QPoint(pt.x, pt.y)));
}

} // namespace

void TrackMouse(HWND hWnd, bool leave, bool hover, UINT hoverTime, bool cancel)
{
    Window* window = Live(hWnd);
    if (window == nullptr)
        return;
    if (cancel) {
        if (leave)
            window->trackLeave = false;
        if (hover) {
            window->trackHover = false;
            window->hoverTimer.reset();
        }
        return;
    }
    if (leave) {
        window->trackLeave = true;
        // The pointer is already outside: the system posts the leave at once. The toolkit marks a
        // widget as under the mouse only after it has delivered the move that entered it, so the
        // pointer position of the current message decides.
        if (window->widget != nullptr && !PointerOver(window->widget) && CurrentCapture() != window) {
            // Withdrawn before posting, so that the toolkit's own Leave event does not post a
            // second one.
            window->trackLeave = false;
            PostMessage(window, WM_MOUSELEAVE, 0, 0);
        }
    }
    if (hover) {
        window->trackHover = true;
        window->hoverTime = hoverTime == 0xFFFFFFFF ? 400 : hoverTime;
        window->hoverTimer = TimerPtr(new QTimer);
        window->hoverTimer->setSingleShot(true);
        // The toolkit takes the interval as an int, so longer times are cut to the largest one.
        window->hoverTimer->setInterval(static_cast<int>(std::min<UINT>(window->hoverTime, 0x7FFFFFFF)));
        // The window may be destroyed while the time runs, so it is looked up again before its
        // fields are read. Tracking ends with this one hover, and the message is posted so that it
        // passes through the queue and pre-translation like others.
        QObject::connect(window->hoverTimer.get(), &QTimer::timeout, [window] {
            if (Live(window) == nullptr || !window->trackHover || window->widget == nullptr)
                return;
            window->trackHover = false;
            const QPoint client = window->widget->mapFromGlobal(QCursor::pos()) - ClientOrigin(window);
            const UINT flags = MouseFlags(QGuiApplication::mouseButtons(), QGuiApplication::keyboardModifiers());
            PostMessage(window, WM_MOUSEHOVER, flags, PackPoint(client));
        });
        window->hoverTimer->start();
    }
}

} // namespace platform

// The free functions of the window system that the dispatcher implements.
LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return platform::Dispatch(hWnd, message, wParam, lParam);
}

BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return platform::PostMessage(hWnd, message, wParam, lParam);
}

DWORD GetMessagePos()
{
    const MSG msg = platform::CurrentMessage();
    // Packed like PackPoint, so that positions on a screen left of or above the main one keep
    // their sign: (-3, 7) gives 0x0007FFFD.
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(static_cast<short>(msg.pt.x)), static_cast<WORD>(static_cast<short>(msg.pt.y))));
}

LONG GetMessageTime() { return static_cast<LONG>(platform::CurrentMessage().time); }

// Counts from the start of this program's clock, not from the start of the system.
DWORD GetTickCount() { return platform::MillisecondsSinceStart(); }

HWND GetCapture() { return platform::CurrentCapture(); }

HWND SetCapture(HWND hWnd) { return platform::ChangeCapture(hWnd); }

BOOL ReleaseCapture()
{
    platform::ChangeCapture(nullptr);
    return TRUE;
}
