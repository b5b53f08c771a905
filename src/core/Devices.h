// The game's only ways out to the desktop: clock, keys, joystick, music, sound effects,
// event servicing, the player's options and the window shell. The core sees nothing but these; the
// SDL and Qt implementations sit behind them, and tests use fakes.
#pragma once

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/Numeric.h"

class Surface;
struct PictureLog;

// Millisecond clock (timeGetTime). Idle(ms) lets up to ms milliseconds pass without burning the CPU
// (a real clock sleeps, a virtual one advances); Idle(0) lets at least one clock tick pass.
struct Clock {
    virtual ~Clock() = default;
    virtual uint32_t Now() = 0;
    virtual void Idle(uint32_t ms) = 0;
    // Lets the clock run on until it reads more than n milliseconds past `since` (n >= 0, and the
    // clock not yet there). By itself it idles most of the way and watches the last ticks one by
    // one, so the wait ends on the very tick that reading the clock alone would end it on; a clock
    // that knows when its ticks fall may sleep once, to that tick.
    virtual void IdlePast(uint32_t since, int32_t n) {
        for (;;) {
            const int64_t remaining = static_cast<int64_t>(n) - ClockDiff(Now(), since);
            if (remaining > 2)
                Idle(static_cast<uint32_t>(std::min<int64_t>(remaining - 2, n)));
            else
                Idle(0);
            if (ClockDiff(Now(), since) > n) return;
        }
    }
};

// Virtual-key codes the game uses.
enum VirtualKey : int {
    VK_SPACE = 32,
    VK_ESCAPE = 27,
    VK_LEFT = 37,
    VK_UP = 38,
    VK_RIGHT = 39,
    VK_DOWN = 40,
    VK_X = 88,
    VK_Z = 90,
    VK_SHIFT = 16,  // the slow key
};

// GetAsyncKeyState: bit 15 set while the key is down; bit 0 set if the key was pressed since the
// previous query of that key (the query clears it).
struct Keyboard {
    virtual ~Keyboard() = default;
    virtual uint16_t GetAsyncKeyState(int vk) = 0;
    // Whether the key is down now, for what the window shows alone: asking takes no press away
    // from the next GetAsyncKeyState and is never part of play (nor of a recording of it). A
    // keyboard that cannot say answers false.
    virtual bool HeldNow(int vk) {
        (void)vk;
        return false;
    }
};

struct JOYINFOEX {
    uint32_t dwSize = 0;
    uint32_t dwFlags = 0;
    uint32_t dwXpos = 0;
    uint32_t dwYpos = 0;
    uint32_t dwButtons = 0;
};
constexpr uint32_t JOY_RETURNX = 0x01;
constexpr uint32_t JOY_RETURNY = 0x02;
constexpr uint32_t JOY_RETURNBUTTONS = 0x80;
// In the button word, the roles of a standard pad's buttons (which buttons, the player chooses): its
// Start, which stands in for Space; the slow key's button (by default the left shoulder); and the
// buttons for pausing and for abandoning the game (Escape). A joystick without a pad's layout
// reports its buttons 1 to 28 only, so these bits are never among its numbered buttons.
constexpr uint32_t JOY_PAD_START = 0x80000000u;
constexpr uint32_t JOY_PAD_SLOW = 0x40000000u;
constexpr uint32_t JOY_PAD_PAUSE = 0x20000000u;
constexpr uint32_t JOY_PAD_ABANDON = 0x10000000u;

struct JoystickDevice {
    virtual ~JoystickDevice() = default;
    virtual uint32_t joyGetNumDevs() = 0;
    // 0 on success.
    virtual uint32_t joyGetPosEx(uint32_t id, JOYINFOEX& info) = 0;
};

// The music device: one piece at a time (the alias "MIDI" of the command strings). A piece stands
// at its start when opened or rewound, where it was paused by a stop, or at its end once it has
// played through; playing goes on from there, and from its end there is nothing left to play.
enum class MusicMode { Closed, Stopped, Playing, Paused, Ended };

