// The program's own directory and the two path helpers the banner code uses. Every file the
// program reads at run time is named by the program directory followed by a relative name.
#pragma once

#include "CString.h"
#include "WinTypes.h"

#include <climits>

// Program directories and the paths built on them may be as long as the system allows; the
// 260 characters of Windows would cut real paths here.
constexpr int kMaxProgramPath = PATH_MAX;

// Holds the directory of the running executable, ending in "/". Construct one where the
// directory is needed: it reads the executable's path afresh each time.
class CSysInfo {
public:
    CSysInfo();

    char m_szProgramDir[kMaxProgramPath];
};

// Writes the executable's directory with a trailing "/" into destination (at least
// kMaxProgramPath characters) and returns it. There are no drive letters here, so the text is the
// directory alone. An executable path the system does not tell (or one too long for the buffer)
// gives the empty text rather than a cut-off directory that names some other place.
char* GetProgramDirectory(char* destination);

// True when an absolute path is given, it is shorter than kMaxProgramPath characters and the name
// exists (a directory counts). "\" in the path is taken as "/". A relative path is always false:
// every file of the program is named from the program directory, and when that is unknown the
// names that remain must not find files in whatever directory the program was started from.
bool FileExists(const char* path);

// Makes a non-empty path end in exactly one "/": any run of trailing "/" and "\" is replaced by
// one "/". The empty path stays empty.
void AppendBackslash(CString& path);
