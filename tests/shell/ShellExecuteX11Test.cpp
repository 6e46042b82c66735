// The shell request reaches the desktop's URL opener with the address as one argument, whatever
// characters it holds; a stub xdg-open on PATH records what it was given.
#include "Shell.h"
#include "XdgOpenStub.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <cstdlib>
#include <filesystem>

namespace {

class ShellExecuteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "shell_tests";
        static char* argv[] = {name, nullptr};
        // A real X server (the x11 label runs this under Xvfb): the headless platform opens no
        // addresses at all.
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        if (QGuiApplication::instance() == nullptr)
            new QGuiApplication(argc, argv);
    }

    XdgOpenStub m_xdgOpen{"shell-x11-test"};
};

} // namespace

TEST_F(ShellExecuteTest, AddressWithShellCharactersArrivesAsOneArgument)
{
    const std::string address = "http://www.kestrum.example/a?b=1&c=$(touch%20pwned);d=`id`|e";
    const INT_PTR result = ShellExecute(nullptr, "open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    ASSERT_GT(result, 32);
    const std::string log = m_xdgOpen.WaitForLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("touch"), std::string::npos) << log;
    EXPECT_FALSE(std::filesystem::exists(m_xdgOpen.Dir() / "pwned"));
}
