// The title bar the layer draws itself for a fixed-size top-level window where the desktop
// leaves title bars to the program: a Wayland compositor that offers no server-side
// decorations (weston, GNOME). The toolkit's own title bar there offers a maximise button for
// every window, which a window that cannot be resized must not; this one offers what the
// window's style asks for: its icon with the system menu, its caption, minimise and close.
// The bar and a thin edge round the rest are the window's non-client area: the client area
// lies inside them (ClientArea.cpp).
#include "WindowRecord.h"

#include "WinUser.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWindow>

#include <wayland-client.h>

#include <cstring>

namespace platform {

namespace {

constexpr const char* kDecorationManager = "zxdg_decoration_manager_v1";

void NoteGlobal(void* data, wl_registry* /*registry*/, uint32_t /*name*/, const char* interface, uint32_t /*version*/)
{
    if (std::strcmp(interface, kDecorationManager) == 0)
        *static_cast<bool*>(data) = true;
}

void NoteGlobalRemoved(void* /*data*/, wl_registry* /*registry*/, uint32_t /*name*/) {}

// Whether the compositor draws title bars for the windows that ask it to, as the toolkit then
// does. Asked once, on a connection of its own: the toolkit does not hand out its own.
bool CompositorDecorates()
{
    wl_display* display = wl_display_connect(nullptr);
    // Without an answer the toolkit's title bar stays: a maximise button that does nothing is
    // better than a window without any title bar.
    if (display == nullptr)
        return true;
    bool offered = false;
    static const wl_registry_listener listener{NoteGlobal, NoteGlobalRemoved};
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &listener, &offered);
    const bool answered = wl_display_roundtrip(display) >= 0;
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return !answered || offered;
}

// The user's own choices for the toolkit's title bars stand: none at all, or a named one.
bool UserChoseToolkitTitleBars()
{
    return qEnvironmentVariableIntValue("QT_WAYLAND_DISABLE_WINDOWDECORATION") != 0 ||
           !qEnvironmentVariableIsEmpty("QT_WAYLAND_DECORATION");
}

enum class CaptionButtonKind { Minimize, Close };

// One of the bar's buttons; a button to screen readers, never in the tab order.
class CaptionButton : public QAbstractButton {
public:
    CaptionButton(CaptionButtonKind kind, QWidget* parent) : QAbstractButton(parent), m_kind(kind)
    {
        const QString name = kind == CaptionButtonKind::Close ? QStringLiteral("Schlie\u00DFen") : QStringLiteral("Minimieren");
        setAccessibleName(name);
        setToolTip(name);
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override
    {
        QPainter painter(this);
        const bool hot = underMouse() || isDown();
        QColor ink = palette().color(QPalette::WindowText);
        if (hot && m_kind == CaptionButtonKind::Close) {
            painter.fillRect(rect(), QColor(0xC4, 0x2B, 0x1C));
            ink = Qt::white;
        } else if (hot) {
            painter.fillRect(rect(), palette().color(QPalette::Window).darker(isDown() ? 130 : 115));
        }
        if (!window()->isActiveWindow() && !hot)
            ink = palette().color(QPalette::Disabled, QPalette::WindowText);
        const int side = std::max(6, std::min(width(), height()) * 2 / 5);
        const QRectF glyph(QPointF((width() - side) / 2.0, (height() - side) / 2.0), QSizeF(side, side));
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(ink, 1.5));
        if (m_kind == CaptionButtonKind::Close) {
            painter.drawLine(glyph.topLeft(), glyph.bottomRight());
            painter.drawLine(glyph.topRight(), glyph.bottomLeft());
        } else {
            painter.drawLine(glyph.bottomLeft(), glyph.bottomRight());
        }
    }

private:
    CaptionButtonKind m_kind;
};

QColor EdgeColor(const QPalette& palette) { return palette.color(QPalette::Window).darker(165); }

// A side or the bottom of the window's frame: a line that takes no input.
class WindowEdge : public QWidget {
public:
    explicit WindowEdge(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent* /*event*/) override { QPainter(this).fillRect(rect(), EdgeColor(palette())); }
};

// The title bar, top of the frame, and the owner of the frame's other edges.
class Caption : public QWidget {
public:
    Caption(Window* window, const QMargins& frame) : QWidget(window->widget), m_top(window->widget), m_frame(frame)
    {
        setFocusPolicy(Qt::NoFocus);
        // Not the cursor the program last set on its window: a title bar shows the arrow.
        setCursor(Qt::ArrowCursor);
        if ((window->style & WS_MINIMIZEBOX) != 0)
            m_minimize = AddButton(CaptionButtonKind::Minimize, SC_MINIMIZE);
        if ((window->style & WS_SYSMENU) != 0)
            m_close = AddButton(CaptionButtonKind::Close, SC_CLOSE);
        for (QWidget*& edge : m_edges)
            edge = new WindowEdge(window->widget);
        window->widget->installEventFilter(this);
        Layout();
        setAccessibleName(window->widget->windowTitle());
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (object != m_top)
            return false;
        switch (event->type()) {
        case QEvent::Resize:
            Layout();
            break;
        case QEvent::WindowTitleChange:
            setAccessibleName(m_top->windowTitle());
            update();
            break;
        case QEvent::WindowIconChange:
        case QEvent::ActivationChange:
            update();
            break;
        default:
            break;
        }
        return false;
    }

