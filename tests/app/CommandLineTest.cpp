// The installed program's command line, run for real without any display: what a user sees on
// standard output and standard error, and the exit status.
#include "DialogTemplates.h"
#include "RowName.h"
#include "resource.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

std::string Quoted(const std::string& text)
{
    std::string quoted = "'";
    for (char ch : text)
        quoted += ch == '\'' ? std::string("'\\''") : std::string(1, ch);
    return quoted + "'";
}

// Runs the program with no display of any kind: before this worked, --version aborted here.
ProgramRun RunProgram(const std::string& arguments, const char* prefix = "")
{
    // In this test program's own home: test programs run in parallel.
    const std::filesystem::path errFile = std::filesystem::path(std::getenv("HOME")) / "quorvel-cli-stderr";
    const std::string command = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ") + prefix +
                                Quoted(QUORVEL_PROGRAM) + " " + arguments + " 2>" + Quoted(errFile.string());
    ProgramRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    std::size_t count = 0;
    while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.out.append(buffer, count);
    const int wait = pclose(pipe);
    run.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : 128 + WTERMSIG(wait);
    std::ifstream err(errFile, std::ios::binary);
    run.err.assign(std::istreambuf_iterator<char>(err), {});
    std::filesystem::remove(errFile);
    return run;
}

int LineCount(const std::string& text)
{
    int lines = 0;
    for (char ch : text)
        lines += ch == '\n' ? 1 : 0;
    return lines;
}

TEST(CommandLineTest, VersionIsTheProjectVersionAndTheAboutBoxShowsIt)
{
    const ProgramRun run = RunProgram("--version");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "quorvel " QUORVEL_PROJECT_VERSION "\n© Vornhag GmbH. Alle Rechte vorbehalten.\n");

    const DialogTemplate* about = FindDialogTemplate(IDD_ABOUTBOX);
    ASSERT_NE(about, nullptr);
    ASSERT_GE(about->items.size(), 3u);
    EXPECT_STREQ(about->items[1].text, "Tellaryn Version " QUORVEL_PROJECT_VERSION);
    EXPECT_STREQ(about->items[2].text, "© Vornhag GmbH. Alle Rechte vorbehalten.");
}

TEST(CommandLineTest, HelpAnswersOnStandardOutput)
{
    for (const char* option : {"--help", "-h", "--help --bogus"}) {
        SCOPED_TRACE(option);
        const ProgramRun run = RunProgram(option);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(run.out.rfind("Aufruf: quorvel [OPTION …]\n", 0), 0u) << run.out;
        EXPECT_NE(run.out.find("--version"), std::string::npos);
    }
}

TEST(CommandLineTest, AnswerThatCannotBeWrittenIsAnError)
{
    const ProgramRun run = RunProgram("--version >/dev/full");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(LineCount(run.err), 1) << run.err;
}

// Started where no display can be reached: one German line saying so and how to start it,
// status 1, and no abort (which left a core dump and the toolkit's English messages).
TEST(CommandLineTest, WithoutADisplayOneGermanLineAndStatusOne)
{
    const std::string runtime = Quoted(std::getenv("HOME"));
    for (const std::string& prefix : {std::string(), std::string("DISPLAY=:4711 "),
                                     "QT_QPA_PLATFORM=wayland XDG_RUNTIME_DIR=" + runtime + " "}) {
        SCOPED_TRACE(prefix);
        const ProgramRun run = RunProgram("", prefix.c_str());
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "quorvel: keine Anzeige gefunden (weder X11 noch Wayland). Starten Sie das Programm in "
                           "einer grafischen Sitzung oder nennen Sie die Anzeige mit DISPLAY bzw. WAYLAND_DISPLAY.\n");
    }
}

struct RefusedRow {
    const char* arguments;
    const char* message;
};

void PrintTo(const RefusedRow& row, std::ostream* os) { *os << rowname::Quoted(row.arguments); }

class RefusedArgumentsTest : public ::testing::TestWithParam<RefusedRow> {};

