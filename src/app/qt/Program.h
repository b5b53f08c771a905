// The program's entry: options, the main window, the platform wired together, then start-up.
#pragma once

// Returns the process's exit status: 0 when the window is closed or the game is quit, 2 for a
// malformed script and for every usage error (an unknown option, a missing or bad value, a
// --scale other than 1 to 4).
int RunFromCommandLine(int argc, char** argv);
