#include "ProgramRun.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <unistd.h>
#include <sys/wait.h>

ProgramRun::ProgramRun(bool withRequiredFile)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-desktop-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        std::abort();
    m_folder = pattern;
    const std::filesystem::path programDir = m_folder / "program";
    std::filesystem::create_directories(programDir);
    std::filesystem::create_directories(m_folder / "config");
    std::filesystem::create_directories(m_folder / "system-config");
    std::filesystem::copy_file(QUORVEL_PROGRAM, programDir / "quorvel");
    if (withRequiredFile)
        std::filesystem::copy_file(std::filesystem::path(QUORVEL_DEMO_DIR) / "berechnung1.dat", programDir / "berechnung1.dat");
}

ProgramRun::~ProgramRun()
{
    if (m_pid > 0 && Running()) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

void ProgramRun::Start(const std::map<std::string, std::string>& environment)
{
    const std::string program = (m_folder / "program/quorvel").string();
    const std::string config = (m_folder / "config").string();
    const std::string systemConfig = (m_folder / "system-config").string();
    m_pid = fork();
    if (m_pid == 0) {
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        setenv("XDG_CONFIG_DIRS", systemConfig.c_str(), 1);
        for (const auto& [name, value] : environment)
            setenv(name.c_str(), value.c_str(), 1);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
}

bool ProgramRun::Running()
{
    if (m_pid <= 0 || m_exitStatus >= 0 || m_termSignal != 0)
        return false;
    int status = 0;
    const pid_t done = waitpid(m_pid, &status, WNOHANG);
    if (done == 0)
        return true;
    if (done == m_pid) {
        if (WIFEXITED(status))
            m_exitStatus = WEXITSTATUS(status);
        else if (WIFSIGNALED(status))
            m_termSignal = WTERMSIG(status);
    }
    return false;
}

int ProgramRun::WaitForExit(int ms)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (Running() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return m_exitStatus;
}

void ProgramRun::Signal(int sig)
{
    if (Running())
        kill(m_pid, sig);
}

std::string Capture(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe) != nullptr)
            out += buffer;
        pclose(pipe);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    return out;
}
