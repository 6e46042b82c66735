// The edit control on a QLineEdit: its messages (selection, replacing, limits, the clipboard,
// undo), EN_CHANGE for every change of its text, and EN_SETFOCUS / EN_KILLFOCUS.
#include "ControlProcs.h"

#include <QLineEdit>

#include <algorithm>

namespace platform {

LRESULT EditProc(Window* window, QLineEdit* edit, UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    handled = true;
    switch (message) {
    case EM_SETSEL: {
        const int length = static_cast<int>(edit->text().size());
        auto start = static_cast<int>(static_cast<INT_PTR>(wParam));
        auto end = static_cast<int>(lParam);
        if (start == -1) {
            edit->deselect();
            return 0;
        }
        if (end < 0 || end > length)
            end = length;
        start = std::clamp(start, 0, length);
        edit->setSelection(start, end - start);
        return 0;
    }
    case EM_GETSEL: {
        int start = edit->hasSelectedText() ? static_cast<int>(edit->selectionStart()) : edit->cursorPosition();
        int end = edit->hasSelectedText() ? static_cast<int>(edit->selectionEnd()) : start;
        if (auto* p = reinterpret_cast<DWORD*>(wParam))
            *p = static_cast<DWORD>(start);
        if (auto* p = reinterpret_cast<DWORD*>(lParam))
            *p = static_cast<DWORD>(end);
        return static_cast<LRESULT>(static_cast<DWORD>(MAKELONG(static_cast<WORD>(start), static_cast<WORD>(end))));
    }
    case EM_REPLACESEL:
        edit->insert(ToQString(reinterpret_cast<const char*>(lParam)));
        return 0;
    case EM_LIMITTEXT:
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

void ConnectEditNotifications(Window* window, QLineEdit* edit)
{
    QObject::connect(edit, &QLineEdit::textChanged, edit, [window, edit] {
        // A text set by the program is notified by the setter itself, exactly once.
        if (FromWidget(edit) == window && !window->edit.settingText)
            NotifyParent(window, EN_CHANGE);
    });
}

std::string EditText(const QLineEdit* edit) { return FromQString(edit->text()); }

void SetEditText(Window* window, QLineEdit* edit, const QString& text)
{
    window->edit.settingText = true;
    edit->setText(text);
    window->edit.settingText = false;
    // An edit notifies every setting of its text, changed or not, before the setter returns.
    NotifyParent(window, EN_CHANGE);
}

} // namespace platform
