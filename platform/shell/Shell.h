// Handing an address to the desktop: the shell's "open" request. Every request goes through
// one function, which passes the address to the desktop's URL handler as a single argument and
// never through a command line, whatever characters the address holds.
#pragma once

#include "WinUser.h"

#include <string>


constexpr ULONG SEE_MASK_DEFAULT = 0x00000000;
constexpr ULONG SEE_MASK_NOCLOSEPROCESS = 0x00000040;
constexpr ULONG SEE_MASK_FLAG_NO_UI = 0x00000400;

// Results of ShellExecute at or below 32 are errors, as on Windows.
constexpr INT_PTR SE_ERR_FNF = 2;
constexpr INT_PTR SE_ERR_ACCESSDENIED = 5;
constexpr INT_PTR SE_ERR_NOASSOC = 31;
constexpr INT_PTR kShellExecuteOk = 42;

struct SHELLEXECUTEINFO {
    DWORD cbSize;
    ULONG fMask;
    HWND hwnd;
    LPCSTR lpVerb;
    LPCSTR lpFile;
    LPCSTR lpParameters;
    LPCSTR lpDirectory;
    int nShow;
    INT_PTR hInstApp; // the result code, as ShellExecute returns it
    void* lpIDList;
    LPCSTR lpClass;
    HANDLE hkeyClass;
    DWORD dwHotKey;
    HANDLE hIcon;
    HANDLE hProcess;
};
using LPSHELLEXECUTEINFO = SHELLEXECUTEINFO*;

// Opens file with the verb ("open" or none; other verbs are refused with SE_ERR_NOASSOC).
// Returns a value above 32 on success.
INT_PTR ShellExecute(HWND hwnd, LPCSTR verb, LPCSTR file, LPCSTR parameters, LPCSTR directory, int showCommand);
// The same request from a record; hInstApp receives the result. TRUE on success.
BOOL ShellExecuteEx(LPSHELLEXECUTEINFO info);

namespace platform {

// One request to the shell, as ShellExecute receives it.
struct ShellRequest {
    std::string verb;
    std::string file;
    std::string parameters;
    std::string directory;
    int showCommand;
    HWND parent;
};

} // namespace platform
