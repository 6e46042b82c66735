// The program directory and the path helpers.
#include "CSysInfo.h"
#include "RowName.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string ExpectedProgramDir() { return fs::canonical("/proc/self/exe").parent_path().string() + "/"; }

TEST(SysInfo, ProgramDirectoryIsTheExecutablesWithTrailingSlash)
{
    const CSysInfo info;
    EXPECT_EQ(std::string(info.m_szProgramDir), ExpectedProgramDir());
    char buffer[kMaxProgramPath];
    EXPECT_EQ(GetProgramDirectory(buffer), buffer);
    EXPECT_STREQ(buffer, info.m_szProgramDir);
    EXPECT_TRUE(FileExists(info.m_szProgramDir)) << "a directory exists too";
    const std::string self = fs::canonical("/proc/self/exe").string();
    EXPECT_TRUE(FileExists(self.c_str()));
}

// Runs a copy of this test executable, placed levels directories deep below top, with only the
// named test. Both that directory and the working directory, top, hold the program's files, so
// that a lookup relative to the working directory would find them. Returns the exit status.
int RunCopyIn(const fs::path& top, int levels, const std::string& level, const char* test)
{
    const fs::path start = fs::current_path();
    fs::create_directories(top);
    // Built one level at a time: the whole path may be longer than a system call accepts.
    EXPECT_EQ(::chdir(top.c_str()), 0);
    for (int i = 0; i < levels; ++i) {
        fs::create_directory(level);
        EXPECT_EQ(::chdir(level.c_str()), 0);
    }
    fs::copy_file("/proc/self/exe", "sysinfo_child");
    fs::permissions("sysinfo_child", fs::perms::owner_all);
    for (const char* name : {"berechnung1.dat", "banner1.txt"}) {
        std::ofstream(name) << "x";
        std::ofstream(top / name) << "x";
    }
    const int program = ::open("sysinfo_child", O_RDONLY | O_CLOEXEC);
    EXPECT_GE(program, 0);
    EXPECT_EQ(::chdir(top.c_str()), 0);
    const std::string filter = std::string("--gtest_filter=") + test;
    const pid_t child = ::fork();
    if (child == 0) {
        ::setenv("QUORVEL_SYSINFO_CHILD", "1", 1);
        char* const argv[] = {const_cast<char*>("sysinfo_child"), const_cast<char*>(filter.c_str()), nullptr};
        ::fexecve(program, argv, environ);
        ::_exit(127);
    }
    ::close(program);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(::chdir(start.c_str()), 0);
    // rm walks the tree relative to each directory, so depth does not stop it.
    EXPECT_EQ(std::system(("rm -rf '" + top.string() + "'").c_str()), 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Installed below a directory longer than Windows' 260 characters, the program finds its
// directory and its files as anywhere else.
TEST(SysInfo, LongProgramDirectoryWorksAsAnyOther)
{
    if (std::getenv("QUORVEL_SYSINFO_CHILD") != nullptr) {
        const CSysInfo info;
        EXPECT_GT(ExpectedProgramDir().size(), std::size_t(MAX_PATH) + 100);
        EXPECT_EQ(std::string(info.m_szProgramDir), ExpectedProgramDir());
        EXPECT_TRUE(FileExists(CString(info.m_szProgramDir) + "berechnung1.dat"));
        return;
    }
    const fs::path top = fs::temp_directory_path() / ("quorvel-longdir-" + std::to_string(::getpid()));
    EXPECT_EQ(RunCopyIn(top, 6, std::string(60, 'd'), "SysInfo.LongProgramDirectoryWorksAsAnyOther"), 0);
}

// A directory beyond what the system tells of the executable's path leaves the program directory
// unknown: the names built on it must then find nothing, not the files of the working directory.
TEST(SysInfo, UnknownProgramDirectoryFindsNothingInTheWorkingDirectory)
{
    if (std::getenv("QUORVEL_SYSINFO_CHILD") != nullptr) {
        const CSysInfo info;
        EXPECT_STREQ(info.m_szProgramDir, "");
        ASSERT_TRUE(fs::exists("berechnung1.dat")) << "the working directory holds the program's files";
        EXPECT_FALSE(FileExists(CString(info.m_szProgramDir) + "berechnung1.dat"));
        EXPECT_FALSE(FileExists(CString(info.m_szProgramDir) + "banner1.txt"));
        return;
    }
    const fs::path top = fs::temp_directory_path() / ("quorvel-deepdir-" + std::to_string(::getpid()));
    const std::string level(200, 'd');
    const int levels = int(PATH_MAX / level.size()) + 2;
    EXPECT_EQ(RunCopyIn(top, levels, level, "SysInfo.UnknownProgramDirectoryFindsNothingInTheWorkingDirectory"), 0);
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

// Paths as long as the system's limit work; the limit guards the buffers built on it.
TEST_F(FileExistsTest, LengthLimitIsTheSystemsPathLimit)
{
    EXPECT_TRUE(FileExists(FileWithPathLength(MAX_PATH).c_str())) << "260 characters are an ordinary path";
    EXPECT_TRUE(FileExists(FileWithPathLength(kMaxProgramPath - 1).c_str())) << "the longest path asks the file system";
    const std::string tooLong = FileWithPathLength(kMaxProgramPath - 1) + "/";
    EXPECT_FALSE(FileExists(tooLong.c_str())) << "a path at the limit answers false without asking";
}

TEST_F(FileExistsTest, AbsentEmptyMissingAndBackslashedPaths)
{
    std::ofstream(m_dir / "berechnung1.dat") << "x";
    EXPECT_TRUE(FileExists((m_dir.string() + "/berechnung1.dat").c_str()));
    EXPECT_TRUE(FileExists((m_dir.string() + "\\berechnung1.dat").c_str())) << "\\ is a separator";
    EXPECT_FALSE(FileExists((m_dir.string() + "/berechnung2.dat").c_str()));
    EXPECT_FALSE(FileExists(""));
    EXPECT_FALSE(FileExists(nullptr));
    // Relative names would find files in whatever directory the program was started from.
    const fs::path start = fs::current_path();
    fs::current_path(m_dir);
    EXPECT_FALSE(FileExists("berechnung1.dat"));
    EXPECT_FALSE(FileExists("./berechnung1.dat"));
    fs::current_path(start);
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
