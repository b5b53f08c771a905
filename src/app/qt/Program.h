// The program's entry: options, the main window, the platform wired together, then start-up.
#pragma once

// Returns the process's exit status: 0 when the window is closed or the game is quit, 2 for a
// malformed script or a --scale other than 1 to 4, CLI11's own codes for other bad options.
int RunProgram(int argc, char** argv);
