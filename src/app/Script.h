// Scripted sessions: a text file of timed actions that drives the program the way a player would,
// one action a line, "AT ACTION [ARG]" with "#" comments. AT counts the servicings of the window's
// event queue since start (the first is 1); the actions due at a servicing run, in file order,
// before that servicing's pending events.
//   down KEY / up KEY / tap KEY   KEY: Space Escape X Z Left Up Right Down Shift F, or P, the pause key
//                                 (down or tap pauses play and resumes it, like the key itself)
//   menu NAME                     a click on that item, only if it and its menu are enabled
//   shot FILE                     the canvas drawing area (320 x 480) as PNG
//   state FILE                    the game state as JSON
//   quit                          the main window's close box
//   file FILE                     the answer to the next file dialog (none waiting: it is cancelled)
//   pad plug / pad unplug         the virtual pad (QUILMARE_VIRTUAL_PAD=1) plugged in or pulled out
//   pad BUTTON down|up            BUTTON: South East West North Start DpadUp DpadDown DpadLeft DpadRight
//                                 LeftShoulder
//   pad stick X Y                 the left stick at X, Y percent of its travel (-100..100, down positive)
#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/State.h"
#include "core/VirtualPad.h"
#include "platform/KeyState.h"
#include "platform/Menu.h"

enum class ScriptVerb { Down, Up, Tap, Menu, Shot, State, Quit, Pad, File };
enum class PadVerb { Plug, Unplug, Button, Stick };

struct ScriptAction {
    int Line = 0;
    uint64_t At = 0;
    ScriptVerb Verb = ScriptVerb::Quit;
    int Key = 0;                         // down / up / tap
    MenuItem Item = MenuItem::GameMenu;  // menu
    std::string File;                    // shot / state
    PadVerb PadDo = PadVerb::Plug;       // pad
    PadButton Button = PadButton::South;
    bool Down = false;
    int16_t StickX = 0, StickY = 0;
};

// Parses a whole script. On a malformed line, returns nothing and sets `error` to
// "line N: what is wrong".
std::optional<std::vector<ScriptAction>> ParseScript(std::string_view text, std::string& error);

class ScriptRunner {
public:
    explicit ScriptRunner(std::vector<ScriptAction> actions) : actions_(std::move(actions)) {}
    // The pad that pad actions work; without one they are refused as they come.
    void SetPad(VirtualPad* pad) { pad_ = pad; }
    // Runs every action due at servicing number `servicing`.
    void Run(GameState& g, KeyStateTable& keys, uint64_t servicing);
    bool Done() const { return next_ >= actions_.size(); }
    // The file a `file` action gave for the next file dialog, taken once; nothing if none waits.
    std::optional<std::string> TakeFileAnswer();

private:
    void RunPad(const ScriptAction& a);
    std::vector<ScriptAction> actions_;
    std::size_t next_ = 0;
    VirtualPad* pad_ = nullptr;
    std::optional<std::string> fileAnswer_;
};

// The drawing area of the canvas as a PNG; false (said on stderr) when it cannot be written.
bool WriteShot(const Surface& crt, const std::filesystem::path& file);
// Every value the game keeps between frames, by its own name.
nlohmann::json StateJson(const PlayState& g, const DeviceState& devices);
bool WriteState(const PlayState& g, const DeviceState& devices, const std::filesystem::path& file);
