// Test hook: what a window's timers are set to, for tests that check the intervals a program
// asks for without waiting for them.
#include "CWnd.h"
#include "TestHooks.h"
#include "WindowRecord.h"

namespace platform::testing {

long long GetTimerInterval(const CWnd& wnd, UINT_PTR id)
{
    const Window* window = Live(wnd.m_hWnd);
    if (window == nullptr)
        return -1;
    const auto it = window->timers.find(id);
    if (it == window->timers.end() || !it->second || !it->second->isActive())
        return -1;
    return it->second->interval();
}

} // namespace platform::testing
