// A window's client area inside its widget. Windows the layer draws (self-drawn windows and
// statics) have their edge (WS_EX_CLIENTEDGE, WS_EX_STATICEDGE, WS_BORDER) drawn outside the
// client area, so client coordinates start inside it; Qt's controls draw their own frame. A
// top-level window whose title bar the layer draws (Caption.cpp) has its client area below it.
#include "WindowRecord.h"

namespace platform {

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
    const QMargins frame = window != nullptr ? window->nonClient : QMargins();
    return {inset + frame.left(), inset + frame.top()};
}

QSize ClientSize(const Window* window)
{
    if (window == nullptr || window->widget == nullptr)
        return {};
    const int inset = ClientInset(window);
    const QMargins& frame = window->nonClient;
    const QSize size = window->widget->size() - QSize(2 * inset + frame.left() + frame.right(), 2 * inset + frame.top() + frame.bottom());
    return size.expandedTo(QSize(0, 0));
}

} // namespace platform
