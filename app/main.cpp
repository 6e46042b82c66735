#include "CQuorvelApp.h"
#include "CommandLine.h"
#include "DesktopEntry.h"
#include "ProgramInfo.h"

int main(int argc, char** argv)
{
    // Answered before the toolkit starts, so that they work without a display.
    const int status = HandleCommandLine(argc, argv);
    if (status >= 0)
        return status;
    platform::SetDesktopEntryId(QUORVEL_APP_ID);
    return AfxWinMain(argc, argv);
}
