// Shell requests on a real X server, where an accepted request launches the desktop's URL
// opener: a stub xdg-open first on PATH records each argument it is given. "open" (or no verb)
// launches with the address as one argument, whatever characters it holds; any other verb and
// an empty name are refused with their codes and launch nothing.
#include "RowName.h"
#include "Shell.h"
#include "XdgOpenStub.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

constexpr const char* kAddress = "http://www.kestrum.example/";

class ShellExecuteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "shell_x11_tests";
        static char* argv[] = {name, nullptr};
        // A real X server (the x11 label runs this under Xvfb): the headless platform opens no
        // addresses at all, so a refusal could not be told from a launch there.
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        if (QGuiApplication::instance() == nullptr)
            new QGuiApplication(argc, argv);
    }

    // Long enough for the stub to have written its log had it been started.
    bool LaunchedAfterAWhile() const
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        return m_xdgOpen.Launched();
    }

    XdgOpenStub m_xdgOpen{"shell-x11-test"};
};

struct VerbCase {
    const char* verb;
    const char* file;
    INT_PTR code;
};

void PrintTo(const VerbCase& c, std::ostream* os)
{
    *os << "verb " << rowname::Quoted(c.verb) << ", file " << rowname::Quoted(c.file) << " -> " << c.code;
}

class ShellVerb : public ShellExecuteTest, public ::testing::WithParamInterface<VerbCase> {};

} // namespace

TEST_P(ShellVerb, LaunchesOnlyWhatItAccepts)
{
    const VerbCase& c = GetParam();
    EXPECT_EQ(ShellExecute(nullptr, c.verb, c.file, nullptr, nullptr, SW_SHOWNORMAL), c.code);
    if (c.code > 32)
        EXPECT_EQ(m_xdgOpen.WaitForLog(), "[" + std::string(c.file) + "]\n");
    else
        EXPECT_FALSE(LaunchedAfterAWhile()) << m_xdgOpen.WaitForLog();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ShellVerb,
    ::testing::Values(VerbCase{"open", kAddress, kShellExecuteOk}, VerbCase{nullptr, kAddress, kShellExecuteOk},
                      VerbCase{"", kAddress, kShellExecuteOk}, VerbCase{"print", kAddress, SE_ERR_NOASSOC},
                      VerbCase{"edit", kAddress, SE_ERR_NOASSOC},
                      VerbCase{"open", "", SE_ERR_FNF}, VerbCase{"open", nullptr, SE_ERR_FNF},
                      VerbCase{"open", "   ", SE_ERR_FNF}),
    rowname::Names([](const VerbCase& c) {
        return rowname::Name(c.verb == nullptr ? "NoVerb" : *c.verb == '\0' ? "EmptyVerb" : c.verb,
                             c.file == nullptr ? "NoFile" : *c.file == '\0' ? "EmptyFile" : c.file,
                             std::to_string(c.code));
    }));

TEST_F(ShellExecuteTest, RecordGetsTheResultOfALaunchAndOfARefusal)
{
    SHELLEXECUTEINFO info{};
    info.cbSize = sizeof info;
    info.lpVerb = "print";
    info.lpFile = kAddress;
    info.nShow = SW_SHOWNORMAL;
    EXPECT_FALSE(ShellExecuteEx(&info));
    EXPECT_EQ(info.hInstApp, SE_ERR_NOASSOC);
    info.cbSize = sizeof info - 1;
    info.lpVerb = "open";
    EXPECT_FALSE(ShellExecuteEx(&info)) << "a record of the wrong size is not read";
    EXPECT_FALSE(LaunchedAfterAWhile());
    info.cbSize = sizeof info;
    EXPECT_TRUE(ShellExecuteEx(&info));
    EXPECT_EQ(info.hInstApp, kShellExecuteOk);
    EXPECT_EQ(m_xdgOpen.WaitForLog(), "[" + std::string(kAddress) + "]\n");
}

TEST_F(ShellExecuteTest, AddressWithShellCharactersArrivesAsOneArgument)
{
    const std::string address = "http://www.kestrum.example/a?b=1&c=$(touch%20pwned);d=`id`|e";
    const INT_PTR result = ShellExecute(nullptr, "open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    ASSERT_GT(result, 32);
    // One argument, the address as a URL: the characters a URL may not hold are percent-encoded,
    // everything else arrives as given.
    EXPECT_EQ(m_xdgOpen.WaitForLog(), "[http://www.kestrum.example/a?b=1&c=$(touch%20pwned);d=%60id%60%7Ce]\n");
    EXPECT_FALSE(std::filesystem::exists(m_xdgOpen.Dir() / "pwned"));
}
