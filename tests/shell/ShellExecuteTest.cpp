// Shell requests: what a test recorder sees, and what is refused before anything is launched
// (a stub xdg-open on PATH would record any launch).
#include "Shell.h"
#include "XdgOpenStub.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <chrono>
#include <thread>

namespace {

class ShellExecuteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "shell_tests";
        static char* argv[] = {name, nullptr};
        if (QGuiApplication::instance() == nullptr)
            new QGuiApplication(argc, argv);
    }

    XdgOpenStub m_xdgOpen{"shell-test"};
};

} // namespace

TEST_F(ShellExecuteTest, RecorderSeesTheRequestAndItsAnswerIsReturned)
{
    platform::testing::ShellRequest seen{};
    platform::testing::SetShellHandler([&](const platform::testing::ShellRequest& r) {
        seen = r;
        return INT_PTR(SE_ERR_ACCESSDENIED);
    });
    SHELLEXECUTEINFO info{};
    info.cbSize = sizeof info;
    info.lpVerb = "open";
    info.lpFile = "http://www.kestrum.example/";
    info.nShow = SW_SHOWNORMAL;
    EXPECT_FALSE(ShellExecuteEx(&info));
    EXPECT_EQ(info.hInstApp, SE_ERR_ACCESSDENIED);
    EXPECT_EQ(seen.file, "http://www.kestrum.example/");
    EXPECT_EQ(seen.verb, "open");
    platform::testing::SetShellHandler(nullptr);
}

TEST_F(ShellExecuteTest, EmptyTargetAndUnknownVerbAreRefusedWithoutLaunching)
{
    EXPECT_LE(ShellExecute(nullptr, "open", "", nullptr, nullptr, SW_SHOWNORMAL), 32);
    EXPECT_LE(ShellExecute(nullptr, "open", nullptr, nullptr, nullptr, SW_SHOWNORMAL), 32);
    EXPECT_LE(ShellExecute(nullptr, "print", "http://www.kestrum.example/", nullptr, nullptr, SW_SHOWNORMAL), 32);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(m_xdgOpen.Launched());
}

