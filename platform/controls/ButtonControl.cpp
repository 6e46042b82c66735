// The button control on Qt's buttons (push button, check box, radio button, group box): its
// check state and push state, clicks made by the program, BM_SETSTYLE, and BN_CLICKED.
#include "ControlProcs.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>

namespace platform {

LRESULT ButtonProc(Window* window, QAbstractButton* button, UINT message, WPARAM wParam, LPARAM, bool& handled)
{
    handled = true;
    auto* check = qobject_cast<QCheckBox*>(button);
    switch (message) {
    case BM_GETCHECK:
        if (check != nullptr)
            return check->checkState() == Qt::Checked ? BST_CHECKED
                   : check->checkState() == Qt::PartiallyChecked ? BST_INDETERMINATE : BST_UNCHECKED;
        return button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
    case BM_SETCHECK: {
        // Setting the check mark is not a click: no BN_CLICKED.
        const QSignalBlocker blocker(button);
        if (check != nullptr)
            check->setCheckState(wParam == BST_CHECKED ? Qt::Checked
                                 : wParam == BST_INDETERMINATE && check->isTristate() ? Qt::PartiallyChecked
                                                                                      : Qt::Unchecked);
        else if (button->isCheckable())
            button->setChecked(wParam == BST_CHECKED);
        return 0;
    }
    case BM_GETSTATE: {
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
        if (button->isEnabled())
            button->click();
        return 0;
    case BM_SETSTYLE:
        window->style = (window->style & ~0xFFFFu) | (static_cast<DWORD>(wParam) & 0xFFFF);
        if (auto* push = qobject_cast<QPushButton*>(button))
            push->setDefault((wParam & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
        return 0;
    default:
        handled = false;
        return 0;
    }
}

void ConnectButtonNotifications(Window* window, QAbstractButton* button)
{
    QObject::connect(button, &QAbstractButton::clicked, button, [window, button] {
        if (FromWidget(button) == window)
            NotifyParent(window, BN_CLICKED);
    });
}

void SetButtonText(QWidget* button, const QString& text)
{
    if (auto* box = qobject_cast<QGroupBox*>(button))
        box->setTitle(StripMnemonic(text));
    else if (auto* pushed = qobject_cast<QAbstractButton*>(button))
        pushed->setText(text);
}

} // namespace platform
