// The SDL side of the platform: joystick and pads, music (the command-string device over SDL_mixer with
// MIDI through FluidSynth) and sound effects from memory.
#pragma once

#include <filesystem>
#include <memory>

#include "core/Devices.h"
#include "core/VirtualPad.h"

struct SdlOptions {
    std::filesystem::path PadMappings;  // the player's gamecontrollerdb.txt, if there is one
    bool VirtualPad = false;            // plug in a pad for a scripted session to play with
};

struct SdlServices {
    std::unique_ptr<JoystickDevice> Joystick;
    std::unique_ptr<VirtualPad> Pad;  // only when asked for; pulled out before the joystick closes
    std::unique_ptr<MciDevice> Mci;
    std::unique_ptr<WaveOut> Wave;
};

// Opens what the machine has; with no audio device the game runs silently (said once on stderr).
SdlServices CreateSdlServices(const SdlOptions& options = {});
