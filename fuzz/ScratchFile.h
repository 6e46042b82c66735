// The file a fuzz target hands its input to a loader through. It has no name in any folder: made
// and unlinked at once, it is reached through the process's own descriptor, so nothing is left
// behind however the fuzzer ends (libFuzzer leaves by _Exit on a time limit, past atexit).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

// Replaces the scratch file's contents with the input; returns the path that opens it.
inline std::string WriteScratchFile(const std::uint8_t* data, std::size_t size)
{
    static const int s_fd = [] {
        char name[] = "/tmp/quorvel-fuzz-XXXXXX";
        const int fd = ::mkstemp(name);
        if (fd < 0)
            std::abort();
        ::unlink(name);
        return fd;
    }();
    if (::ftruncate(s_fd, 0) != 0)
        std::abort();
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = ::pwrite(s_fd, data + done, size - done, off_t(done));
        if (n <= 0)
            std::abort();
        done += std::size_t(n);
    }
    return "/proc/self/fd/" + std::to_string(s_fd);
}
