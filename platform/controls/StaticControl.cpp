// The static control on a QLabel: its text (with or without mnemonic marks) and the icon of an
// SS_ICON static (STM_SETICON / STM_GETICON), which self-drawn statics keep as well.
#include "ControlProcs.h"

#include <QLabel>

namespace platform {

LRESULT StaticProc(Window* window, QLabel* label, UINT message, WPARAM wParam, LPARAM, bool& handled)
{
    handled = true;
    switch (message) {
    case STM_SETICON: {
        HICON old = window->staticControl.icon;
        window->staticControl.icon = reinterpret_cast<HICON>(wParam);
        if (label != nullptr) {
            label->setPixmap(IconPixmap(window->staticControl.icon, 32));
            // An icon static takes the size of its icon.
            label->resize(32, 32);
        }
        return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETICON:
        return reinterpret_cast<LRESULT>(window->staticControl.icon);
    default:
        handled = false;
        return 0;
    }
}

void SetStaticText(const Window* window, QLabel* label, const QString& text)
{
    if ((window->style & SS_TYPEMASK) != SS_ICON)
        label->setText((window->style & SS_NOPREFIX) != 0 ? text : StripMnemonic(text));
}

} // namespace platform
