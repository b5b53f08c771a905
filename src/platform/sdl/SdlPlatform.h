// The SDL side of the platform: joystick and pads, and the sound (music on FluidSynth and the
// effects, mixed into SDL's audio device).
#pragma once

#include <filesystem>
#include <memory>

#include "core/Devices.h"
#include "core/VirtualPad.h"
#include "platform/sdl/SdlAudio.h"

struct SdlOptions {
    std::filesystem::path PadMappings;  // the player's gamecontrollerdb.txt, if there is one
    bool VirtualPad = false;            // plug in a pad for a scripted session to play with
};

struct SdlServices {
    std::unique_ptr<JoystickDevice> Joystick;
    std::unique_ptr<VirtualPad> Pad;  // only when asked for; pulled out before the joystick closes
    SdlSound Sound;
};

// Opens what the machine has; with no audio device the game runs silently (said once on stderr).
SdlServices CreateSdlServices(const SdlOptions& options = {});
