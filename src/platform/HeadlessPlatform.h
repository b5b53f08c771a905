// The outside world of a game played with nobody there: the virtual clock, keys nobody presses, no
// joystick, music and sound effects that go nowhere, the menu's check marks with no menu bar, an
// event queue whose only business is whoever drives the game, and a shell with no window. Verifying
// a replay, the play bots and the tests all run their games on it.
#pragma once

#include <filesystem>
#include <functional>

#include "core/Devices.h"
#include "platform/KeyState.h"
#include "platform/Menu.h"
#include "platform/VirtualClock.h"

struct DeviceState;
struct SurfaceState;

// The devices that hear and show nothing, for a run that has no use for the real ones.
struct QuietDevices {
    struct NoJoystick : JoystickDevice {
        uint32_t joyGetNumDevs() override { return 0; }
        uint32_t joyGetPosEx(uint32_t, JOYINFOEX&) override { return 167; }  // JOYERR_UNPLUGGED
    } Joystick;
    struct NoMusic : MusicDevice {
        bool Open(const std::filesystem::path&, const std::string&) override { return false; }
        void Close() override {}
        void Play() override {}
        void PlayFromStart() override {}
        void Stop() override {}
        void SeekToStart() override {}
        MusicMode Mode() override { return MusicMode::Closed; }
        uint32_t LengthMs() override { return 0; }
        uint32_t PositionMs() override { return 0; }
    } Music;
    struct NoSound : EffectsDevice {
        void Play(const std::vector<uint8_t>&) override {}
    } Sound;
    // Nobody is there to read a message or to use an editor; a program told to end ends here and
    // now, as the window's does.
    struct NoShell : Shell {
        void ShowMessage(const std::string&) override {}
        void OpenEditor(EditorKind) override {}
        [[noreturn]] void EndProgram() override;
        void RefreshCanvas() override {}
    } Window;
};

class HeadlessPlatform : public QuietDevices {
public:
    // The event queue: each servicing calls OnService, when there is one.
    struct Servicing : EventPump {
        std::function<void()> OnService;
        void DoEvents() override {
            if (OnService) OnService();
        }
    };

    VirtualClock Clock;
    KeyStateTable Keys;
    Servicing Events;
    MenuTable Menu;
    MenuSettings Options{Menu};

    // Puts these devices behind the game's, with the game's own files in `programDir` (its pictures
    // read from there into `surfaces`) and the player's in `userDir`; the settings' folder is `configDir`, or `userDir`
    // when none is given.
    void Attach(DeviceState& devices, SurfaceState& surfaces, const std::filesystem::path& programDir,
                const std::filesystem::path& userDir, const std::filesystem::path& configDir = {});
};
