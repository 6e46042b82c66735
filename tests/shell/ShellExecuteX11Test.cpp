// The shell request reaches the desktop's URL opener with the address as one argument, whatever
// characters it holds; a stub xdg-open on PATH records what it was given.
#include "Shell.h"

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

class ShellExecuteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("shell-test-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        m_log = m_dir / "args.log";
        std::ofstream stub(m_dir / "xdg-open");
        // Each argument on a line of its own, framed, so that a split argument shows.
        stub << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\" >> '" << m_log.string() << "'; done\n";
        stub.close();
        fs::permissions(m_dir / "xdg-open", fs::perms::owner_all);
        m_oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
        setenv("PATH", (m_dir.string() + ":" + m_oldPath).c_str(), 1);
        static int argc = 1;
        static char name[] = "shell_tests";
        static char* argv[] = {name, nullptr};
        // A real X server (the x11 label runs this under Xvfb): the headless platform opens no
        // addresses at all.
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        if (QGuiApplication::instance() == nullptr)
            new QGuiApplication(argc, argv);
    }
    void TearDown() override
    {
        setenv("PATH", m_oldPath.c_str(), 1);
        fs::remove_all(m_dir);
    }
    std::string WaitForLog()
    {
        for (int i = 0; i < 200 && !fs::exists(m_log); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::ifstream in(m_log);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path m_dir;
    fs::path m_log;
    std::string m_oldPath;
};

} // namespace

TEST_F(ShellExecuteTest, AddressWithShellCharactersArrivesAsOneArgument)
{
    const std::string address = "http://www.kestrum.example/a?b=1&c=$(touch%20pwned);d=`id`|e";
    const INT_PTR result = ShellExecute(nullptr, "open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    ASSERT_GT(result, 32);
    const std::string log = WaitForLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("touch"), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(m_dir / "pwned"));
}
