// The live windows, fonts and menus of the layer, the creation of a window's widget for its
// class, and the destruction of windows.
#include "WindowRecord.h"

#include "CFont.h"
#include "CMenu.h"
#include "CWnd.h"
#include "DialogTemplate.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringDecoder>
#include <QTimer>

#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace platform {

namespace {

// Owns every window of the layer, keyed by its own address. A handle can thus be looked up without
// being read, which is what lets Live judge a stale one.
std::unordered_map<Window*, std::unique_ptr<Window>>& Windows()
{
    static std::unordered_map<Window*, std::unique_ptr<Window>> windows;
    return windows;
}

// Leads from a widget back to its window and owns neither. An entry must be removed before its
// window is freed: the handlers in Track and ConnectNotifications take an entry as proof that
// their window pointer is still good.
std::unordered_map<const QObject*, Window*>& ByWidget()
{
    static std::unordered_map<const QObject*, Window*> byWidget;
    return byWidget;
}

// Holds addresses only and frees nothing; whoever creates a Font registers it and must unregister
// it before deleting it.
std::unordered_set<Font*>& Fonts()
{
    static std::unordered_set<Font*> fonts;
    return fonts;
}

std::unordered_set<Menu*>& Menus()
{
    static std::unordered_set<Menu*> menus;
    return menus;
}

// The characters 0x80 to 0x9F of Windows-1252 (0 where the code page has none).
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Bytes below 0x80 and from 0xA0 up have the same number in Unicode and are taken over as they
// are; the 32 between go through the table. 0x80 becomes U+20AC, and 0x81, which has no character,
// becomes the replacement character U+FFFD.
QString FromWindows1252(const char* text, std::size_t length)
{
    QString result;
    result.reserve(static_cast<qsizetype>(length));
    for (std::size_t i = 0; i < length; ++i) {
        // Must be unsigned: as a plain char a byte from 0x80 up could be negative, and the range
        // test would miss it.
        const auto byte = static_cast<unsigned char>(text[i]);
        char16_t ch = byte;
        if (byte >= 0x80 && byte < 0xA0)
            ch = kCp1252High[byte - 0x80] != 0 ? kCp1252High[byte - 0x80] : 0xFFFD;
        result.append(QChar(ch));
    }
    return result;
}

// A control with WS_TABSTOP takes the focus by Tab and by click, one without it by click alone.
Qt::FocusPolicy FocusPolicyFor(WindowKind kind, DWORD style)
{
    switch (kind) {
    case WindowKind::Edit:
    case WindowKind::ComboBox:
    case WindowKind::Button:
        return (style & WS_TABSTOP) != 0 ? Qt::StrongFocus : Qt::ClickFocus;
    default:
        // Self-drawn windows and statics take the focus only when the program gives it to them.
        return Qt::NoFocus;
    }
}

QWidget* MakeButton(DWORD style, const QString& text, QWidget* parent)
{
    // The button type is a number in the low bits, not a set of flags, so it is masked out and
    // compared as a whole.
    switch (style & BS_TYPEMASK) {
    case BS_GROUPBOX: {
        auto* box = new QGroupBox(StripMnemonic(text), parent);
        // A group box is a frame behind the controls inside it: it must not take their clicks.
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        return box;
    }
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE: {
        auto* check = new QCheckBox(text, parent);
        // BM_SETCHECK asks for this property before it shows the indeterminate mark.
        check->setTristate((style & BS_TYPEMASK) == BS_3STATE || (style & BS_TYPEMASK) == BS_AUTO3STATE);
        return check;
    }
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: {
        auto* radio = new QRadioButton(text, parent);
        // Qt clears the other auto-exclusive radio buttons of the same parent when one is checked.
        // A plain BS_RADIOBUTTON is left out of that, and the program moves the mark itself.
        radio->setAutoExclusive((style & BS_TYPEMASK) == BS_AUTORADIOBUTTON);
        return radio;
    }
    default: {
        auto* button = new QPushButton(text, parent);
        // Enter is the dialog's business (the default button's command), not the button's.
        button->setAutoDefault(false);
        button->setDefault((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
        return button;
    }
    }
}

QWidget* MakeStatic(DWORD style, DWORD exStyle, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(parent);
    const DWORD type = style & SS_TYPEMASK;
    if (type != SS_ICON) {
        // A QLabel without a buddy would show the ampersand marks as characters, so they are taken
        // out unless SS_NOPREFIX says they are real text. The plain format keeps text that looks
        // like HTML from being interpreted.
        label->setText((style & SS_NOPREFIX) != 0 ? text : StripMnemonic(text));
        label->setTextFormat(Qt::PlainText);
        Qt::Alignment align = Qt::AlignTop;
        align |= type == SS_CENTER ? Qt::AlignHCenter : type == SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
        label->setAlignment(align);
        // Only the three plain text types wrap; the others stay on one line.
        label->setWordWrap(type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT);
    }
    if ((exStyle & WS_EX_CLIENTEDGE) != 0) {
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // The width equals the 2 that ClientInset reports for a client edge; the two must stay
        // equal, or children and drawing would be off against the frame.
        label->setLineWidth(2);
    }
    return label;
}

QWidget* MakeEdit(DWORD style, DWORD exStyle, const QString& text, QWidget* parent)
{
    auto* edit = new QLineEdit(text, parent);
    // The alignment is a number in the two lowest style bits: 0 is left, 1 centre and 2 right.
    const DWORD align = style & 0x3;
    edit->setAlignment((align == ES_RIGHT ? Qt::AlignRight : align == ES_CENTER ? Qt::AlignHCenter : Qt::AlignLeft) |
                       Qt::AlignVCenter);
    edit->setFrame((style & WS_BORDER) != 0 || (exStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE)) != 0);
    edit->setReadOnly((style & ES_READONLY) != 0);
    if ((style & ES_PASSWORD) != 0)
        edit->setEchoMode(QLineEdit::Password);
    return edit;
}

QWidget* MakeCombo(DWORD style, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    // The list type is likewise a number from 1 to 3 in the lowest two bits, so testing single
    // bits would confuse the types. Only the pure drop-down list has no edit field.
    combo->setEditable((style & 0x3) == CBS_DROPDOWN || (style & 0x3) == CBS_SIMPLE);
    // By default Qt adds what the user types to the list when Enter is pressed; here the list
    // holds only what the program put there.
    combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

// Creates the bare widget for a kind, without geometry, focus or connections, which
// CreateWindowRecord adds. A tip ignores the parent and is a free-standing window, so no parent
// widget will delete it; DestroyWindowRecord does.
QWidget* MakeWidget(WindowKind kind, DWORD style, DWORD exStyle, const QString& text, QWidget* parent)
{
    switch (kind) {
    case WindowKind::Edit:
        return MakeEdit(style, exStyle, text, parent);
    case WindowKind::Button:
        return MakeButton(style, text, parent);
    case WindowKind::Static:
        return MakeStatic(style, exStyle, text, parent);
    case WindowKind::ComboBox:
        return MakeCombo(style, parent);
    case WindowKind::ToolTip: {
        auto* tip = new QLabel(nullptr, Qt::ToolTip | Qt::BypassGraphicsProxyWidget);
        tip->setForegroundRole(QPalette::ToolTipText);
        tip->setBackgroundRole(QPalette::ToolTipBase);
        tip->setAutoFillBackground(true);
        tip->setMargin(2);
        tip->setFrameStyle(QFrame::Box | QFrame::Plain);
        tip->setTextFormat(Qt::PlainText);
        return tip;
    }
    case WindowKind::Dialog: {
        // With a parent widget the dialog is still a window of its own, but one that the window
        // system keeps with its owner.
        auto* dialog = new QWidget(parent, parent != nullptr ? Qt::Dialog : Qt::Window);
        dialog->setAutoFillBackground(true);
        return dialog;
    }
    case WindowKind::Host:
        break;
    }
    // A self-drawn window: its painting and input are its messages.
    auto* host = new QWidget(parent, (style & WS_CHILD) == 0 ? Qt::Window : Qt::Widget);
    if (host->isWindow())
        host->setWindowTitle(text);
    return host;
}

// Turns the signals of a toolkit control into notifications for its parent. Each handler first
// checks that the widget still belongs to the window: after MakeSelfDrawn or the window's
// destruction the old control can live on for a while, and its captured window pointer must not be
// read then.
void ConnectNotifications(Window* window)
{
    QWidget* widget = window->widget;
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        QObject::connect(edit, &QLineEdit::textChanged, edit, [window, edit] {
            if (FromWidget(edit) == window && !window->settingText)
                NotifyParent(window, EN_CHANGE);
        });
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        // activated comes from the user only; a selection made by the program notifies nothing.
        QObject::connect(combo, &QComboBox::activated, combo, [window, combo] {
            if (FromWidget(combo) == window)
                NotifyParent(window, CBN_SELCHANGE);
        });
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        // Comes from a user's click or from BM_CLICK, but not from setting the check mark.
        QObject::connect(button, &QAbstractButton::clicked, button, [window, button] {
            if (FromWidget(button) == window)
                NotifyParent(window, BN_CLICKED);
        });
    }
}

// Links window and widget in both directions. It runs once at creation and again when
// MakeSelfDrawn puts a new widget in place.
void Track(Window* window, QWidget* widget)
{
    window->widget = widget;
    ByWidget()[widget] = window;
    widget->setMouseTracking(true);
    QObject::connect(widget, &QObject::destroyed, [window](QObject* gone) {
        auto& byWidget = ByWidget();
        auto it = byWidget.find(gone);
        // The captured window may be gone already, so it is only compared until the entry proves
        // it live. Of the deleted widget just the address is used, as its destructor is already
        // running.
        if (it == byWidget.end() || it->second != window)
            return;
        byWidget.erase(it);
        // The toolkit deleted the widget (for instance with its parent): the window goes too.
        if (Live(window) != nullptr && !window->destroying)
            DestroyWindowRecord(window);
    });
}

} // namespace

// Tells whether a handle is a living window by looking up its address, so a stale pointer does no
// harm. Code that has dispatched a message must ask again before using a window, because handlers
// may destroy it.
Window* Live(HWND hWnd)
{
    if (hWnd == nullptr)
        return nullptr;
    auto& windows = Windows();
    return windows.count(hWnd) != 0 ? hWnd : nullptr;
}

bool IsLiveFont(HFONT font) { return font != nullptr && Fonts().count(font) != 0; }
void RegisterFont(Font* font) { Fonts().insert(font); }
void UnregisterFont(Font* font) { Fonts().erase(font); }
bool IsLiveMenu(HMENU menu) { return menu != nullptr && Menus().count(menu) != 0; }
void RegisterMenu(Menu* menu) { Menus().insert(menu); }
void UnregisterMenu(Menu* menu) { Menus().erase(menu); }

Window* FromWidget(const QObject* widget)
{
    auto& byWidget = ByWidget();
    auto it = byWidget.find(widget);
    return it != byWidget.end() ? it->second : nullptr;
}

Window* FromWidgetOrAncestor(const QWidget* widget)
{
    // Finds the nearest enclosing window of the layer, so an inner part of a control, such as the
    // edit field of a combo box, leads to the control.
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (Window* window = FromWidget(w))
            return window;
        // A window of the toolkit's own (a message box) belongs to no window of the layer, even
        // when its owner is one; a control's pop-up (a combo box's list) belongs to the control.
        if (w->isWindow() && w->windowType() != Qt::Popup)
            return nullptr;
    }
    return nullptr;
}

