// The key mask of a notification: the modifier keys held when the record is built, left and
// right told apart by the key codes the program has seen.
#include "LinkTestSupport.h"

#include "KeyState.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QSpontaneKeyEvent>
#include <QTest>
#include <QWidget>

namespace {

// X11 key symbols of the modifier keys.
constexpr quint32 kShiftL = 0xFFE1;
constexpr quint32 kShiftR = 0xFFE2;
constexpr quint32 kControlL = 0xFFE3;
constexpr quint32 kControlR = 0xFFE4;
constexpr quint32 kAltL = 0xFFE9;
constexpr quint32 kAltR = 0xFFEA;

struct HeldKey {
    Qt::Key key;
    Qt::KeyboardModifier modifier;
    quint32 keySymbol;
};

// A real key press reaches the program through the window system, which carries the key's X11
// symbol (that tells left from right) and sets the toolkit's modifier state. The toolkit's test
// input through a window sets the state but carries no symbol, so the symbol comes first in an
// event of its own; the window-system event after it leaves the state as the keys held make it.
void SendKey(QWidget* target, QEvent::Type type, const HeldKey& key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent event(type, key.key, modifiers, 0, key.keySymbol, 0);
    QSpontaneKeyEvent::setSpontaneous(&event);
    QCoreApplication::sendEvent(target, &event);
    if (type == QEvent::KeyPress)
        QTest::keyPress(target->windowHandle(), key.key, modifiers);
    else
        QTest::keyRelease(target->windowHandle(), key.key, modifiers);
}

struct MaskCase {
    const char* name;
    std::vector<HeldKey> held;
    UINT mask;
};

const HeldKey kLeftCtrl{Qt::Key_Control, Qt::ControlModifier, kControlL};
const HeldKey kRightCtrl{Qt::Key_Control, Qt::ControlModifier, kControlR};
const HeldKey kLeftShift{Qt::Key_Shift, Qt::ShiftModifier, kShiftL};
const HeldKey kRightShift{Qt::Key_Shift, Qt::ShiftModifier, kShiftR};
const HeldKey kLeftAlt{Qt::Key_Alt, Qt::AltModifier, kAltL};
const HeldKey kRightAlt{Qt::Key_Alt, Qt::AltModifier, kAltR};

const MaskCase kMasks[] = {
    {"none", {}, 0},
    {"right Ctrl", {kRightCtrl}, LKM_RCONTROL | LKM_CONTROL},
    {"left Ctrl", {kLeftCtrl}, LKM_LCONTROL | LKM_CONTROL},
    {"right Shift", {kRightShift}, LKM_RSHIFT | LKM_SHIFT},
    {"left Shift", {kLeftShift}, LKM_LSHIFT | LKM_SHIFT},
    {"right Alt", {kRightAlt}, LKM_RMENU | LKM_MENU},
    {"left Alt", {kLeftAlt}, LKM_LMENU | LKM_MENU},
    {"both Ctrl keys and left Shift", {kLeftCtrl, kRightCtrl, kLeftShift},
     LKM_LCONTROL | LKM_RCONTROL | LKM_CONTROL | LKM_LSHIFT | LKM_SHIFT},
};

} // namespace

TEST_F(LinkTest, KeyMaskTellsLeftAndRightApart)
{
    CreateLink();
    QWidget keyTarget;
    keyTarget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&keyTarget));
    ASSERT_EQ(LKM_MENU, 0x100u);
    for (const MaskCase& row : kMasks) {
        SCOPED_TRACE(row.name);
        Qt::KeyboardModifiers modifiers;
        for (const HeldKey& key : row.held) {
            modifiers |= key.modifier;
            SendKey(&keyTarget, QEvent::KeyPress, key, modifiers);
        }
        m_parent.m_notifications.clear();
        Send(WM_MOUSEHOVER, {5, 5});
        ASSERT_EQ(m_parent.m_notifications.size(), 1u);
        EXPECT_EQ(m_parent.m_notifications[0].keyMask, row.mask);
        for (auto it = row.held.rbegin(); it != row.held.rend(); ++it) {
            modifiers &= ~it->modifier;
            SendKey(&keyTarget, QEvent::KeyRelease, *it, modifiers);
        }
    }
    m_parent.m_notifications.clear();
    Send(WM_MOUSEHOVER, {5, 5});
    EXPECT_EQ(m_parent.m_notifications.at(0).keyMask, 0u);
}