struct MusicDevice {
    virtual ~MusicDevice() = default;
    // Opens dir/name as the one piece; false (and nothing open) if it cannot be played or a piece
    // is open already.
    virtual bool Open(const std::filesystem::path& dir, const std::string& name) = 0;
    virtual void Close() = 0;
    virtual void Play() = 0;  // on from where the piece stands
    virtual void PlayFromStart() = 0;
    virtual void Stop() = 0;  // pauses a playing piece
    virtual void SeekToStart() = 0;
    virtual MusicMode Mode() = 0;
    // Whether the open piece, played to its end, runs straight on into its beginning, so that a
    // repeating piece comes round without a gap. Off at every open; a device that cannot do it
    // lets the piece end, and the watchdog restarts it.
    virtual void SetRepeat(bool) {}
    // Milliseconds of the open piece, and how far it has played; 0 with nothing open.
    virtual uint32_t LengthMs() = 0;
    virtual uint32_t PositionMs() = 0;
};

// The sound effects (sndPlaySound(image, SND_ASYNC | SND_MEMORY)): a complete WAVE image played from
// memory without waiting; a new sound replaces one still sounding.
struct EffectsDevice {
    virtual ~EffectsDevice() = default;
    virtual void Play(const std::vector<uint8_t>& image) = 0;
};

// One servicing of the window's event queue: menu commands, window messages and script actions run
// here and only here.
struct EventPump {
    virtual ~EventPump() = default;
    virtual void DoEvents() = 0;
    // Sleeps until the window has something to service (a key, a click, the window shown again):
    // the paused game waits here instead of polling. A pump with nothing to wait on returns at once.
    virtual void WaitForEvents() {}
    // Sleeps until the window has something to service or `ms` milliseconds of the real clock have
    // passed: the idle title waits here for a key, a click or the credits' moment instead of looking
    // every 10 ms. A pump that cannot sleep on the real clock returns at once.
    virtual void WaitForEventsAtMost(uint32_t ms) { (void)ms; }
    // The window's own servicing beneath any pump that stands in front of it (a recording, a
    // replay): the servicings of a pause are not play, so nothing in front of the window sees them.
    virtual EventPump& Window() { return *this; }
};

// The player's options, by what they mean. The menu's check marks hold them and the menu table
// alone knows which mark is which; the game asks for each anew whenever it needs it.
struct Settings {
    virtual ~Settings() = default;
    virtual bool Wait() = 0;        // "Wait": a frame lasts its full time
    virtual bool Invincible() = 0;  // "無敵モード"
    virtual bool Effects() = 0;     // "効果音"
    virtual bool Bgm() = 0;         // "BGM"
    virtual bool Easy() = 0;        // the difficulty's check marks, one by one
    virtual bool Normal() = 0;
    virtual bool Hard() = 0;
    // "点滅を抑える" (reduce flashing): a hit draws a red frame round the play field instead of
    // filling it. The player's own choice, kept between runs; no game reads it but to draw.
    virtual bool ReduceFlashing() { return false; }
    // "ステージ背景" (stage pictures): each stage, and the score attack, shows a background of its
    // own, stage 3 a boss sheet of its own, and every boss comes on a sheet that also shows it worn.
    // Pictures only: play never reads it.
    virtual bool StagePictures() { return false; }
};

// The menu bar's check marks and availability, for the application shell (see platform/Menu.h).
struct MenuMarks;

enum class EditorKind { Stage, Enemy, Move };

// The file dialogs the menu asks: where to save a replay, and which replay to open.
enum class FileQuestion { SaveReplay, OpenReplay };