WindowKind KindFromClassName(const char* className)
{
    // A class given as an atom is a small number in place of a pointer and must not be read as a
    // string.
    if (className == nullptr || IS_INTRESOURCE(className))
        return WindowKind::Host;
    // Class names ignore case, so "EDIT" and "Edit" are the same. A name not listed below gives a
    // Host window, which the program paints and drives itself.
    const QString name = QString::fromLatin1(className).toLower();
    if (name == "edit")
        return WindowKind::Edit;
    if (name == "button")
        return WindowKind::Button;
    if (name == "static")
        return WindowKind::Static;
    if (name == "combobox")
        return WindowKind::ComboBox;
    if (name == "tooltips_class32")
        return WindowKind::ToolTip;
    return WindowKind::Host;
}

// Builds the record, then the widget, then the links between them, and shows the window last.
// Showing and activating can already send messages, which need everything before them in place.
HWND CreateWindowRecord(WindowKind kind, const char* text, DWORD style, DWORD exStyle, const QRect& rect, HWND parent,
                        int id)
{
    EnsureEventBridge();
    Window* parentWindow = Live(parent);
    // A child needs a live parent and is refused with null otherwise; a pop-up may do without an
    // owner.
    if ((style & WS_CHILD) != 0 && parentWindow == nullptr)
        return nullptr;
    auto record = std::make_unique<Window>();
    Window* window = record.get();
    window->kind = kind;
    window->style = style;
    window->exStyle = exStyle;
    window->id = id;
    window->text = text != nullptr ? text : "";
    window->parent = parentWindow;
    // Moving the pointer into the map does not move the record, so window stays valid. It is
    // entered before the widget exists so that Live accepts it as soon as messages arrive.
    Windows().emplace(window, std::move(record));

    QWidget* parentWidget = parentWindow != nullptr ? parentWindow->widget.data() : nullptr;
    // Only child windows live inside their parent; a pop-up with an owner is a window of its own.
    QWidget* widget = MakeWidget(kind, style, exStyle, ToQString(window->text),
                                 (style & WS_CHILD) != 0 || kind == WindowKind::Dialog ? parentWidget : nullptr);
    Track(window, widget);
    if (kind == WindowKind::Edit)
        window->classCursor = Qt::IBeamCursor;
    widget->setFocusPolicy(FocusPolicyFor(kind, style));
    if (kind == WindowKind::Static && (style & SS_NOTIFY) == 0)
        // Statics let the mouse through to their parent, as Win32's answer HTTRANSPARENT does.
        widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A child's rectangle is relative to its parent's client area, while Qt counts from the
    // widget's corner. In a parent with an inset of 2, a child at 10, 10 is placed at 12, 12.
    const QPoint origin = (style & WS_CHILD) != 0 && parentWindow != nullptr ? ClientOrigin(parentWindow) : QPoint();
    widget->setGeometry(rect.translated(origin));
    widget->setEnabled((style & WS_DISABLED) == 0);
    // Children and owned pop-ups are kept in separate lists, but DestroyWindowRecord follows both.
    if (parentWindow != nullptr)
        ((style & WS_CHILD) != 0 ? parentWindow->children : parentWindow->owned).push_back(window);
    // The initial text is in the widget by now, so creating an edit sends no EN_CHANGE.
    ConnectNotifications(window);
    // A child without WS_VISIBLE has to be hidden explicitly, because Qt shows children that were
    // never hidden together with their parent. A top-level widget stays hidden until it is shown.
    if ((style & WS_VISIBLE) != 0) {
        widget->setVisible(true);
        // A visible top-level window becomes the active one as it is created; tips never do.
        if (widget->isWindow() && kind != WindowKind::ToolTip)
            ActivateNow(widget);
    } else if ((style & WS_CHILD) != 0)
        widget->setVisible(false);
    return window;
}

