// The program on a Wayland compositor without keyboard or pointer (weston's headless backend,
// as in headless sessions and CI; tests/support/on-weston.sh starts it for this test program):
// it comes up, keeps running past the first banner change, and a termination request closes it
// the ordinary way, settings saved.
#include "ProgramRun.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

TEST(WaylandTest, StaysUpOnAHeadlessCompositorAndClosesCleanly)
{
    const char* display = std::getenv("WAYLAND_DISPLAY");
    ASSERT_NE(display, nullptr) << "run by on-weston.sh";
    ProgramRun run(true);
    run.Start({{"QT_QPA_PLATFORM", "wayland"}, {"WAYLAND_DISPLAY", display}});
    // Past the first banner change (three seconds after start).
    std::this_thread::sleep_for(std::chrono::milliseconds(4000));
    ASSERT_TRUE(run.Running()) << "ended by signal " << run.TermSignal();
    run.Signal(SIGTERM);
    EXPECT_EQ(run.WaitForExit(5000), 0) << "ended by signal " << run.TermSignal();
    // Closed as by its close box: the settings were written on the way out.
    EXPECT_TRUE(std::filesystem::exists(run.SettingsFile()));
}
