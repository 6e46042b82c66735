// Shell requests: what a test recorder sees, and what is refused before anything is launched
// (a stub xdg-open on PATH would record any launch).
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
    EXPECT_FALSE(fs::exists(m_log));
}

