// Default processing of messages, per window class: the Win32 behaviour of edits, buttons,
// statics, combo boxes, dialogs and self-drawn windows on top of their Qt widgets.
#include "DeviceContext.h"
#include "WindowRecord.h"

#include "CMenu.h"
#include "CWnd.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// Packs a WM_COMMAND parameter with the id in the low word and the notification code in the high
// word, each cut to 16 bits. The step through DWORD keeps a code with its top bit set from being
// sign-extended into the upper half of a 64-bit WPARAM.
WPARAM CommandWParam(int id, UINT code)
{
    return static_cast<WPARAM>(static_cast<DWORD>(MAKELONG(static_cast<WORD>(id), static_cast<WORD>(code))));
}

// Climbs from a child to the window that holds it and stops at the first window without WS_CHILD,
// so an owned pop-up counts as its own top level. A child whose parent is no longer live is
// returned itself; the result is null only for a null argument.
Window* TopLevelOf(Window* window)
{
    while (window != nullptr && (window->style & WS_CHILD) != 0 && Live(window->parent) != nullptr)
        window = window->parent;
    return window;
}

// Follows the WM_GETTEXT contract: bufferMax includes the terminator, the returned count does not.
// "Hello" with a bufferMax of 4 copies "Hel" plus the zero byte and returns 3.
LRESULT CopyText(const std::string& text, WPARAM bufferMax, LPARAM buffer)
{
    auto* out = reinterpret_cast<char*>(buffer);
    // A bufferMax of 0 must leave here, because bufferMax - 1 is unsigned and would wrap round to
    // a huge limit.
    if (out == nullptr || bufferMax == 0)
        return 0;
    const std::size_t count = std::min<std::size_t>(text.size(), bufferMax - 1);
    std::memcpy(out, text.data(), count);
    out[count] = '\0';
    return static_cast<LRESULT>(count);
}

// The user can change the text of an edit or a combo box, so those are read from the widget; the
// other kinds answer from the record. The selfDrawn test has to come before the casts:
// MakeSelfDrawn keeps the kind but puts a plain QWidget in place of the control.
std::string WindowTextOf(const Window* window)
{
    QWidget* widget = window->widget;
    if (widget == nullptr || window->selfDrawn)
        return window->text;
    switch (window->kind) {
    case WindowKind::Edit:
        return FromQString(static_cast<QLineEdit*>(widget)->text());
    case WindowKind::ComboBox:
        return FromQString(static_cast<QComboBox*>(widget)->currentText());
    default:
        return window->text;
    }
}