// Swaps the toolkit's control for a plain widget at the same place, so that painting and input
// reach the program as messages. The kind stays as it was, which is why other code tests selfDrawn
// before it casts the widget. A second call does nothing.
void MakeSelfDrawn(Window* window)
{
    QWidget* old = window->widget;
    if (old == nullptr || window->selfDrawn)
        return;
    // From now on WindowTextOf answers from the record, so the text of a button or an edit is
    // saved before its control goes.
    if (window->kind == WindowKind::Edit || window->kind == WindowKind::Button || window->kind == WindowKind::ComboBox) {
        if (auto* button = qobject_cast<QAbstractButton*>(old))
            window->text = FromQString(button->text());
        else if (auto* edit = qobject_cast<QLineEdit*>(old))
            window->text = FromQString(edit->text());
    }
    window->selfDrawn = true;
    window->classCursor.reset();
    auto* host = new QWidget(old->parentWidget());
    host->setGeometry(old->geometry());
    host->setFont(old->font());
    host->setEnabled(old->isEnabled());
    host->setFocusPolicy(Qt::NoFocus);
    host->setAttribute(Qt::WA_TransparentForMouseEvents, old->testAttribute(Qt::WA_TransparentForMouseEvents));
    // A new widget starts on top of its siblings; this puts it at the old one's place in the
    // stacking order.
    host->stackUnder(old);
    // Must come before the old widget is deleted: its destroyed handler then finds no entry and
    // leaves the window alone instead of destroying it.
    ByWidget().erase(old);
    Track(window, host);
    // isHidden gives the control's own setting even while its parent is not shown yet, where
    // isVisible would be false. It has to be read before the old widget is hidden below.
    host->setVisible(!old->isHidden());
    old->hide();
    old->deleteLater();
}

