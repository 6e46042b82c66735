/*
 * Lets tests replace the handler for modal dialogs and pump Qt events without a running event
 * loop.
 */
#include "TestHooks.h"

#include "WindowRecord.h"

#include <QCoreApplication>
#include <QElapsedTimer>

std::function<void(CWnd&)>& platform::ModalDialogHandler()
{
    // Constructed on first call, so other static initializers can use it; empty until set.
    static std::function<void(CWnd&)> handler;
    return handler;
}

void platform::testing::SetModalDialogHandler(std::function<void(CWnd& dialog)> handler)
{
    ModalDialogHandler() = std::move(handler);
}

void platform::testing::EnsureApplication() { platform::EnsureEventBridge(); }

void platform::testing::ProcessEvents(int ms)
{
    EnsureEventBridge();
    QElapsedTimer timer;
    timer.start();
    // The body runs once even when ms is 0.
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // processEvents alone can leave deleteLater objects alive.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    } while (timer.elapsed() < ms);
}
