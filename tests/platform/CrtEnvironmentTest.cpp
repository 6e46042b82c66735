// The generator, the program's path and the user's decimal separator.
#include "Crt.h"
#include "RowName.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

TEST(Rand, SeededSequenceIsTheClassicGenerators)
{
    platform::srand(1);
    const std::vector<int> expected = {16838, 5758, 10113, 17515, 31051};
    for (int value : expected)
        EXPECT_EQ(platform::rand(), value);
}

TEST(Rand, SameSeedSameSequenceAndAlwaysInRange)
{
    platform::srand(123456789u);
    std::vector<int> first;
    for (int i = 0; i < 1000; ++i)
        first.push_back(platform::rand());
    platform::srand(123456789u);
    bool sawHigh = false;
    for (int i = 0; i < 1000; ++i) {
        const int value = platform::rand();
        EXPECT_EQ(value, first[std::size_t(i)]);
        EXPECT_GE(value, 0);
        EXPECT_LE(value, platform::kRandMax);
        sawHigh = sawHigh || value > 30000;
    }
    EXPECT_TRUE(sawHigh);
}

TEST(Rand, PlainCallsWithAUsingDeclarationReachTheLayersGenerator)
{
    // The C library's generator would give 1804289383 after a seed of 1.
    using platform::rand;
    using platform::srand;
    srand(1);
    EXPECT_EQ(rand(), 16838);
    EXPECT_EQ(rand(), 5758);
}

TEST(ExecutablePath, IsTheRunningTestProgram)
{
    const std::string path = platform::ExecutablePath();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), '/');
    EXPECT_EQ(fs::path(path), fs::canonical("/proc/self/exe"));
}

struct SplitCase {
    const char* path;
    const char* dir;
    const char* fname;
    const char* ext;
};

void PrintTo(const SplitCase& c, std::ostream* os)
{
    *os << rowname::Quoted(c.path) << " -> directory " << rowname::Quoted(c.dir) << ", name "
        << rowname::Quoted(c.fname) << ", extension " << rowname::Quoted(c.ext);
}

class SplitPath : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitPath, DirectoryKeepsItsTrailingSlashAndThereIsNoDrive)
{
    const platform::PathParts parts = platform::SplitPath(GetParam().path);
    EXPECT_EQ(parts.drive, "");
    EXPECT_EQ(parts.dir, GetParam().dir);
    EXPECT_EQ(parts.fname, GetParam().fname);
    EXPECT_EQ(parts.ext, GetParam().ext);
}

INSTANTIATE_TEST_SUITE_P(Crt, SplitPath,
                         ::testing::Values(SplitCase{"/A/B/calc.exe", "/A/B/", "calc", ".exe"},
                                           SplitCase{"/calc", "/", "calc", ""},
                                           SplitCase{"//server/share/dir/calc", "//server/share/dir/", "calc", ""},
                                           SplitCase{"calc.tar.gz", "", "calc.tar", ".gz"},
                                           SplitCase{"/a.b/c", "/a.b/", "c", ""},
                                           SplitCase{"/dir/", "/dir/", "", ""}, SplitCase{"", "", "", ""}),
                         rowname::Names([](const SplitCase& c) { return rowname::Name(c.path); }));

