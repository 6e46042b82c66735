// The points inside the layer where a test stands in for what it cannot watch from outside: the
// answer to a message box, the desktop's URL handler, the drag loop with other programs, and the
// moment a modal dialog stands, before its loop runs. Only builds made with QUORVEL_TEST_SEAMS
// (those that build the tests) have them; in a release build this header declares nothing and
// the program holds no trace of them. Tests reach them through tests/support/TestHooks.h.
#pragma once

#ifdef QUORVEL_TEST_SEAMS

#include "WinUser.h"

#include <functional>
#include <string>

class CWnd;

namespace platform {

struct ShellRequest;
struct DragOffer;

namespace seams {

struct MessageBoxCall {
    std::string text;
    std::string caption;
    UINT type;
};

// Each slot is empty until a test fills it; an empty slot leaves the real behaviour in place.
// While a message box handler is set, no box is shown: the handler's answer is returned.
std::function<int(const MessageBoxCall&)>& MessageBoxHandler();
// While set, ShellExecute hands the request to it instead of the desktop and returns its result.
std::function<INT_PTR(const ShellRequest&)>& ShellHandler();
// While set, DoDragDrop runs no drag loop: the handler's answer is the drop effect.
std::function<DWORD(const DragOffer&)>& DragHandler();
// Run inside DoModal once the dialog is built, initialised and shown, before its loop runs; the
// handler may drive the dialog and end it, which ends DoModal at once.
std::function<void(CWnd& dialog)>& ModalDialogHandler();

} // namespace seams
} // namespace platform

#endif
