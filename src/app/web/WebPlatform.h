// The page's side of the platform: the browser's clock, its key and gamepad events, WebAudio for the
// effects and a FluidSynth in an AudioWorklet for the music, the HTML canvas, and the page's bar for
// the menu. The game's loops run as on the desktop; wherever the desktop would sleep or wait for its
// window, the page gives the browser its turn (see Yield) and comes back when the time is up.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/State.h"
#include "platform/KeyState.h"
#include "platform/Menu.h"
#include "platform/PieceDevice.h"
#include "platform/Services.h"

// Lets the browser run its events and draw for `ms` milliseconds (0: a turn and straight back),
// showing the canvas first if it changed since it was last shown.
class WebShell;
void Yield(WebShell& shell, uint32_t ms);
// The game and its keyboard, for the page's event handlers.
void ConnectPage(GameState& g, KeyStateTable& keys);

// performance.now() in whole milliseconds, wrapping at 2^32.
class WebClock : public Clock {
public:
    explicit WebClock(WebShell& shell) : shell_(shell) {}
    uint32_t Now() override;
    void Idle(uint32_t ms) override { Yield(shell_, ms); }
    // The browser's timers fire a little late, never early: one turn to the tick a wait ends on.
    void IdlePast(uint32_t since, int32_t n) override;

private:
    WebShell& shell_;
};

// The Gamepad API's first pads. A pad with the standard mapping is read by its parts as the
// desktop reads a pad it knows by name (same dead zone, same buttons); any other as a joystick.
class WebJoystick : public JoystickDevice {
public:
    uint32_t joyGetNumDevs() override;
    uint32_t joyGetPosEx(uint32_t id, JOYINFOEX& info) override;
};

// The synthesiser in the page: one piece at a time, its bytes handed over as they are.
class WebMusicPlayer : public MusicPlayer {
public:
    explicit WebMusicPlayer(Clock& clock) : clock_(clock) {}
    bool Load(const std::filesystem::path& file) override;
    void Unload() override;
    void Start() override;
    void Pause() override;
    void Resume() override;
    void Halt() override;
    // The piece's own length, read from its events, ends it: the synthesiser plays in the audio
    // thread, and the game's watchdog must not wait for its last notes to ring out.
    bool Finished() override { return PositionMs() >= length_; }
    uint32_t LengthMs() override { return length_; }
    uint32_t PositionMs() override;

private:
    Clock& clock_;
    uint32_t length_ = 0;
    uint32_t played_ = 0;            // before the current stretch of playing
    std::optional<uint32_t> since_;  // the clock when the current stretch began
};

class WebEffects : public EffectsDevice {
public:
    void Play(const std::vector<uint8_t>& image) override;
};

// The page's message line and its canvas.
class WebShell : public Shell {
public:
    explicit WebShell(GameState& g) : g_(g) {}
    void ShowMessage(const std::string& text) override;
    void OpenEditor(EditorKind) override {}  // the editors stay on the desktop
    void EndProgram() override {}            // a page is closed by its tab
    void RefreshCanvas() override { Pending = true; }
    void ShowPaused(bool paused) override;
    std::optional<std::filesystem::path> AskFile(FileQuestion question) override;
    // Shows the canvas now if anything was drawn since it was last shown.
    void Show();
    bool Pending = false;
    // The file the page put in place for the menu command being run.
    std::optional<std::filesystem::path> Answer;

private:
    GameState& g_;
    std::vector<uint8_t> rgba_;
};

class WebEventPump : public EventPump {
public:
    WebEventPump(GameState& g, KeyStateTable& keys, WebShell& shell, MenuMarks& marks)
        : g_(g), keys_(keys), shell_(shell), marks_(marks) {}
    void DoEvents() override;
    void WaitForEvents() override;
    void WaitForEventsAtMost(uint32_t ms) override;
    void SetPad(JoystickDevice* pad) { pad_ = pad; }

private:
    // Runs the page's menu commands and tells the page how the marks stand now.
    void RunClicks();
    void ShareMarks();
    GameState& g_;
    KeyStateTable& keys_;
    WebShell& shell_;
    MenuMarks& marks_;
    JoystickDevice* pad_ = nullptr;
    PadPauseKey padPause_;
    PadLoss padLoss_;
    // Each item's check mark and availability as the page last heard them, in the table's order.
    std::array<uint8_t, 2 * static_cast<std::size_t>(MenuItem::Count)> sharedMarks_{};
    bool marksShared_ = false;
    Scene lastScene_ = Scene::Title;
};

// The player's folder, kept in the browser's IndexedDB: written back after every game.
constexpr const char* kPlayerFolder = "/player";
constexpr const char* kGameFolder = "/game";