TEST(AccessExists, AsksOnlyForExistence)
{
    const fs::path dir = fs::temp_directory_path() / ("quorvel-access-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / "locked.dat";
    std::ofstream(file) << "x";
    ::chmod(file.c_str(), 0); // no permission to read or write: it still exists

    EXPECT_TRUE(platform::AccessExists(file.c_str()));
    EXPECT_TRUE(platform::AccessExists(dir.c_str()));
    EXPECT_FALSE(platform::AccessExists((dir / "missing.dat").c_str()));
    EXPECT_FALSE(platform::AccessExists(""));
    EXPECT_FALSE(platform::AccessExists(nullptr));
    fs::remove_all(dir);
}

TEST(ToNativePath, BackslashesBecomeSlashes)
{
    EXPECT_EQ(platform::ToNativePath("/prog/\\banner\\b1.jpg"), "/prog//banner/b1.jpg");
    EXPECT_EQ(platform::ToNativePath("plain"), "plain");
}

// Locales compiled for the tests from the system's locale sources into the build tree, once,
// and found through LOCPATH. Tests that need them skip when the sources are not installed.
class UserLocale : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        const fs::path target = fs::canonical("/proc/self/exe").parent_path() / "test-locales";
        const std::vector<std::pair<std::string, std::string>> wanted = {
            {"de_DE", "de_DE.UTF-8"}, {"en_US", "en_US.UTF-8"}, {"ps_AF", "ps_AF.UTF-8"}};
        bool complete = true;
        for (const auto& [source, name] : wanted) {
            const fs::path place = target / name;
            if (!fs::exists(place / "LC_NUMERIC")) {
                // Built beside its final place and moved in whole, so that test programs running
                // at the same time never see a half-built locale.
                const fs::path building = place.string() + ".building-" + std::to_string(::getpid());
                fs::create_directories(target);
                const std::string command =
                    "localedef -i " + source + " -f UTF-8 '" + building.string() + "' >/dev/null 2>&1";
                std::error_code ignored;
                if (std::system(command.c_str()) == 0)
                    fs::rename(building, place, ignored);
                fs::remove_all(building, ignored);
            }
            complete = complete && fs::exists(place / "LC_NUMERIC");
        }
        if (complete)
            s_localeDir = target.string();
    }

    void SetUp() override
    {
        if (s_localeDir.empty())
            GTEST_SKIP() << "locale sources (package locales) or localedef not available";
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            m_saved.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
            ::unsetenv(name);
        }
        ::setenv("LOCPATH", s_localeDir.c_str(), 1);
    }

    void TearDown() override
    {
        for (const auto& [name, value] : m_saved) {
            if (value)
                ::setenv(name.c_str(), value->c_str(), 1);
            else
                ::unsetenv(name.c_str());
        }
        platform::SetUserDecimalSeparatorForTest(nullptr);
    }

    static constexpr const char* kVariables[] = {"LOCPATH", "LC_ALL", "LC_NUMERIC", "LANG"};
    static inline std::string s_localeDir;
    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

TEST_F(UserLocale, NamedLocalesGiveTheirSeparatorOrTheComma)
{
    EXPECT_EQ(platform::DecimalSeparatorOfLocale("de_DE.UTF-8"), ",");
    EXPECT_EQ(platform::DecimalSeparatorOfLocale("en_US.UTF-8"), ".");
    // The whole first character, not its first byte: U+066B ARABIC DECIMAL SEPARATOR.
    EXPECT_EQ(platform::DecimalSeparatorOfLocale("ps_AF.UTF-8"), "\xd9\xab");
    // No regional format of the user's own, or one that is not installed: the comma.
    for (const char* name : {"C", "POSIX", "C.UTF-8", "xx_XX.UTF-8", "../../etc"})
        EXPECT_EQ(platform::DecimalSeparatorOfLocale(name), ",") << name;
}

TEST_F(UserLocale, EnvironmentIsConsultedAsSetlocaleDoes)
{
    EXPECT_EQ(platform::DecimalSeparatorOfLocale(""), ",") << "nothing set";
    ::setenv("LANG", "en_US.UTF-8", 1);
    EXPECT_EQ(platform::DecimalSeparatorOfLocale(""), ".");
    ::setenv("LC_NUMERIC", "de_DE.UTF-8", 1);
    EXPECT_EQ(platform::DecimalSeparatorOfLocale(""), ",") << "LC_NUMERIC before LANG";
    ::setenv("LC_ALL", "en_US.UTF-8", 1);
    EXPECT_EQ(platform::DecimalSeparatorOfLocale(""), ".") << "LC_ALL before everything";
    ::setenv("LC_ALL", "", 1);
    EXPECT_EQ(platform::DecimalSeparatorOfLocale(""), ",") << "an empty variable does not count";
}

TEST_F(UserLocale, ReadOnceThenKeptUntilForgotten)
{
    ::setenv("LC_ALL", "en_US.UTF-8", 1);
    platform::SetUserDecimalSeparatorForTest(nullptr);
    EXPECT_EQ(platform::UserDecimalSeparator(), ".");
    ::setenv("LC_ALL", "de_DE.UTF-8", 1);
    EXPECT_EQ(platform::UserDecimalSeparator(), ".") << "a later change has no effect";
    platform::SetUserDecimalSeparatorForTest(",");
    EXPECT_EQ(platform::UserDecimalSeparator(), ",");
    platform::SetUserDecimalSeparatorForTest(nullptr);
    EXPECT_EQ(platform::UserDecimalSeparator(), ",");
}

TEST_F(UserLocale, ProcessLocalePlaysNoPart)
{
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr);
    EXPECT_EQ(platform::FormatDouble(1234.5, 'f', 2, ""), "1234.50");
    EXPECT_EQ(platform::FormatDouble(1234.5, 'e', 2, ""), "1.23e+03");
    EXPECT_EQ(platform::FormatDouble(0.5, 'g', 3, ""), "0.5");
    EXPECT_EQ(platform::ParseLeadingNumber("1.5"), 1.5);
    EXPECT_EQ(platform::ParseLeadingNumber("1e400"), HUGE_VAL);
    std::setlocale(LC_NUMERIC, "C");
}

} // namespace