void SetWindowTextOf(Window* window, const std::string& text)
{
    // The record takes the text even when there is no widget or the widget shows none, since
    // PaintDefault and WindowTextOf read it from there.
    window->text = text;
    QWidget* widget = window->widget;
    if (widget == nullptr)
        return;
    const QString qtext = ToQString(text);
    // Tested before the kind, because a self-drawn edit or button still has its old kind while its
    // widget can no longer be cast to the control's type.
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
    case WindowKind::Edit: {
        auto* edit = static_cast<QLineEdit*>(widget);
        // The flag silences the textChanged handler set up in ConnectNotifications. Without it a
        // changed text would send EN_CHANGE twice, once from the signal and once from the explicit
        // call below.
        window->settingText = true;
        edit->setText(qtext);
        window->settingText = false;
        // An edit notifies every setting of its text, changed or not, before the setter returns.
        NotifyParent(window, EN_CHANGE);
        break;
    }
    case WindowKind::Button:
        // A QGroupBox is not a QAbstractButton, so it needs its own test. Its title loses the
        // ampersand marks, while the other buttons receive the text as it is and let Qt turn the
        // marks into mnemonics.
        if (auto* box = qobject_cast<QGroupBox*>(widget))
            box->setTitle(StripMnemonic(qtext));
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            button->setText(qtext);
        break;
    case WindowKind::Static:
        // An icon static keeps its label text unset, because QLabel holds either a text or a
        // pixmap and setText would throw the icon away.
        if ((window->style & SS_TYPEMASK) != SS_ICON)
            static_cast<QLabel*>(widget)->setText((window->style & SS_NOPREFIX) != 0 ? qtext : StripMnemonic(qtext));
        break;
    case WindowKind::ComboBox: {
        auto* combo = static_cast<QComboBox*>(widget);
        // A combo box without an edit field shows its selected item, so there only the stored text
        // changes.
        if (combo->isEditable())
            combo->setEditText(qtext);
        break;
    }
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
        // The answer comes from the style bits, which BM_SETSTYLE rewrites. A dialog that moves
        // its default button by that message therefore sees the new role at the next query.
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

// Draws the content of a static or button that the program has made self-drawn but whose painting
// it left to the default. A Host window has no content of its own and gets nothing here beyond the
// background filled by WM_ERASEBKGND.
void PaintDefault(Window* window)
{
    QPainter* painter = PainterFor(window);
    if (painter == nullptr || window->widget == nullptr)
        return;
    // The border is taken off both sides, while the rectangle still starts at 0,0 because drawing
    // is in client coordinates. A widget of 100 by 40 with an inset of 2 has a client area of 96
    // by 36.
    const int inset = ClientInset(window);
    const QRect client(QPoint(), window->widget->size() - QSize(2 * inset, 2 * inset));
    if (window->kind != WindowKind::Static && window->kind != WindowKind::Button)
        return;
    if (window->kind == WindowKind::Static && (window->style & SS_TYPEMASK) == SS_ICON) {
        if (window->staticIcon != nullptr)
            painter->drawPixmap(0, 0, IconPixmap(window->staticIcon, 32));
        return;
    }
    // Saved and restored so that the font and pen set here do not stay behind in a painter that
    // others may go on using.
    painter->save();
    painter->setFont(WindowFont(window));
    const bool enabled = (window->style & WS_DISABLED) == 0;
    painter->setPen(ToQColor(GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT)));
    int flags = Qt::AlignTop | Qt::TextWordWrap;
    // A button replaces the flags as a whole, which also drops the word wrap: its caption is one
    // centred line. A static adds its alignment to the top-aligned, wrapped default.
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

// Handles the edit messages on the real QLineEdit. Every case leaves handled true, even when its
// result is 0; only the default branch clears it, which sends DefaultProcessing on to the common
// messages.
LRESULT EditProc(Window* window, QLineEdit* edit, UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    handled = true;
    switch (message) {
    case EM_SETSEL: {
        const int length = static_cast<int>(edit->text().size());
        auto start = static_cast<int>(static_cast<INT_PTR>(wParam));
        auto end = static_cast<int>(lParam);
        // A start of -1 removes the selection, whatever the end is.
        if (start == -1) {
            edit->deselect();
            return 0;
        }
        // A negative end means the end of the text, so the usual pair 0 and -1 selects everything:
        // for "Hello" it becomes setSelection(0, 5). An end before the start gives a negative
        // length, which QLineEdit takes as a selection made backwards.
        if (end < 0 || end > length)
            end = length;
        start = std::clamp(start, 0, length);
        edit->setSelection(start, end - start);
        return 0;
    }
    case EM_GETSEL: {
        // Without a selection both ends are the cursor position, so a caller can use this message
        // to find the caret.
        int start = edit->hasSelectedText() ? static_cast<int>(edit->selectionStart()) : edit->cursorPosition();
        int end = edit->hasSelectedText() ? static_cast<int>(edit->selectionEnd()) : start;
        // Either pointer may be null. The pointers receive the full values, while the return value
        // has room for only 16 bits of each.
        if (auto* p = reinterpret_cast<DWORD*>(wParam))
            *p = static_cast<DWORD>(start);
        if (auto* p = reinterpret_cast<DWORD*>(lParam))
            *p = static_cast<DWORD>(end);
        return static_cast<LRESULT>(static_cast<DWORD>(MAKELONG(static_cast<WORD>(start), static_cast<WORD>(end))));
    }
    case EM_REPLACESEL:
        // QLineEdit::insert replaces the selected text, or inserts at the cursor when nothing is
        // selected. The change arrives at the parent as EN_CHANGE through the textChanged handler,
        // so nothing is notified here.
        edit->insert(ToQString(reinterpret_cast<const char*>(lParam)));
        return 0;
    case EM_LIMITTEXT:
        // Zero asks for the largest limit, not for an empty edit. Both 0 and 40000 end up as
        // 32767, while 20 stays 20.
        edit->setMaxLength(wParam == 0 || wParam > 32767 ? 32767 : static_cast<int>(wParam));
        return 0;
    case EM_SETREADONLY:
        edit->setReadOnly(wParam != 0);
        return TRUE;
    case EM_LINELENGTH:
        return static_cast<LRESULT>(edit->text().size());
    case WM_CUT:
        edit->cut();
        return 0;
    case WM_COPY:
        edit->copy();
        return 0;
    case WM_PASTE:
        edit->paste();
        return 0;
    case WM_CLEAR:
        edit->del();
        return 0;
    case WM_UNDO:
        edit->undo();
        return TRUE;
    case WM_SETFOCUS:
        // The focus change needs both the toolkit's own handling and the notification to the
        // parent. As handled stays true, the common code does not request the toolkit default a
        // second time.
        RequestToolkitDefault(window);
        NotifyParent(window, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        RequestToolkitDefault(window);
        NotifyParent(window, EN_KILLFOCUS);
        return 0;
    default:
        handled = false;
        return 0;
    }
}

LRESULT ComboProc(Window* window, QComboBox* combo, UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    handled = true;
    // The count and the validity of the index are taken before the message acts, so they describe
    // the list as it was. For messages whose wParam is no index, such as CB_ADDSTRING, index and
    // valid mean nothing and are not used.
    const int count = combo->count();
    const auto index = static_cast<int>(static_cast<INT_PTR>(wParam));
    const bool valid = index >= 0 && index < count;
    switch (message) {
    case CB_ADDSTRING: {
        const QString text = ToQString(reinterpret_cast<const char*>(lParam));
        int at = count;
        // Finds the place behind all entries that sort before or equal to the new one, ignoring
        // case. Adding "Banana" to "Apple" and "cherry" passes "Apple", stops at "cherry" and
        // returns 1; a duplicate goes after its equals.
        if ((window->style & CBS_SORT) != 0) {
            at = 0;
            while (at < count && QString::compare(combo->itemText(at), text, Qt::CaseInsensitive) <= 0)
                ++at;
        }
        combo->insertItem(at, text);
        // QComboBox makes the first item added to an empty list current by itself. Later additions
        // leave the selection alone, hence the test for a count of 0.
        if (combo->currentIndex() != -1 && count == 0)
            combo->setCurrentIndex(-1); // adding gives no selection
        return at;
    }
    case CB_INSERTSTRING: {
        // An index of -1, or one beyond the end, appends. The position is the caller's even with
        // CBS_SORT, which only CB_ADDSTRING obeys.
        const int at = index < 0 || index > count ? count : index;
        // Read before the insertion, because inserting into an empty list would select the new
        // item.
        const int selected = combo->currentIndex();
        combo->insertItem(at, ToQString(reinterpret_cast<const char*>(lParam)));
        if (selected == -1)
            combo->setCurrentIndex(-1);
        return at;
    }
    case CB_DELETESTRING:
        if (!valid)
            return CB_ERR;
        combo->removeItem(index);
        // The result is the number of items left, so it is asked for again: count still holds the
        // number before the removal.
        return combo->count();
    case CB_RESETCONTENT:
        combo->clear();
        return 0;
    case CB_GETCOUNT:
        return count;
    case CB_GETCURSEL:
        // With nothing selected Qt gives -1, which is also the value of CB_ERR, so no translation
        // is needed.
        return combo->currentIndex();
    case CB_SETCURSEL:
        // A selection made by the program notifies nothing; an index out of range clears it.
        combo->setCurrentIndex(valid ? index : -1);
        return valid ? index : CB_ERR;
    case CB_GETLBTEXT:
        if (!valid)
            return CB_ERR;
        // The message carries no buffer size, so the limit passed is practically none. The caller
        // must provide the length from CB_GETLBTEXTLEN plus one byte for the terminator.
        return CopyText(FromQString(combo->itemText(index)), 0x7FFFFFFF, lParam);
    case CB_GETLBTEXTLEN:
        // Counts the bytes of the UTF-8 text, not its characters, so that it agrees with what
        // CB_GETLBTEXT copies: "é" counts as 2.
        return valid ? static_cast<LRESULT>(FromQString(combo->itemText(index)).size()) : CB_ERR;
    case CB_FINDSTRINGEXACT: {
        const QString text = ToQString(reinterpret_cast<const char*>(lParam));
        for (int i = 0; i < count; ++i) {
            // The search starts after the given index and wraps round to end on that index itself.
            // With 4 items and an index of 2 it visits 3, 0, 1, 2; an index of -1 starts at item
            // 0. An empty list never enters the loop, so there is no division by zero.
            const int at = (index + 1 + i) % count;
            // A start outside the list finds nothing; the check must stay ahead of the use of at,
            // which may be negative for such a start.
            if (index < -1 || index >= count)
                break;
            if (QString::compare(combo->itemText(at), text, Qt::CaseInsensitive) == 0)
                return at;
        }
        return CB_ERR;
    }
    case CB_SHOWDROPDOWN:
        if (wParam != 0)
            combo->showPopup();
        else
            combo->hidePopup();
        return TRUE;
    case CB_GETDROPPEDSTATE:
        return combo->view() != nullptr && combo->view()->isVisible() ? TRUE : FALSE;
    case CB_GETITEMDATA:
        // An item whose data was never set answers 0. Data of -1 cannot be told from CB_ERR by the
        // result alone.
        return valid ? static_cast<LRESULT>(combo->itemData(index).toLongLong()) : CB_ERR;
    case CB_SETITEMDATA:
        if (!valid)
            return CB_ERR;
        // Kept as a 64-bit integer because programs store pointers as item data.
        combo->setItemData(index, QVariant::fromValue<qlonglong>(static_cast<qlonglong>(lParam)));
        return 0;
    case WM_SETFOCUS:
        RequestToolkitDefault(window);
        NotifyParent(window, CBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        RequestToolkitDefault(window);
        NotifyParent(window, CBN_KILLFOCUS);
        return 0;
    default:
        handled = false;
        return 0;
    }
}

// Serves push buttons, check boxes and radio buttons. A group box has the same window kind but is
// no QAbstractButton, so ClassProc does not bring it here and its messages get the common
// processing.
LRESULT ButtonProc(Window* window, QAbstractButton* button, UINT message, WPARAM wParam, LPARAM, bool& handled)
{
    handled = true;
    auto* check = qobject_cast<QCheckBox*>(button);
    switch (message) {
    case BM_GETCHECK:
        // The third state has to be read through checkState, because isChecked has only two
        // answers.
        if (check != nullptr)
            return check->checkState() == Qt::Checked ? BST_CHECKED
                   : check->checkState() == Qt::PartiallyChecked ? BST_INDETERMINATE : BST_UNCHECKED;
        return button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
    case BM_SETCHECK: {
        // Setting the check mark is not a click: no BN_CLICKED.
        const QSignalBlocker blocker(button);
        // The indeterminate mark is accepted only by a box created with one of the three-state
        // styles; on a two-state box it clears the mark. Push buttons are not checkable and ignore
        // the message.
        if (check != nullptr)
            check->setCheckState(wParam == BST_CHECKED ? Qt::Checked
                                 : wParam == BST_INDETERMINATE && check->isTristate() ? Qt::PartiallyChecked
                                                                                      : Qt::Unchecked);
        else if (button->isCheckable())
            button->setChecked(wParam == BST_CHECKED);
        return 0;
    }
    case BM_GETSTATE: {
        // The bits add up: a checked box that has the focus but is not held down answers 0x0009.
        LRESULT state = 0;
        if (button->isChecked())
            state |= BST_CHECKED;
        if (button->isDown())
            state |= 0x0004;
        if (button->hasFocus())
            state |= 0x0008;
        return state;
    }
    case BM_SETSTATE:
        button->setDown(wParam != 0);
        return 0;
    case BM_CLICK:
        // click() emits the clicked signal, and the handler from ConnectNotifications turns that
        // into BN_CLICKED, so the parent sees the same as after a mouse click. A disabled button
        // does nothing.
        if (button->isEnabled())
            button->click();
        return 0;
    case BM_SETSTYLE:
        // Only the low 16 bits, which belong to the button class, are replaced; the WS_ bits above
        // them survive. A style of 0x50010000 with BS_DEFPUSHBUTTON becomes 0x50010001. The
        // widget's default flag is then set to match, since DialogCode reads the style and Qt its
        // own flag.
        window->style = (window->style & ~0xFFFFu) | (static_cast<DWORD>(wParam) & 0xFFFF);
        if (auto* push = qobject_cast<QPushButton*>(button))
            push->setDefault((wParam & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
        return 0;
    default:
        handled = false;
        return 0;
    }
}

// The label is null for a self-drawn static, whose widget is a plain QWidget. The icon is still
// recorded then, because PaintDefault draws it from the record.
LRESULT StaticProc(Window* window, QLabel* label, UINT message, WPARAM wParam, LPARAM, bool& handled)
{
    handled = true;
    switch (message) {
    case STM_SETICON: {
        // The previous icon goes back to the caller and is not freed here; the record merely holds
        // the handle.
        HICON old = window->staticIcon;
        window->staticIcon = reinterpret_cast<HICON>(wParam);
        if (label != nullptr) {
            label->setPixmap(IconPixmap(window->staticIcon, 32));
            // An icon static takes the size of its icon.
            label->resize(32, 32);
        }
        return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETICON:
        return reinterpret_cast<LRESULT>(window->staticIcon);
    default:
        handled = false;
        return 0;
    }
}

// Messages that belong to one class of window; handled is false for the common ones.
LRESULT ClassProc(Window* window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    handled = false;
    // Tips and statics are tested first because their messages must work in a self-drawn window
    // too. A self-drawn edit, combo box or button has lost its control and falls through to the
    // common processing.
    if (window->kind == WindowKind::ToolTip)
        return ToolTipProc(window, message, wParam, lParam, handled);
    if (window->kind == WindowKind::Static)
        return StaticProc(window, qobject_cast<QLabel*>(window->widget.data()), message, wParam, lParam, handled);
    if (window->selfDrawn || window->widget == nullptr)
        return 0;
    if (auto* edit = qobject_cast<QLineEdit*>(window->widget.data()))
        return EditProc(window, edit, message, wParam, lParam, handled);
    if (auto* combo = qobject_cast<QComboBox*>(window->widget.data()))
        return ComboProc(window, combo, message, wParam, lParam, handled);
    if (auto* button = qobject_cast<QAbstractButton*>(window->widget.data()))
        return ButtonProc(window, button, message, wParam, lParam, handled);
    return 0;
}

// Rebuilds the whole icon from both slots each time, so replacing the small icon keeps the big
// one. Empty slots are left out, and with both empty the window gets an empty icon. Child windows
// have no icon to show and are skipped.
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
    if (const Icon* record = LookUpIcon(window->bigIcon); record != nullptr)
        for (const QPixmap& pixmap : record->larger)
            icon.addPixmap(pixmap);
    window->widget->setWindowIcon(icon);
}

// A system command concerns the whole top-level window, whichever window inside it received the
// message. Minimizing and maximizing are ignored unless the window has the matching box in its
// style.
LRESULT SysCommand(Window* window, WPARAM wParam, LPARAM lParam)
{
    Window* top = TopLevelOf(window);
    QWidget* widget = top != nullptr ? top->widget.data() : nullptr;
    // The low four bits of a system command are reserved for the system and must be masked off
    // before comparing: 0xF063 is still SC_CLOSE, 0xF060.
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
            // A mouse position comes as two signed 16-bit screen coordinates. The cast to short
            // keeps points left of or above the main screen: 0xFFF6 is -10, not 65526. From the
            // keyboard the menu opens at the window's top-left corner.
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
    // Statics without SS_NOTIFY let the mouse through, so a click on the icon arrives at the
    // dialog, which has to compare positions itself.
    for (HWND child : dialog->children) {
        Window* c = Live(child);
        if (c == nullptr || c->widget == nullptr || c->kind != WindowKind::Static ||
            (c->style & SS_TYPEMASK) != SS_ICON || c->widget->isHidden())
            continue;
        // A child's geometry is measured from the corner of the dialog's widget and the click from
        // its client area, so the origin is added before comparing.
        if (c->widget->geometry().contains(client + ClientOrigin(dialog)))
            return true;
    }
    return false;
}

// Where a menu opened from the keyboard appears: under the focused control of the window, else
// at the window's top-left corner.
QPoint KeyboardMenuPosition(Window* window)
{
    // The focused window counts only if the walk up its parents meets this window; a focus
    // elsewhere must not pull the menu away.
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
    // A window without a class cursor shows the arrow. The loop looks for the standard cursor with
    // the same shape, and a shape that none of them has ends at the arrow too.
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
        // The parent is asked first and may settle the cursor for its child by a non-zero answer.
        // As the parent's own default does the same, the question travels up to the top before any
        // window sets a cursor.
        if (Window* parent = Live(window->parent)) {
            if (Dispatch(parent, WM_SETCURSOR, wParam, lParam) != 0)
                return TRUE;
        }
    }
    // wParam names the window under the mouse. A parent that was asked on behalf of its child
    // therefore answers FALSE here, and the child goes on to set its own class cursor.
    if (reinterpret_cast<HWND>(wParam) != window || window->widget == nullptr)
        return FALSE;
    // Through SetCursor, as the system's default does, so that GetCursor reports the class
    // cursor and a program's own cursor (a hand over a picture) is really gone again.
    SetCursorWindow(window);
    ::SetCursor(ClassCursorHandle(window));
    return TRUE;
}

} // namespace

// The end of the line for messages the program did not handle. The window's class gets the message
// first, and what it leaves goes to the common cases. A handle that is not live answers 0 without
// being read.
LRESULT DefaultProcessing(Window* window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (Live(window) == nullptr)
        return 0;
    bool handled = false;
    const LRESULT classResult = ClassProc(window, message, wParam, lParam, handled);
    if (handled)
        return classResult;
    // True when the widget is a plain QWidget that cannot paint itself, so that background and
    // content must come from here.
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
        // A handle that is not a registered font is stored as null, which makes WindowFont fall
        // back to the widget's font. The low word of lParam asks for an immediate repaint.
        window->font = IsLiveFont(reinterpret_cast<HFONT>(wParam)) ? reinterpret_cast<HFONT>(wParam) : nullptr;
        if (window->widget != nullptr) {
            window->widget->setFont(WindowFont(window));
            if (LOWORD(static_cast<DWORD_PTR>(lParam)) != 0)
                window->widget->update();
        }
        return 0;
    case WM_GETFONT:
        // Checked again, since the program may have deleted the font after setting it.
        return reinterpret_cast<LRESULT>(IsLiveFont(window->font) ? window->font : nullptr);
    case WM_SETICON: {
        // Any wParam other than ICON_BIG means the small slot. The old handle is returned so that
        // the caller can dispose of it.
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
        // Closing a dialog is turned into its Cancel command, so the program's Cancel handler
        // decides what happens and the dialog may stay open. Other windows are destroyed at once.
        if (window->kind == WindowKind::Dialog)
            Dispatch(window, WM_COMMAND, CommandWParam(IDCANCEL, BN_CLICKED), 0);
        else
            DestroyWindowRecord(window);
        return 0;
    case WM_SYSCOMMAND:
        return SysCommand(window, wParam, lParam);
    case WM_SYSKEYDOWN:
        if (wParam == VK_SPACE) {
            // Alt+Space opens the system menu of the top-level window, even when a control inside
            // it has the focus.
            Dispatch(TopLevelOf(window), WM_SYSCOMMAND, SC_KEYMENU, ' ');
            return 0;
        }
        // VK_F1 + 3 is F4. Alt+F4 goes through SC_CLOSE and WM_CLOSE as two dispatched messages,
        // so a program can step in at either.
        if (wParam == VK_F1 + 3) {
            Dispatch(TopLevelOf(window), WM_SYSCOMMAND, SC_CLOSE, 0);
            return 0;
        }
        RequestToolkitDefault(window);
        return 0;
    case WM_RBUTTONUP: {
        RequestToolkitDefault(window);
        const QPoint global = QCursor::pos();
        // The screen position is packed into two 16-bit words and read back as signed values by
        // WM_CONTEXTMENU: -10, 20 travels as 0xFFF6 and 0x0014.
        Dispatch(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window),
                 MAKELPARAM(static_cast<WORD>(static_cast<short>(global.x())), static_cast<WORD>(static_cast<short>(global.y()))));
        return 0;
    }
    case WM_CONTEXTMENU: {
        // From the keyboard the position is -1, -1: the menu opens at the focused control.
        const bool fromKeyboard = static_cast<DWORD>(lParam) == 0xFFFFFFFF;
        // The first branch that fits wins. A dialog shows its system menu, and a toolkit edit its
        // own editing menu. Other children pass the message up with wParam unchanged, so it still
        // names the window where it began.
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
            // The position -1, -1 marks a menu asked for by keyboard. It is built as a 32-bit
            // value and compared as one on arrival, so the upper half of lParam does not matter.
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
        // The toolkit's own controls paint themselves; only plain widgets are drawn here.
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
    // These end here with 0 and, unlike the default branch, without a request for the toolkit's
    // own handling.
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
