// Entry point of every test executable: moves HOME and the XDG directories (the system-wide
// configuration directories too) into a fresh temporary directory before any test runs, so that
// settings written by the program under test never reach the user's real files, and defaults
// installed on this machine never reach the program under test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

std::filesystem::path MakeTestHome()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        std::abort();
    return pattern;
}

} // namespace

int main(int argc, char** argv)
{
    const std::filesystem::path home = MakeTestHome();
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    // The system-wide defaults an installed package brings must not change a test's result.
    setenv("XDG_CONFIG_DIRS", (home / "xdg-system").c_str(), 1);
    setenv("XDG_DATA_HOME", (home / ".local/share").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home / ".cache").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return result;
}