// Destroys a window with all it contains. WM_DESTROY reaches the parent before its children, while
// the children are still there; the record itself goes after them.
void DestroyWindowRecord(HWND hWnd)
{
    Window* window = Live(hWnd);
    // Stops a second call for the same window, for instance from its own WM_DESTROY handler or
    // from the widget's destroyed handler.
    if (window == nullptr || window->destroying)
        return;
    window->destroying = true;
    if (window->widget != nullptr && window->kind != WindowKind::Dialog)
        window->widget->hide();
    Dispatch(window, WM_DESTROY, 0, 0);
    // Works on a copy, because each child removes itself from this list as it is destroyed.
    for (HWND child : std::vector<HWND>(window->children))
        DestroyWindowRecord(child);
    for (HWND popup : std::vector<HWND>(window->owned))
        DestroyWindowRecord(popup);
    // The messages sent above run program code, so the record is looked up again before it is
    // used.
    window = Live(hWnd);
    if (window == nullptr)
        return;
    // From here on no program message is wanted for the window, so its timers go before the rest
    // is taken apart.
    window->timers.clear();
    window->hoverTimer.reset();
    if (CurrentCapture() == window)
        ChangeCapture(nullptr);
    if (Window* parent = Live(window->parent)) {
        std::erase(parent->children, window);
        std::erase(parent->owned, window);
    }
    // Kept in a local variable because the record is freed before the object's last call.
    CWnd* object = window->object;
    // Both the permanent and the temporary object lose their handle before the record is freed, so
    // neither keeps a pointer to it.
    window->object = nullptr;
    if (object != nullptr)
        object->m_hWnd = nullptr;
    if (window->temporary != nullptr)
        window->temporary->m_hWnd = nullptr;
    if (QWidget* widget = window->widget) {
        // Removed first, so that the destroyed signal of the later deletion finds no window.
        ByWidget().erase(widget);
        widget->hide();
        // Deleting a widget inside the toolkit's delivery of one of its own events is unsafe.
        widget->deleteLater();
    }
    // Frees the record; window must not be used after this. PostNcDestroy comes last because an
    // object commonly deletes itself there, so nothing may touch the object after it either.
    Windows().erase(window);
    if (object != nullptr)
        object->PostNcDestroy();
}

