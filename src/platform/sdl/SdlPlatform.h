// The SDL side of the platform: joystick, music (the command-string device over SDL_mixer with
// MIDI through FluidSynth) and sound effects from memory.
#pragma once

#include <filesystem>
#include <memory>

#include "core/Devices.h"

struct SdlServices {
    std::unique_ptr<JoystickDevice> Joystick;
    std::unique_ptr<MciDevice> Mci;
    std::unique_ptr<WaveOut> Wave;
};

// Opens what the machine has; with no audio device the game runs silently (said once on stderr).
SdlServices CreateSdlServices();
