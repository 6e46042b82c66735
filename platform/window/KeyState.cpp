#include "KeyState.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>

#include <array>

namespace {

constexpr short kKeyDown = static_cast<short>(0x8000);

// X11 (and Wayland) key symbols of the modifier keys, as Qt reports them in
// QKeyEvent::nativeVirtualKey.
constexpr quint32 kXkShiftL = 0xFFE1;
constexpr quint32 kXkShiftR = 0xFFE2;
constexpr quint32 kXkControlL = 0xFFE3;
constexpr quint32 kXkControlR = 0xFFE4;
constexpr quint32 kXkMetaL = 0xFFE7;
constexpr quint32 kXkMetaR = 0xFFE8;
constexpr quint32 kXkAltL = 0xFFE9;
constexpr quint32 kXkAltR = 0xFFEA;

enum Side { LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt, SideCount };

std::array<bool, SideCount>& SidesDown()
{
    static std::array<bool, SideCount> sides{};
    return sides;
}

int SideOfKeySymbol(quint32 keySymbol)
{
    switch (keySymbol) {
    case kXkShiftL: return LeftShift;
    case kXkShiftR: return RightShift;
    case kXkControlL: return LeftControl;
    case kXkControlR: return RightControl;
    // With Shift held, the usual layouts give the Alt keys their second symbol, Meta: still Alt.
    case kXkMetaL:
    case kXkAltL: return LeftAlt;
    case kXkMetaR: return RightAlt;
    // AltGr (ISO_Level3_Shift on most European layouts) is a key of its own under X11, not Alt.
    case kXkAltR: return RightAlt;
    default: return -1;
    }
}

// Watches every key event of the application for the modifier keys' own presses and releases.
class ModifierSideWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const int side = SideOfKeySymbol(key->nativeVirtualKey());
            if (side >= 0 && !(type == QEvent::KeyRelease && key->isAutoRepeat()))
                SidesDown()[std::size_t(side)] = type == QEvent::KeyPress;
        } else if (type == QEvent::ApplicationDeactivate) {
            // Releases that happen in another window never reach us.
            SidesDown().fill(false);
        }
        return QObject::eventFilter(watched, event);
    }
};

void InstallWatcher()
{
    static ModifierSideWatcher* watcher = nullptr;
    QCoreApplication* app = QCoreApplication::instance();
    if (watcher != nullptr || app == nullptr)
        return;
    watcher = new ModifierSideWatcher(app);
    app->installEventFilter(watcher);
}

} // namespace

// Installed as soon as the application object exists, so that presses before the first query count.
Q_COREAPP_STARTUP_FUNCTION(InstallWatcher)

namespace {

short StateOf(int key, Qt::KeyboardModifiers modifiers)
{
    InstallWatcher();
    const auto& sides = SidesDown();
    // A side counts only while the either-side modifier is held, so a release we missed
    // does not leave it stuck.
    const auto sided = [&](Qt::KeyboardModifier modifier, Side side) {
        return (modifiers & modifier) && sides[std::size_t(side)];
    };
    bool down = false;
    switch (UINT(key)) {
    case VK_LBUTTON: down = QGuiApplication::mouseButtons() & Qt::LeftButton; break;
    case VK_RBUTTON: down = QGuiApplication::mouseButtons() & Qt::RightButton; break;
    case VK_MBUTTON: down = QGuiApplication::mouseButtons() & Qt::MiddleButton; break;
    case VK_SHIFT: down = modifiers & Qt::ShiftModifier; break;
    case VK_CONTROL: down = modifiers & Qt::ControlModifier; break;
    case VK_MENU: down = modifiers & Qt::AltModifier; break;
    case VK_LSHIFT: down = sided(Qt::ShiftModifier, LeftShift); break;
    case VK_RSHIFT: down = sided(Qt::ShiftModifier, RightShift); break;
    case VK_LCONTROL: down = sided(Qt::ControlModifier, LeftControl); break;
    case VK_RCONTROL: down = sided(Qt::ControlModifier, RightControl); break;
    case VK_LMENU: down = sided(Qt::AltModifier, LeftAlt); break;
    case VK_RMENU: down = sided(Qt::AltModifier, RightAlt); break;
    default: break;
    }
    return down ? kKeyDown : 0;
}

} // namespace

short GetAsyncKeyState(int key)
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return 0;
    return StateOf(key, QGuiApplication::queryKeyboardModifiers());
}

short GetKeyState(int key)
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return 0;
    return StateOf(key, QGuiApplication::keyboardModifiers());
}
