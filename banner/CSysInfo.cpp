#include "CSysInfo.h"

#include "Crt.h"

#include <cstring>
#include <string>

CSysInfo::CSysInfo()
{
    GetProgramDirectory(m_szProgramDir);
}

char* GetProgramDirectory(char* destination)
{
    destination[0] = '\0';
    const platform::PathParts parts = platform::SplitPath(platform::ExecutablePath());
    const std::string directory = parts.drive + parts.dir;
    if (directory.empty() || directory.size() >= std::size_t(kMaxProgramPath))
        return destination;
    std::memcpy(destination, directory.c_str(), directory.size() + 1);
    return destination;
}

bool FileExists(const char* path)
{
    if (path == nullptr)
        return false;
    const std::size_t length = strnlen(path, kMaxProgramPath);
    if (length == 0 || length >= std::size_t(kMaxProgramPath))
        return false;
    const std::string native = platform::ToNativePath(std::string_view(path, length));
    if (native[0] != '/')
        return false;
    return platform::AccessExists(native.c_str());
}

void AppendBackslash(CString& path)
{
    if (path.IsEmpty())
        return;
    path.TrimRight("/\\");
    path += '/';
}
