// The program directory and the path helpers.
#include "CSysInfo.h"
#include "RowName.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string ExpectedProgramDir() { return fs::canonical("/proc/self/exe").parent_path().string() + "/"; }

TEST(SysInfo, ProgramDirectoryIsTheExecutablesWithTrailingSlash)
{
    const CSysInfo info;
    EXPECT_EQ(std::string(info.m_szProgramDir), ExpectedProgramDir());
    char buffer[MAX_PATH];
    EXPECT_EQ(GetProgramDirectory(buffer), buffer);
    EXPECT_STREQ(buffer, info.m_szProgramDir);
    EXPECT_TRUE(FileExists(info.m_szProgramDir)) << "a directory exists too";
    const std::string self = fs::canonical("/proc/self/exe").string();
    EXPECT_TRUE(FileExists(self.c_str()));
}

// The executable is run again from a directory too long for the program directory's buffer; it
// must then answer with the empty text instead of a cut-off directory.
TEST(SysInfo, TooLongProgramDirectoryGivesTheEmptyText)
{
    if (std::getenv("QUORVEL_SYSINFO_CHILD") != nullptr) {
        const CSysInfo info;
        EXPECT_GT(ExpectedProgramDir().size(), std::size_t(MAX_PATH));
        EXPECT_STREQ(info.m_szProgramDir, "");
        return;
    }
    fs::path dir = fs::temp_directory_path() / ("quorvel-longdir-" + std::to_string(::getpid()));
    const fs::path top = dir;
    while (dir.string().size() < MAX_PATH + 10)
        dir /= std::string(60, 'd');
    fs::create_directories(dir);
    const fs::path copy = dir / "sysinfo_child";
    fs::copy_file("/proc/self/exe", copy);
    fs::permissions(copy, fs::perms::owner_all);
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("QUORVEL_SYSINFO_CHILD", "1", 1);
        ::execl(copy.c_str(), copy.c_str(), "--gtest_filter=SysInfo.TooLongProgramDirectoryGivesTheEmptyText",
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    fs::remove_all(top);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

class FileExistsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("quorvel-exists-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // An existing file whose full path has exactly the given length.
    std::string FileWithPathLength(std::size_t length)
    {
        fs::path dir = m_dir / std::to_string(length);
        while (dir.string().size() + 1 + 100 < length)
            dir /= std::string(100, 'p');
        fs::create_directories(dir);
        const std::size_t nameLength = length - dir.string().size() - 1;
        const fs::path file = dir / std::string(nameLength, 'f');
        std::ofstream(file) << "x";
        EXPECT_EQ(file.string().size(), length);
        EXPECT_TRUE(fs::exists(file));
        return file.string();
    }

    fs::path m_dir;
};

TEST_F(FileExistsTest, LengthLimitComesBeforeTheFileSystem)
{
    EXPECT_TRUE(FileExists(FileWithPathLength(MAX_PATH - 1).c_str())) << "259 characters ask the file system";
    EXPECT_FALSE(FileExists(FileWithPathLength(MAX_PATH).c_str())) << "260 characters answer false";
}

TEST_F(FileExistsTest, AbsentEmptyMissingAndBackslashedPaths)
{
    std::ofstream(m_dir / "berechnung1.dat") << "x";
    EXPECT_TRUE(FileExists((m_dir.string() + "/berechnung1.dat").c_str()));
    EXPECT_TRUE(FileExists((m_dir.string() + "\\berechnung1.dat").c_str())) << "\\ is a separator";
    EXPECT_FALSE(FileExists((m_dir.string() + "/berechnung2.dat").c_str()));
    EXPECT_FALSE(FileExists(""));
    EXPECT_FALSE(FileExists(nullptr));
}

struct SlashCase {
    const char* before;
    const char* after;
};

void PrintTo(const SlashCase& c, std::ostream* os)
{
    *os << rowname::Quoted(c.before) << " -> " << rowname::Quoted(c.after);
}

class AppendBackslashRows : public ::testing::TestWithParam<SlashCase> {};

TEST_P(AppendBackslashRows, EndsInExactlyOneSeparator)
{
    CString path(GetParam().before);
    AppendBackslash(path);
    EXPECT_EQ(path, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(Banner, AppendBackslashRows,
                         ::testing::Values(SlashCase{"/a/b", "/a/b/"}, SlashCase{"/a/b/", "/a/b/"},
                                           SlashCase{"/a/b///", "/a/b/"}, SlashCase{"/a/b\\\\\\", "/a/b/"},
                                           SlashCase{"/a/b/\\/", "/a/b/"}, SlashCase{"", ""}, SlashCase{"/", "/"},
                                           SlashCase{"\\", "/"}, SlashCase{"//server/share", "//server/share/"},
                                           SlashCase{"rel", "rel/"}, SlashCase{"/a\\b", "/a\\b/"}),
                         rowname::Names([](const SlashCase& c) { return rowname::Name(c.before); }));

} // namespace
