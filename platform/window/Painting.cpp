// Painting: a paint event of a window the layer draws (a self-drawn window, a host, a dialog
// whose class paints) becomes WM_ERASEBKGND and WM_PAINT on a painter that BeginPaint hands out,
// with the sunken client edge drawn around the client area; the text its contexts drew meanwhile
// is kept as what the window shows, for assistive technology.
#include "EventBridgeInternal.h"

#include "CDC.h"
#include "CWnd.h"
#include "DeviceContext.h"
#include "GdiRecords.h"

#include <QApplication>
#include <QPainter>

namespace platform {

namespace {

// The window being painted and the text it has drawn so far.
struct PaintState {
    Window* paintingWindow = nullptr;
    QString text;
};

PaintState& State()
{
    static PaintState state;
    return state;
}

void DrawClientEdge(QPainter& painter, const QRect& rect, int inset)
{
    const QColor shadow = ToQColor(GetSysColor(COLOR_BTNSHADOW));
    const QColor highlight = ToQColor(GetSysColor(COLOR_BTNHIGHLIGHT));
    const QColor dark = ToQColor(GetSysColor(COLOR_3DDKSHADOW));
    const QColor light = ToQColor(GetSysColor(COLOR_3DLIGHT));
    QRect r = rect.adjusted(0, 0, -1, -1);
    auto frame = [&](const QColor& topLeft, const QColor& bottomRight) {
        painter.setPen(topLeft);
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(bottomRight);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
        r.adjust(1, 1, -1, -1);
    };
    frame(shadow, highlight);
    if (inset > 1)
        frame(dark, light);
}

// Whether the class's message map (or a base's) has an entry for the message.
bool MapHandles(const Window* window, UINT message)
{
    return window->object != nullptr && window->object->GetMessageMap()->Find(message, 0, 0) != nullptr;
}

} // namespace

bool TranslatePaint(Window* window, QWidget* widget)
{
    const bool layerDrawn = window->selfDrawn || window->kind == WindowKind::Host;
    // A dialog is left to the toolkit unless its class paints or erases its background itself.
    if (!layerDrawn && !(window->kind == WindowKind::Dialog &&
                         (MapHandles(window, WM_PAINT) || MapHandles(window, WM_ERASEBKGND))))
        return false;
    QPainter painter(widget);
    const int inset = ClientInset(window);
    if (layerDrawn && inset > 0)
        DrawClientEdge(painter, widget->rect(), inset);
    painter.translate(ClientOrigin(window));
    painter.setClipRect(QRect(QPoint(), ClientSize(window)));
    window->painter = &painter;
    window->inPaint = true;
    PaintState& state = State();
    Window* outerPaint = state.paintingWindow;
    state.paintingWindow = window;
    state.text.clear();
    {
        DeviceContext dc;
        dc.painter = &painter;
        dc.font = WindowFont(window);
        Dispatch(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(&dc), 0);
        AddShownText(&painter, dc.shownText);
    }
    if (Live(window) != nullptr)
        Dispatch(window, WM_PAINT, 0, 0);
    if (Live(window) != nullptr) {
        window->painter = nullptr;
        window->inPaint = false;
        window->shownText = state.text.toStdString();
        window->painted = true;
    }
    if (Live(window) != nullptr && layerDrawn)
        NoteLinkStateShown(window);
    state.paintingWindow = Live(outerPaint);
    state.text.clear();
    return true;
}

QPainter* PainterFor(Window* window)
{
    return window != nullptr && window->inPaint ? window->painter : nullptr;
}

void AddShownText(const QPainter* painter, const QString& text)
{
    PaintState& state = State();
    Window* window = Live(state.paintingWindow);
    if (window == nullptr || painter == nullptr || window->painter != painter || text.isEmpty())
        return;
    if (!state.text.isEmpty())
        state.text += QLatin1Char(' ');
    state.text += text;
}

QFont WindowFont(const Window* window)
{
    if (window != nullptr && IsLiveFont(window->font))
        return window->font->font;
    if (window != nullptr && window->widget != nullptr)
        return window->widget->font();
    return QApplication::font();
}

} // namespace platform