// Nothing starts: one line on standard error, status 2, no window needed to say so.
TEST_P(RefusedArgumentsTest, OneLineAndStatusTwo)
{
    const ProgramRun run = RunProgram(GetParam().arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RefusedArgumentsTest,
    ::testing::Values(
        RefusedRow{"--bogus", "quorvel: unbekannte Option „--bogus“ (Hilfe: quorvel --help)\n"},
        RefusedRow{"-x --version", "quorvel: unbekannte Option „-x“ (Hilfe: quorvel --help)\n"},
        RefusedRow{"-platform=offscreen", "quorvel: unbekannte Option „-platform=offscreen“ (Hilfe: quorvel --help)\n"},
        RefusedRow{"rechnung.txt", "quorvel: unerwartetes Argument „rechnung.txt“ (Hilfe: quorvel --help)\n"},
        RefusedRow{"-- -h", "quorvel: unerwartetes Argument „-h“ (Hilfe: quorvel --help)\n"},
        RefusedRow{"-", "quorvel: unerwartetes Argument „-“ (Hilfe: quorvel --help)\n"},
        RefusedRow{"-style Fusion -platform",
                   "quorvel: fehlender Wert für die Option „-platform“ (Hilfe: quorvel --help)\n"}),
    rowname::Names([](const RefusedRow& row) { return rowname::Name(row.arguments); }));

// The toolkit's own options pass the check and reach the toolkit: the calculator starts and runs
// until it is stopped (an option the toolkit did not take would not show here, but a refused one would).
TEST(CommandLineTest, ToolkitOptionsStillStartTheProgram)
{
    const std::filesystem::path config = std::filesystem::path(std::getenv("HOME")) / "quorvel-cli-config";
    const std::string env = "XDG_CONFIG_HOME=" + Quoted(config.string()) + " XDG_CONFIG_DIRS=" +
                            Quoted((config / "system").string()) + " timeout 3 ";
    for (const char* options : {"-platform offscreen -style Fusion", "--platform offscreen -style=Fusion -reverse"}) {
        SCOPED_TRACE(options);
        const ProgramRun run = RunProgram(options, env.c_str());
        EXPECT_EQ(run.status, 124) << run.err; // still running when the timeout stopped it
    }
    std::filesystem::remove_all(config);
}

// Started with no home at all (a service's bare environment), the calculator runs with its
// defaults and ends cleanly on a termination signal, writing its settings nowhere: not under the
// root, where a missing home would put "~/.config".
TEST(CommandLineTest, WithoutAHomeTheProgramRunsAndWritesNoSettings)
{
    const std::filesystem::path rootStore = "/.config/Tellaryn/quorvel.conf";
    if (std::filesystem::exists(rootStore))
        GTEST_SKIP() << rootStore << " exists already";
    const std::filesystem::path system = std::filesystem::path(std::getenv("HOME")) / "quorvel-cli-system";
    // Ended once it is up, whatever the machine's load: from the moment it catches TERM, TERM
    // closes it as its close box does. Up to then TERM would kill it, which this test is not about.
    const char* const endOnceUp = R"(
        "$1" & pid=$!
        tries=0
        while [ $tries -lt 600 ]; do
            mask=$(sed -n 's/^SigCgt:[[:space:]]*//p' /proc/$pid/status 2>/dev/null)
            [ -n "$mask" ] || break
            low=${mask#"${mask%????}"}
            [ $((0x$low & 0x4000)) -ne 0 ] && break
            tries=$((tries + 1))
            sleep 0.05
        done
        sleep 1
        kill -TERM $pid 2>/dev/null
        wait $pid)";
    const std::string env = "env -u HOME -u XDG_CONFIG_HOME QT_QPA_PLATFORM=offscreen XDG_CONFIG_DIRS=" +
                            Quoted(system.string()) + " sh -c " + Quoted(endOnceUp) + " sh ";
    const ProgramRun run = RunProgram("", env.c_str());
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(std::filesystem::exists(rootStore));
}

} // namespace
