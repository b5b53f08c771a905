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

// The sound, opened when Open is called or when the game first uses a device, whichever comes first.
// The title needs none of it, so opening the audio device and starting the synthesiser's loader
// wait until the title's first picture is up instead of holding it back. With no audio device the
// game runs silently (said once on stderr, at the opening).
class SoundOnDemand {
public:
    SoundOnDemand();
    ~SoundOnDemand();
    SoundOnDemand(const SoundOnDemand&) = delete;
    SoundOnDemand& operator=(const SoundOnDemand&) = delete;
    void Open() { Opened(); }
    // The sound itself, opened now if it is not yet.
    SdlSound& Opened();
    // Stand in for the sound's own devices, and open it at their first use.
    MusicDevice& Music();
    EffectsDevice& Effects();

private:
    class LateMusic;
    class LateEffects;
    bool open_ = false;
    SdlSound sound_;
    std::unique_ptr<LateMusic> music_;
    std::unique_ptr<LateEffects> effects_;
};

struct SdlServices {
    std::unique_ptr<JoystickDevice> Joystick;
    std::unique_ptr<VirtualPad> Pad;  // only when asked for; pulled out before the joystick closes
    std::unique_ptr<SoundOnDemand> Sound;
};

// The joystick (with the session's pad plugged in) at once; the sound when it is first wanted.
SdlServices CreateSdlServices(const SdlOptions& options = {});