    void paintEvent(QPaintEvent* /*event*/) override
    {
        QPainter painter(this);
        const bool active = window()->isActiveWindow();
        const QColor face = palette().color(QPalette::Window);
        painter.fillRect(rect(), active ? face.darker(112) : face.darker(104));
        painter.setPen(face.darker(140));
        painter.drawLine(0, height() - 1, width() - 1, height() - 1);
        // The frame's top and the upper ends of its sides.
        painter.setPen(EdgeColor(palette()));
        painter.drawRect(QRect(0, 0, width(), height() + 1).adjusted(0, 0, -1, -1));
        const QIcon icon = window()->windowIcon();
        if (!icon.isNull())
            icon.paint(&painter, IconRect());
        QFont font = painter.font();
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(palette().color(active ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        const int left = IconRect().right() + Padding();
        const int right = m_minimize != nullptr ? m_minimize->x() : m_close != nullptr ? m_close->x() : width();
        const QRect textArea(left, 0, std::max(0, right - left - Padding()), height());
        painter.drawText(textArea, Qt::AlignVCenter | Qt::AlignLeft,
                         painter.fontMetrics().elidedText(window()->windowTitle(), Qt::ElideRight, textArea.width()));
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        // The icon opens the system menu, below it; the rest of the bar moves the window.
        if (IconRect().adjusted(-Padding(), 0, Padding(), 0).contains(event->position().toPoint()))
            ShowSystemMenuAt(mapToGlobal(QPoint(IconRect().left(), height())));
        else if (QWindow* handle = window()->windowHandle())
            handle->startSystemMove();
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::RightButton && rect().contains(event->position().toPoint()))
            ShowSystemMenuAt(event->globalPosition().toPoint());
    }

private:
    int Padding() const { return std::max(4, height() / 5); }

    QRect IconRect() const
    {
        const int side = std::max(0, std::min(16, height() - 8));
        return {m_frame.left() + Padding(), (height() - side) / 2, side, side};
    }

    // Posted as the system menu's commands are: closing the window must not delete the button
    // whose click is still being handled.
    QAbstractButton* AddButton(CaptionButtonKind kind, UINT command)
    {
        auto* button = new CaptionButton(kind, this);
        QObject::connect(button, &QAbstractButton::clicked, [this, command] {
            if (Window* window = FromWidget(m_top))
                ::PostMessage(window, WM_SYSCOMMAND, command, 0);
        });
        return button;
    }

    void Layout()
    {
        const QRect whole = m_top->rect();
        setGeometry(0, 0, whole.width(), m_frame.top());
        const int sides = whole.height() - m_frame.top();
        m_edges[0]->setGeometry(0, m_frame.top(), m_frame.left(), sides);
        m_edges[1]->setGeometry(whole.width() - m_frame.right(), m_frame.top(), m_frame.right(), sides);
        m_edges[2]->setGeometry(0, whole.height() - m_frame.bottom(), whole.width(), m_frame.bottom());
        const QSize size((height() - 2) * 3 / 2, height() - 2);
        int x = width() - m_frame.right();
        for (QAbstractButton* button : {m_close, m_minimize}) {
            if (button == nullptr)
                continue;
            x -= size.width();
            button->setGeometry(QRect(QPoint(x, 1), size));
        }
    }

    void ShowSystemMenuAt(QPoint global)
    {
        if (Window* window = FromWidget(m_top))
            ShowSystemMenu(window, global);
    }

    // The window's widget, which may outlive its record for a moment once it is destroyed.
    QPointer<QWidget> m_top;
    QMargins m_frame;
    QAbstractButton* m_minimize = nullptr;
    QAbstractButton* m_close = nullptr;
    QWidget* m_edges[3] = {};
};

// Whether this desktop leaves title bars to the program; asked once.
bool LayerDrawsCaptions()
{
    static const bool draws = !UserChoseToolkitTitleBars() &&
                              QGuiApplication::platformName().startsWith(QLatin1String("wayland")) &&
                              !CompositorDecorates();
    return draws;
}

} // namespace

bool TakesLayerCaption(DWORD style)
{
    const bool fixedSize = (style & (WS_THICKFRAME | WS_MAXIMIZEBOX)) == 0;
    return fixedSize && (style & WS_CAPTION) == WS_CAPTION && (style & WS_CHILD) == 0 && LayerDrawsCaptions();
}

void AttachCaption(Window* window)
{
    if (window == nullptr || window->widget == nullptr || !window->nonClient.isNull())
        return;
    const QFontMetrics metrics(window->widget->font());
    window->nonClient = QMargins(1, std::max(26, metrics.height() + 12), 1, 1);
    new Caption(window, window->nonClient);
}

bool IsCaption(const QObject* object)
{
    return dynamic_cast<const Caption*>(object) != nullptr;
}

bool IsWindowEdge(const QObject* object)
{
    return dynamic_cast<const WindowEdge*>(object) != nullptr;
}

} // namespace platform
