// The dialog's title bar on a Wayland compositor that leaves title bars to the program (weston,
// as GNOME does): run by tests/support/on-weston.sh on weston's headless backend. The window has
// a fixed size, so its title bar offers minimise and close and no maximise; the bar is above the
// client area, and what it offers works as the close box and the system menu do.
#include "DialogFixture.h"

#include "CAboutDlg.h"
#include "TestHooks.h"
#include "resource.h"

#include <QAccessible>
#include <QApplication>
#include <QGuiApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// A window by its title, as a user finds it. Not by the keyboard focus: a compositor without a
// keyboard activates no window.
QWidget* WindowTitled(const char* title)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->windowTitle() == QString::fromUtf8(title))
            return widget;
    ADD_FAILURE() << "no window \"" << title << "\"";
    return nullptr;
}

// A click into the window where a user clicks, in the window's own coordinates: on Wayland a
// window does not know where it is on the screen.
void ClickAt(QWidget* window, Qt::MouseButton button, QPoint at)
{
    QTest::mouseClick(window->windowHandle(), button, {}, at);
}

constexpr const char* kDialogTitle = "Mehrwertsteuerberechnung";

// The title bar as assistive technology finds it: the window's child with that role.
QAccessibleInterface* TitleBarOf(QWidget* window)
{
    QAccessibleInterface* dialog = window != nullptr ? QAccessible::queryAccessibleInterface(window) : nullptr;
    if (dialog == nullptr)
        return nullptr;
    for (int i = 0; i < dialog->childCount(); ++i) {
        QAccessibleInterface* child = dialog->child(i);
        if (child != nullptr && child->role() == QAccessible::TitleBar)
            return child;
    }
    return nullptr;
}

QStringList ButtonNames(QAccessibleInterface* titleBar)
{
    QStringList names;
    for (int i = 0; titleBar != nullptr && i < titleBar->childCount(); ++i) {
        QAccessibleInterface* child = titleBar->child(i);
        if (child != nullptr && child->role() == QAccessible::Button)
            names.append(child->text(QAccessible::Name));
    }
    names.sort();
    return names;
}

QWidget* ButtonNamed(QAccessibleInterface* titleBar, const QString& name)
{
    for (int i = 0; titleBar != nullptr && i < titleBar->childCount(); ++i) {
        QAccessibleInterface* child = titleBar->child(i);
        if (child != nullptr && child->text(QAccessible::Name) == name)
            return qobject_cast<QWidget*>(child->object());
    }
    return nullptr;
}

TEST_F(DialogTest, FixedSizeDialogOffersNoMaximiseOnWayland)
{
    ASSERT_TRUE(QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        << "run by on-weston.sh, not on " << QGuiApplication::platformName().toStdString();
    RunDialog([&](CQuorvelDlg& dlg) {
        QWidget* window = WindowTitled(kDialogTitle);
        ASSERT_NE(window, nullptr);
        // The toolkit draws no title bar of its own around the window: its bar had a maximise
        // button whatever the window's size hints said.
        ASSERT_NE(window->windowHandle(), nullptr);
        EXPECT_EQ(window->windowHandle()->frameMargins(), QMargins());
        QAccessibleInterface* titleBar = TitleBarOf(window);
        ASSERT_NE(titleBar, nullptr) << "the window has no title bar at all";
        EXPECT_EQ(titleBar->text(QAccessible::Name), QString::fromUtf8(kDialogTitle));
        EXPECT_EQ(ButtonNames(titleBar), (QStringList{QStringLiteral("Minimieren"), QString::fromUtf8("Schließen")}));

        // The client area starts right below the bar, inside the window: the dialog's layout
        // is unchanged within it.
        auto* bar = qobject_cast<QWidget*>(titleBar->object());
        ASSERT_NE(bar, nullptr);
        const QRect barInWindow(bar->mapTo(window, QPoint(0, 0)), bar->size());
        CRect client;
        dlg.GetClientRect(&client);
        CPoint origin(0, 0);
        dlg.ClientToScreen(&origin);
        const QRect clientInWindow(window->mapFromGlobal(QPoint(origin.x, origin.y)), QSize(client.Width(), client.Height()));
        EXPECT_EQ(clientInWindow.top(), barInWindow.bottom() + 1);
        EXPECT_TRUE(window->rect().contains(clientInWindow)) << clientInWindow.x() << "," << clientInWindow.y();
        // The controls stand where the dialog put them, clear of the bar.
        CRect net;
        dlg.m_editNet.GetWindowRect(&net);
        EXPECT_GT(window->mapFromGlobal(QPoint(net.left, net.top)).y(), barInWindow.bottom());
    });
}

TEST_F(DialogTest, TitleBarCloseButtonEndsTheDialogAsTheCloseBoxDoes)
{
    QObject guard;
    QTimer::singleShot(300, &guard, [] {
        QWidget* window = WindowTitled(kDialogTitle);
        QWidget* close = window != nullptr ? ButtonNamed(TitleBarOf(window), QString::fromUtf8("Schließen")) : nullptr;
        ASSERT_NE(close, nullptr);
        ClickAt(window, Qt::LeftButton, close->mapTo(window, close->rect().center()));
    });
    EXPECT_EQ(RunDialogUntilItEnds(), IDCANCEL);
    // Saved on the way out, as by the close box: the field's (empty) value is there.
    EXPECT_STREQ(Stored("NETTO"), "");
}

TEST_F(DialogTest, TitleBarOpensTheSystemMenuWithTheAboutEntry)
{
    QStringList entries;
    int aboutBoxes = 0;
    RunDialog([&](CQuorvelDlg&) {
        QWidget* window = WindowTitled(kDialogTitle);
        QAccessibleInterface* titleBar = TitleBarOf(window);
        ASSERT_NE(titleBar, nullptr);
        auto* bar = qobject_cast<QWidget*>(titleBar->object());
        ASSERT_NE(bar, nullptr);
        platform::testing::SetModalDialogHandler([&](CWnd& wnd) {
            auto* about = dynamic_cast<CAboutDlg*>(&wnd);
            if (about == nullptr)
                return;
            ++aboutBoxes;
            // The About box has a fixed size too: a bar with its close button alone.
            EXPECT_EQ(ButtonNames(TitleBarOf(WindowTitled("Über das Programm"))), QStringList{QString::fromUtf8("Schließen")});
            about->EndDialog(IDOK);
        });
        QTimer::singleShot(100, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr)
                return;
            for (QAction* action : menu->actions())
                if (!action->isSeparator())
                    entries.append(action->text());
            QTest::keyClick(menu, Qt::Key_Up);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        // A right click on the bar's empty middle, as on any title bar.
        ClickAt(window, Qt::RightButton, bar->mapTo(window, bar->rect().center()));
        platform::testing::ProcessEvents(100);
        platform::testing::SetModalDialogHandler(nullptr);
    });
    EXPECT_TRUE(entries.contains(QString::fromUtf8("Inf&o über Tellaryn..."))) << entries.join(u'|').toStdString();
    EXPECT_EQ(aboutBoxes, 1);
}

} // namespace