QString ToQString(const char* text)
{
    if (text == nullptr)
        return {};
    return ToQString(std::string(text));
}

// Takes the text as UTF-8 if all of it is valid, otherwise reads the whole as Windows-1252. The
// bytes C3 A9 give "é", and so does a lone E9, which is not valid UTF-8. The two are never mixed
// within one string.
QString ToQString(const std::string& text)
{
    // Stateless makes a sequence cut off at the end count as an error, instead of being held back
    // for a next call that never comes.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString result = decoder(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    if (!decoder.hasError())
        return result;
    return FromWindows1252(text.data(), text.size());
}

// The result is UTF-8 even when the text came in as Windows-1252, so a round trip can make it
// longer: the byte E9 returns as C3 A9.
std::string FromQString(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

QString StripMnemonic(const QString& text)
{
    QString result;
    result.reserve(text.size());
    // An ampersand is dropped and the character after it kept, whatever it is, so a doubled one
    // leaves a single one: "&Save && Exit" becomes "Save & Exit". One at the very end has nothing
    // to mark and disappears.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        else if (text[i] == u'&')
            continue;
        result.append(text[i]);
    }
    return result;
}

// Gives the border width between widget and client area, for the kinds whose frame the layer
// accounts for; a toolkit control counts as all client area. Placement, painting and hit tests
// share this number, so a change here moves them all. A client edge outranks the thinner borders.
int ClientInset(const Window* window)
{
    if (window == nullptr)
        return 0;
    const bool drawnByLayer = window->selfDrawn || window->kind == WindowKind::Host ||
                              window->kind == WindowKind::Static;
    if (!drawnByLayer)
        return 0;
    if ((window->exStyle & WS_EX_CLIENTEDGE) != 0)
        return 2;
    if ((window->exStyle & WS_EX_STATICEDGE) != 0 || (window->style & WS_BORDER) != 0)
        return 1;
    return 0;
}

QPoint ClientOrigin(const Window* window)
{
    const int inset = ClientInset(window);
    return {inset, inset};
}

