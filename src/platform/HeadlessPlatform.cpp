/*
 * Connects the quiet devices to a game's state and ends the process when the game asks for it.
 */
#include "platform/HeadlessPlatform.h"

#include <cstdlib>
#include <iostream>

#include "core/State.h"

void QuietDevices::NoShell::EndProgram() {
    std::cout.flush();
    std::exit(0);
}

// Only pointers to this object's members are stored, so it must stay in place and outlive every
// use of `devices`.
void HeadlessPlatform::Attach(DeviceState& devices, SurfaceState& surfaces, const std::filesystem::path& programDir,
                              const std::filesystem::path& userDir, const std::filesystem::path& configDir) {
    Platform& p = devices.P;
    p.clock = &Clock;
    p.keys = &Keys;
    p.joystick = &Joystick;
    p.music = &Music;
    p.effects = &Sound;
    p.events = &Events;
    p.menu = &Menu;
    p.settings = &Options;
    p.shell = &Window;
    p.ProgramDir = programDir;
    p.UserDir = userDir;
    p.ConfigDir = configDir.empty() ? userDir : configDir;
    surfaces.Resources.SetDirectory(programDir);
}
