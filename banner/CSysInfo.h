// The program's own directory and the two path helpers the banner code uses. Every file the
// program reads at run time is named by the program directory followed by a relative name.
#pragma once

#include "CString.h"
#include "WinTypes.h"

// Holds the directory of the running executable, ending in "/". Construct one where the
// directory is needed: it reads the executable's path afresh each time.
class CSysInfo {
public:
    CSysInfo();

    char m_szProgramDir[MAX_PATH];
};

// Writes the executable's directory with a trailing "/" into destination (at least MAX_PATH
// characters) and returns it. There are no drive letters here, so the text is the directory
// alone. A directory too long for MAX_PATH - 1 characters, or an executable path the system does
// not tell, gives the empty text rather than a cut-off directory that names some other place.
char* GetProgramDirectory(char* destination);

// True when a path is given, it is shorter than MAX_PATH characters and the name exists (a
// directory counts). "\" in the path is taken as "/".
bool FileExists(const char* path);

// Makes a non-empty path end in exactly one "/": any run of trailing "/" and "\" is replaced by
// one "/". The empty path stays empty.
void AppendBackslash(CString& path);