QFont ReplacementFont(const char* faceName, int pointSize)
{
    // The template fonts of Windows do not exist here; DejaVu Sans (a Debian core font) stands in,
    // else the toolkit's default sans-serif font.
    // The family is not looked up first: asking the font database sends each name through the
    // font configuration's substitution rules, which costs start-up time, and a family that is
    // not installed falls back to the sans-serif default by the style hint anyway.
    const QString wanted = faceName != nullptr ? QString::fromUtf8(faceName) : QString();
    // Face names that begin with "MS " are Windows fonts and are replaced, as is a null or empty
    // name. A size of 0 or less becomes 8 points.
    const bool usable = !wanted.isEmpty() && !wanted.startsWith(QStringLiteral("MS "));
    QFont font(usable ? wanted : QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(pointSize > 0 ? pointSize : 8);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

LOGFONT LogFontOf(const QFont& font)
{
    LOGFONT lf{};
    // QFontInfo describes the font really in use after substitution, so the program sees the size
    // and family on the screen rather than those it asked for.
    const QFontInfo info(font);
    // A negative height means the height of the characters without extra leading: 13 pixels are
    // reported as -13. QFontOf reads the sign the same way.
    lf.lfHeight = -info.pixelSize();
    lf.lfWeight = font.bold() ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = font.italic() ? 1 : 0;
    lf.lfUnderline = font.underline() ? 1 : 0;
    lf.lfStrikeOut = font.strikeOut() ? 1 : 0;
    lf.lfCharSet = DEFAULT_CHARSET;
    const QByteArray family = info.family().toUtf8();
    std::strncpy(lf.lfFaceName, family.constData(), LF_FACESIZE - 1);
    return lf;
}

QFont QFontOf(const LOGFONT& logFont)
{
    // One byte longer than the field and filled with zeros, so a face name that uses the whole
    // field is still terminated.
    char face[LF_FACESIZE + 1] = {};
    std::memcpy(face, logFont.lfFaceName, LF_FACESIZE);
    QFont font = ReplacementFont(face, 8);
    // The sign decides how the height is read: -13 gives 13 pixels, 16 gives 16 * 7 / 8 = 14. A
    // height of 1 would round down to 0, so the result is kept at 1 or more. A height of 0 leaves
    // the 8 points set above.
    if (logFont.lfHeight < 0)
        font.setPixelSize(static_cast<int>(-logFont.lfHeight));
    else if (logFont.lfHeight > 0)
        // A positive height is the cell height; the character height is about 7/8 of it.
        font.setPixelSize(std::max(1, static_cast<int>(logFont.lfHeight) * 7 / 8));
    // Weights are reduced to two: 600 and above is bold, everything below normal.
    font.setWeight(logFont.lfWeight >= 600 ? QFont::Bold : QFont::Normal);
    font.setItalic(logFont.lfItalic != 0);
    font.setUnderline(logFont.lfUnderline != 0);
    font.setStrikeOut(logFont.lfStrikeOut != 0);
    return font;
}

// Equal fonts share one handle, so asking repeatedly does not pile up Font objects. The list owns
// them until the program ends, so callers must not delete what they get; holding them by pointer
// keeps the handles valid as the list grows.
HFONT SharedFont(const QFont& qfont)
{
    static std::vector<std::unique_ptr<Font>> shared;
    for (const auto& font : shared) {
        if (font->font == qfont)
            return font.get();
    }
    auto font = std::make_unique<Font>();
    font->font = qfont;
    font->logFont = LogFontOf(qfont);
    RegisterFont(font.get());
    shared.push_back(std::move(font));
    return shared.back().get();
}

// The font set by the program comes first, if it is still live, then the widget's own, then the
// application's. A deleted font is passed over rather than read, and a null window is allowed.
QFont WindowFont(const Window* window)
{
    if (window != nullptr && IsLiveFont(window->font))
        return window->font->font;
    if (window != nullptr && window->widget != nullptr)
        return window->widget->font();
    return QApplication::font();
}

void ActivateNow(QWidget* topLevel)
{
    // Through the window system only: forcing the toolkit's idea of the active window behind
    // its back crashes its Wayland plugin on a seat without keyboard.
    topLevel->activateWindow();
    WaitForActivation(topLevel);
}

} // namespace platform
