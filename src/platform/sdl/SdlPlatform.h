// The SDL side of the platform: joystick and pads, and the sound (music on FluidSynth and the
// effects, mixed into SDL's audio device).
#pragma once

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include "core/Devices.h"
#include "core/VirtualPad.h"
#include "platform/JoyMapping.h"
#include "platform/sdl/SdlAudio.h"

struct SdlOptions {
    std::filesystem::path PadMappings;  // the player's gamecontrollerdb.txt, if there is one
    bool VirtualPad = false;            // plug in a pad for a scripted session to play with
    const char* Library = nullptr;      // SDL's library by another name; the system's SDL 2 when null
    const PadLayout* Layout = nullptr;  // what a pad's buttons do, read at every reading; the default when null
};

// The sound, opened when Open is called or when the game first uses a device, whichever comes first.
// The title needs none of it, so opening the audio device and starting the synthesiser's loader
// wait until the title's first picture is up instead of holding it back. With no audio device the
// game runs silently (said once on stderr, at the opening).
class SoundOnDemand {
public:
    explicit SoundOnDemand(const SdlLibrary* sdl);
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
    const SdlLibrary* sdl_;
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

// The services made on a thread of their own while the toolkit and the window are being made: SDL's
// library is opened at once (the loader maps some thirty libraries with it), and the joystick is
// started once the program has settled the environment, since SDL reads it as it starts and looks
// for the desktop's session bus (see AvoidSessionBusLaunch). The thread has ended once they are
// taken; one that was never told to go on ends without starting anything.
class SdlStart {
public:
    explicit SdlStart(const SdlOptions& options);
    ~SdlStart();
    SdlStart(const SdlStart&) = delete;
    SdlStart& operator=(const SdlStart&) = delete;
    // Once SDL's library is open the thread reads nothing of the process's environment until it is
    // let start: the environment may be changed in between.
    void WaitUntilOpened();
    // Let the joystick start.
    void EnvironmentSettled();
    // The services, waited for (and let start, if they were not yet).
    SdlServices Take();

private:
    enum class Go { Wait, Start, Stop };
    void Let(Go go);
    std::mutex lock_;
    std::condition_variable told_;
    Go go_ = Go::Wait;
    bool opened_ = false;
    SdlServices services_;
    std::thread thread_;
};
