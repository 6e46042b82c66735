// Inside of a window handle: the Qt widget that shows the window and the state Win32 keeps per
// window (class, styles, id, text of self-drawn windows, font, timers, system menu, icons), with
// the record its class keeps of it. Only the layer includes this header.
#pragma once

#include "CMenu.h"
#include "WinUserTypes.h"

#include <QFont>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CWnd;
class QPainter;
class QMenu;

namespace platform {

// The window class; its entry in the class table (WindowClasses.h) makes the widget and the
// class's record and holds its window procedure.
enum class WindowKind { Host, Dialog, Edit, Button, Static, ComboBox, ToolTip };

// Deletes a toolkit object once control is back in the event loop, as deleteLater does, and
// in any case before the program ends (WindowDestruction.cpp).
void DeleteLater(QObject* object);

// Timers may be removed by their own handler: the toolkit object is deleted once its signal is done.
struct TimerDeleter {
    void operator()(QTimer* timer) const
    {
        timer->stop();
        DeleteLater(timer);
    }
};
using TimerPtr = std::unique_ptr<QTimer, TimerDeleter>;

// What a window class keeps of each of its windows (an edit's, a dialog's, a tooltip's state):
// the class makes it with the window and alone reads it; the window only carries it.
struct ClassState {
    virtual ~ClassState() = default;
};

struct Window {
    WindowKind kind = WindowKind::Host;
    // A standard control replaced by a self-drawn window keeps its class for default behaviour.
    bool selfDrawn = false;
    QPointer<QWidget> widget;
    CWnd* object = nullptr;              // the attached (permanent) object
    std::unique_ptr<CWnd> temporary;     // FromHandle's object while none is attached
    HWND parent = nullptr;
    std::vector<HWND> children;          // child windows in creation order: template order, tab order
    std::vector<HWND> owned;             // pop-up windows it owns (tooltips, dialogs), destroyed with it
    DWORD style = 0;
    DWORD exStyle = 0;
    int id = 0;
    std::string text;                    // the window text of self-drawn windows and dialogs' captions
    HFONT font = nullptr;
    std::map<UINT_PTR, TimerPtr> timers;
    std::unique_ptr<CMenu> systemMenu;
    HICON bigIcon = nullptr;
    HICON smallIcon = nullptr;
    // The record of the window's class (null when the class keeps none).
    std::unique_ptr<ClassState> classState;
    // Moved or sized by the program (SetWindowPos): a dialog placed by its initialisation is
    // not centred afterwards.
    bool positioned = false;
    // The frame the layer draws around the client area of a top-level window, its title bar
    // above (Caption.cpp); none where the window system draws it.
    QMargins nonClient;
    // Painting: the painter of the current paint event (made on demand) and its client origin.
    QPainter* painter = nullptr;
    bool inPaint = false;
    // Mouse tracking requests (leave, hover) for WM_MOUSELEAVE / WM_MOUSEHOVER.
    bool trackLeave = false;
    bool trackHover = false;
    UINT hoverTime = 400;
    TimerPtr hoverTimer;
    // The client position of the last WM_MOUSEMOVE the mouse sent the window (packed as its
    // lParam), to give it back after a probe through its parent moved it.
    LPARAM lastMouseMove = 0;
    // The cursor the toolkit control shows by itself (an edit's I-beam), restored by default processing.
    std::optional<Qt::CursorShape> classCursor;
    bool destroying = false;
    // The text a self-drawn window drew in its last paint: what it shows, for assistive technology.
    std::string shownText;
    bool painted = false;
    // Whether assistive technology was last told that this link was followed.
    bool reportedVisited = false;
};

struct MenuItem {
    UINT flags = 0;
    UINT_PTR id = 0;
    std::string text;
};

struct Menu {
    std::vector<MenuItem> items;
    bool system = false;
    CMenu* wrapper = nullptr;
    std::unique_ptr<CMenu> ownedWrapper;
};

// Starts the window layer on the toolkit's application object, once, at the application's start
// (before the first window): puts the C numeric locale back to "C", then installs the message
// queue, the toolkit's German texts, the accessibility interface and the event bridge
// (EventBridge.cpp).
void StartToolkit();

// Registry of live handles (WindowRegistry.cpp); a handle that is not live is treated as null
// everywhere.
Window* Live(HWND hWnd);
bool IsLiveMenu(HMENU menu);
void RegisterMenu(Menu* menu);
void UnregisterMenu(Menu* menu);
Window* FromWidget(const QObject* widget);
// The nearest window whose widget is the given widget or one of its ancestors inside the same
// top-level window (a control's pop-up counts as inside the control).
Window* FromWidgetOrAncestor(const QWidget* widget);
// Takes a new window into the registry, which owns it until RemoveWindow.
Window* AddWindow(std::unique_ptr<Window> window);
void RemoveWindow(Window* window);
// Makes the widget the window's, found by FromWidget from now on; when the toolkit deletes the
// widget on its own (with its parent), the window is destroyed with it.
void TrackWidget(Window* window, QWidget* widget);
// The widget no longer stands for a window (it is being replaced or deleted).
void ForgetWidget(const QObject* widget);

// Creates a window with the widget for its kind; the widget is a child of the parent's widget
// (WidgetFactory.cpp).
HWND CreateWindowRecord(WindowKind kind, const char* text, DWORD style, DWORD exStyle, const QRect& rect, HWND parent,
                        int id);
// Replaces a standard control's widget by a blank, self-drawn one in the same place, for a class
// that paints itself (the rule and its reason: UseBlankWidgetIfClassPaintsItself in CWnd.cpp).
void MakeSelfDrawn(Window* window);
// Asks the window system to activate a shown top-level window and waits briefly for its answer,
// so that the window is active on return, as showing a window makes it on Windows. A window
// system that does not answer (a Wayland compositor may not) leaves the request pending.
void ActivateNow(QWidget* topLevel);
// The wait of ActivateNow: only window-system events run meanwhile; posted messages are held
// back and queued again in their order afterwards.
void WaitForActivation(QWidget* topLevel);
// Destroys a window and its children (WM_DESTROY parent first, then the children)
// (WindowDestruction.cpp).
void DestroyWindowRecord(HWND hWnd);


// Client area (ClientArea.cpp): a self-drawn window with WS_EX_CLIENTEDGE has a 2-pixel sunken
// edge outside it; a top-level window with a title bar the layer draws has that frame around it.
int ClientInset(const Window* window);
QPoint ClientOrigin(const Window* window);
QSize ClientSize(const Window* window);
// The title bar the layer draws (Caption.cpp) where the desktop leaves it to the program and
// the toolkit's own would offer what the window does not (a maximise button on a window of fixed
// size). TakesLayerCaption tells from a top-level window's style, before its widget is shown,
// whether it gets one; AttachCaption gives it one and sets its nonClient margins, before the
// window has children.
bool TakesLayerCaption(DWORD style);
void AttachCaption(Window* window);
// The title bar, and the frame's other edges (lines that a screen reader need not know of).
bool IsCaption(const QObject* object);
bool IsWindowEdge(const QObject* object);

// Messages: the dispatcher, the message being dispatched, and the queue.
LRESULT Dispatch(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// Whether a message is being handled. Work a handler starts in a burst (the settings it writes)
// is finished by AfterDispatch once the outermost handler has returned, so that everything one
// message does ends together; with no message being handled, the work runs at once.
bool Dispatching();
void AfterDispatch(std::function<void()> work);
// Default window processing (DefWindowProc.cpp): what the window classes leave to the system.
LRESULT DefaultProcessing(Window* window, UINT message, WPARAM wParam, LPARAM lParam);
// The text WM_SETTEXT carries in lParam; null counts as empty.
inline const char* SetTextParam(LPARAM lParam)
{
    const auto* text = reinterpret_cast<const char*>(lParam);
    return text != nullptr ? text : "";
}
// Copies text into a caller's buffer of bufferMax bytes, cut to fit and always terminated;
// returns the number of bytes copied without the terminator (WM_GETTEXT's answer).
LRESULT CopyText(const std::string& text, WPARAM bufferMax, LPARAM buffer);
// The text of a window the layer draws, painted as a static or a button shows its text (flags:
// Qt's alignment and mnemonic flags), in the window's font and the system's text colour.
void PaintWindowText(Window* window, int flags);
BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// Delivers a queued message (posted, timer): PreTranslateMessage first, then dispatch.
void DeliverQueued(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
HWND LastFocus();
// Marks the toolkit event behind the message being dispatched to be processed by the toolkit.
void RequestToolkitDefault(Window* window);
void NotifyParent(Window* window, UINT code);
// Runs PreTranslateMessage from the target up through its parents; true when consumed.
bool PreTranslate(MSG& msg);
// Cursor position (screen) and time recorded with the message last taken from the queue.
void RecordQueuedMessage(const POINT& pt);
MSG CurrentMessage();
DWORD MillisecondsSinceStart();
// Sends WM_CAPTURECHANGED and updates the capture; null releases it.
HWND ChangeCapture(HWND hWnd);
HWND CurrentCapture();
// The window under the mouse that gets SetCursor's cursor.
void SetCursorWindow(Window* window);
void ApplyCursor(HCURSOR cursor);
void ShowSystemMenu(Window* window, QPoint globalPos);
// Adds the commands the program put into the window's system menu (its About entry), after a
// separator, to another menu: an edit's context menu, so that they are reached from the keyboard
// wherever the focus is, also where a window manager takes Alt+Space for its own menu.
void AddProgramSystemCommands(QMenu& popup, Window* topLevel);
// A painter on the window during its paint event (null outside one).
QPainter* PainterFor(Window* window);
// The font a window's text is drawn with (Painting.cpp).
QFont WindowFont(const Window* window);
// Hands over the text a device context drew on the window being painted: what the window shows,
// for assistive technology (Painting.cpp).
void AddShownText(const QPainter* painter, const QString& text);
// The system menu of a top-level window, made with the standard items on first use.
CMenu* SystemMenuOf(Window* window, bool revert);
// Whether Shift was held with the key event being translated.
bool ShiftWithCurrentKey();

// Assistive technology: the interface of self-drawn windows (installed once with the
// application object) and the labels of a dialog bound to the fields they name.
void InstallAccessibility();
void BindLabels(Window* dialog);
// After a self-drawn window painted itself: tells assistive technology when a link it shows has
// just been followed (a screen reader keeps the states it was told).
void NoteLinkStateShown(Window* window);
// Opens a toolkit control's own context menu as the keyboard asks for it.
void ShowToolkitContextMenu(QWidget* widget, QPoint local);
// The cursor the window would show over its client area (asks WM_SETCURSOR without showing it).
HCURSOR ProbeCursor(Window* window);
// The cursor a window's parent shows over the window's middle, for a window that leaves its
// mouse to its parent: the parent is sent the mouse move it would get there and asked, then the
// move it last got from the mouse, so that it keeps its idea of where the mouse is.
HCURSOR ProbeCursorFromParent(Window* window);
// Whether SetCursor should only record its cursor (a probe is running); the cursor recorded.
bool ProbingCursor();
void RecordProbedCursor(HCURSOR cursor);
// A left click in the middle of the window, delivered as the mouse's would be (to the parent
// when the window lets the mouse through).
void ClickWindow(Window* window);

// Mouse tracking for WM_MOUSELEAVE and WM_MOUSEHOVER (what TrackMouseEvent asks for).
void TrackMouse(HWND hWnd, bool leave, bool hover, UINT hoverTime, bool cancel);

} // namespace platform
