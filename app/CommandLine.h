// The command line, read before the toolkit starts: `--help` and `--version` must answer on a
// machine without a display, and a mistyped option must not start the window at all.
#pragma once

// Handles the program's own options and checks that every other argument is an option of the
// toolkit (`-platform xcb`, `-style Fusion`, …), which the toolkit takes later. Returns the exit
// status when the program has answered (0 after the help or the version, 1 when standard output
// cannot be written, 2 after a one-line complaint on standard error), or -1 to go on and start.
int HandleCommandLine(int argc, char** argv);