// The window shell: message box, modal editors, program end, showing the canvas.
struct Shell {
    virtual ~Shell() = default;
    virtual void ShowMessage(const std::string& text) = 0;  // returns when dismissed
    virtual void OpenEditor(EditorKind kind) = 0;           // returns when the editor is closed
    virtual void EndProgram() = 0;                          // does not return
    virtual void RefreshCanvas() = 0;                       // show Crt's pixels at once
    // How long, in milliseconds, pixels shown now would wait for the screen's next refresh before
    // they reach it (a picture shown before then takes their place); 0 when they would go at once.
    virtual uint32_t CanvasHeldFor() { return 0; }
    // The window's own display, which the game never reads back: the canvas enlarged by a whole
    // factor (1 to 4), fullscreen, and the pause sign over the frozen picture. A shell without a
    // window has nothing to show.
    virtual void ShowScale(int /*factor*/) {}
    virtual void ShowFullScreen(bool /*on*/) {}
    virtual void ShowPaused(bool /*paused*/) {}
    // The keys, the pad's buttons and the rules in a few lines; returns when dismissed.
    virtual void ShowHowToPlay() {}
    // The reduced flashing chosen or not, kept for the next run.
    virtual void KeepReduceFlashing(bool /*on*/) {}
    // The stage pictures chosen or not, kept for the next run.
    virtual void KeepStagePictures(bool /*on*/) {}
    // The captions outside the canvas from now on in that language ("ja" or "en"), kept for the
    // next run.
    virtual void UseLanguage(const std::string& /*code*/) {}
    // Smooth motion: the window shows a picture at every refresh of the screen, those between two
    // frames drawn from play (see game/BetweenFrames.h). Whether it is on; how long a refresh of
    // the screen lasts, in microseconds (16,667 where the screen does not say); and a picture to
    // show at once, never held back for a refresh (the game paces these itself).
    virtual bool SmoothMotion() { return false; }
    // Smooth motion on or off from now on (the menu's choice, kept for the next run).
    virtual void UseSmoothMotion(bool /*on*/) {}
    virtual uint32_t RefreshPeriodUs() { return 16667; }
    virtual void ShowAtOnce(Surface& /*picture*/) {}
    // The controls dialog: which keys and pad buttons do what, kept for the next run.
    virtual void OpenControls() {}
    // The file the user chose; nothing when the dialog was cancelled (or there is none to ask).
    virtual std::optional<std::filesystem::path> AskFile(FileQuestion) { return std::nullopt; }
};

struct GameState;

// What stands around each game the title starts: a replay is recorded of it, or a replay plays
// in it instead of the player.
struct ReplayDeck {
    virtual ~ReplayDeck() = default;
    // A replay waits to be watched: the title starts it as if the player had.
    virtual bool WatchWaiting() = 0;
    // Runs `game` (the frame loop) once with the replay's devices in place; false when the game
    // was a watched replay, whose high score is not kept.
    virtual bool RunGame(GameState& g, void (*game)(GameState&)) = 0;
    // Writes the last game's replay to `file`; false and why when there is none or it fails.
    virtual bool SaveLastGame(const std::filesystem::path& file, std::string& why) = 0;
    // Queues the replay in `file` (chosen in a dialog: never waited on, a pipe or a device is
    // refused) to be watched; false and why when it cannot be played here.
    virtual bool WatchFile(const std::filesystem::path& file, std::string& why) = 0;
};

// Everything the core reaches outside through, plus where the program's files are and where the
// player's go.
struct Platform {
    Clock* clock = nullptr;
    Keyboard* keys = nullptr;
    JoystickDevice* joystick = nullptr;
    MusicDevice* music = nullptr;
    EffectsDevice* effects = nullptr;
    EventPump* events = nullptr;
    MenuMarks* menu = nullptr;  // the shell's own; the game reads `settings`
    Settings* settings = nullptr;
    Shell* shell = nullptr;
    ReplayDeck* replays = nullptr;   // none: games are neither recorded nor replayed
    PictureLog* pictures = nullptr;  // told of every picture shown with smooth motion on (a session's log)
    // The game's own files (tables, pictures, music, sound effects, staff names); never written to
    // once the game is installed.
    std::filesystem::path ProgramDir;
    // The player's files: Scores.DAT, the tables an editor saves (played instead of the game's
    // own, see UserOrProgramFile), replays. Installed, $XDG_DATA_HOME/quilmare; from the build
    // folder or with --data-dir, ProgramDir itself. Empty when no such folder could be had: the
    // scores then last as long as the run.
    std::filesystem::path UserDir;
    // The player's settings: $XDG_CONFIG_HOME/quilmare installed, else ProgramDir (not made here).
    std::filesystem::path ConfigDir;
    std::optional<uint32_t> Seed;  // fixed seed for every game start (scripted sessions)
    // A designer's try-out: every game starts its first stage at this appearance record, with
    // the scroll, the timers and the background as they would be there.
    std::optional<int16_t> FromRecord;
    // The slow key is read every frame of play; a replay recorded before there was one never asked
    // for it, and plays without it.
    bool SlowKey = true;
};
