// A stub xdg-open put first on PATH for the life of the object: it records each argument it is
// given on a line of its own, framed in brackets, so that an address split into several
// arguments shows. Nothing is opened for real.
#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

class XdgOpenStub {
public:
    explicit XdgOpenStub(const std::string& name)
        : m_dir(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))),
          m_log(m_dir / "xdg-open.log")
    {
        std::filesystem::create_directories(m_dir);
        std::ofstream stub(m_dir / "xdg-open");
        stub << "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\" >> '" << m_log.string() << "'; done\n";
        stub.close();
        std::filesystem::permissions(m_dir / "xdg-open", std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        m_oldPath = path != nullptr ? path : "";
        setenv("PATH", (m_dir.string() + ":" + m_oldPath).c_str(), 1);
    }
    ~XdgOpenStub()
    {
        setenv("PATH", m_oldPath.c_str(), 1);
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    XdgOpenStub(const XdgOpenStub&) = delete;
    XdgOpenStub& operator=(const XdgOpenStub&) = delete;

    const std::filesystem::path& Dir() const { return m_dir; }
    bool Launched() const { return std::filesystem::exists(m_log); }

    // What the stub recorded, once it has run (about ten seconds at most); pump runs between
    // looks, for callers whose launch needs their event loop.
    std::string WaitForLog(const std::function<void()>& pump = {}) const
    {
        for (int i = 0; i < 400 && !Launched(); ++i) {
            if (pump)
                pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::ifstream in(m_log);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::filesystem::path m_dir;
    std::filesystem::path m_log;
    std::string m_oldPath;
};
