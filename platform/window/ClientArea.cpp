// A window's client area inside its widget. Windows the layer draws (self-drawn windows and
// statics) have their edge (WS_EX_CLIENTEDGE, WS_EX_STATICEDGE, WS_BORDER) drawn outside the
// client area, so client coordinates start inside it; Qt's controls draw their own frame.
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
    return {inset, inset};
}

} // namespace platform
