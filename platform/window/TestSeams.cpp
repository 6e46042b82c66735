// The slots of the test seams (see TestSeams.h); a build without seams compiles this to nothing.
#include "TestSeams.h"

#ifdef QUORVEL_TEST_SEAMS

namespace platform::seams {

std::function<int(const MessageBoxCall&)>& MessageBoxHandler()
{
    static std::function<int(const MessageBoxCall&)> handler;
    return handler;
}

std::function<INT_PTR(const ShellRequest&)>& ShellHandler()
{
    static std::function<INT_PTR(const ShellRequest&)> handler;
    return handler;
}

std::function<DWORD(const DragOffer&)>& DragHandler()
{
    static std::function<DWORD(const DragOffer&)> handler;
    return handler;
}

std::function<void(CWnd& dialog)>& ModalDialogHandler()
{
    static std::function<void(CWnd&)> handler;
    return handler;
}

} // namespace platform::seams

#endif
