// Fakes of the platform interfaces, and a game wired to them, so a test can build a game and step
// it frame by frame with no window, no sound card and no joystick.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/State.h"
#include "platform/HeadlessPlatform.h"

struct FakeJoystick : JoystickDevice {
    uint32_t NumDevs = 0;
    bool Present[2] = {false, false};
    JOYINFOEX State;  // what a reading returns
    int Queries = 0;
    uint32_t joyGetNumDevs() override { return NumDevs; }
    uint32_t joyGetPosEx(uint32_t id, JOYINFOEX& info) override {
        ++Queries;
        if (id > 1 || !Present[id]) {
            info.dwXpos = info.dwYpos = info.dwButtons = 0;
            return 167;  // JOYERR_UNPLUGGED
        }
        uint32_t flags = info.dwFlags;
        info = State;
        info.dwFlags = flags;
        return 0;
    }
};

// Records every call as the command string it stands for; the mode it answers is Reply.
struct RecordingMusic : MusicDevice {
    std::vector<std::string> Commands;
    MusicMode Reply = MusicMode::Closed;
    bool Open(const std::filesystem::path& dir, const std::string& name) override;
    void Close() override;
    void Play() override;
    void PlayFromStart() override;
    void Stop() override;
    void SeekToStart() override;
    MusicMode Mode() override;
    bool Repeat = false;  // what the device was last told; not a command string
    void SetRepeat(bool on) override { Repeat = on; }
    uint32_t LengthMs() override { return 0; }
    uint32_t PositionMs() override { return 0; }
};

struct RecordingEffects : EffectsDevice {
    std::vector<std::vector<uint8_t>> Played;
    void Play(const std::vector<uint8_t>& image) override { Played.push_back(image); }
};

struct FakeEvents : EventPump {
    int Count = 0;
    std::function<void(int)> OnService;  // runs at each servicing with its number (from 1)
    void DoEvents() override {
        ++Count;
        if (OnService) OnService(Count);
    }
};

struct FakeShell : Shell {
    std::vector<std::string> Messages;
    std::vector<EditorKind> Editors;
    int Refreshes = 0;
    bool Ended = false;
    void ShowMessage(const std::string& text) override { Messages.push_back(text); }
    void OpenEditor(EditorKind kind) override { Editors.push_back(kind); }
    void EndProgram() override { Ended = true; }
    std::function<void()> OnRefresh;
    void RefreshCanvas() override {
        ++Refreshes;
        if (OnRefresh) OnRefresh();
    }
    // How long the window would hold the canvas for the screen, asked the nth time (from 0); by
    // default it never does.
    std::function<uint32_t(int)> HeldFor;
    int HeldAsked = 0;
    uint32_t CanvasHeldFor() override { return HeldFor ? HeldFor(HeldAsked++) : 0; }
    std::vector<bool> PauseSigns;  // each showing (true) and taking away (false) of the pause sign
    void ShowPaused(bool paused) override { PauseSigns.push_back(paused); }
};

// A game on the headless platform, with fakes that record what the game does in place of its
// quiet joystick, music, sound, event queue and shell. ProgramDir is a fresh temporary folder
// unless one is given.
struct TestGame {
    HeadlessPlatform Headless;
    VirtualClock& Clock = Headless.Clock;
    KeyStateTable& Keys = Headless.Keys;
    FakeJoystick Joy;
    RecordingMusic Music;
    RecordingEffects Effects;
    FakeEvents Events;
    MenuTable& Menu = Headless.Menu;
    MenuSettings& Settings = Headless.Options;
    FakeShell Shell;
    std::unique_ptr<GameState> G = std::make_unique<GameState>();
    std::filesystem::path Dir;

    explicit TestGame(std::filesystem::path programDir = {});
    ~TestGame();
    GameState& g() { return *G; }
    GameState* operator->() { return G.get(); }

private:
    bool ownDir_ = false;
};

// A fresh empty temporary folder, removed by the caller.
std::filesystem::path MakeTempDir(const std::string& tag);

// Bytes no editor would make up, the same for the same seed: every bit pattern, NaN payloads and
// negative zeros among them.
std::vector<uint8_t> NoiseBytes(std::size_t count, uint32_t seed);
// Writes exactly these bytes as the whole file.
void WriteBytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes);

// The offscreen platform with a screen of 2560 x 2160 instead of its own 800 x 600, so the window
// keeps every factor up to 4x that a test asks for: "offscreen:configfile=..." for QT_QPA_PLATFORM.
std::string LargeOffscreenPlatform();
// In-process window tests call this before making their QApplication.
void UseLargeOffscreenScreen();
