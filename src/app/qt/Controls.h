// The player's controls: which key, and which pad button, does each thing the game lets the player
// do. They are applied where the window's keys and the pad's buttons become the game's own key
// states and button word, so play, the state, the trace and every replay see the same virtual keys
// (Space, Escape, X, Z, the arrows) and joystick buttons whatever the player chose.
//
// Kept in the settings file, in [Keys] (Qt's portable key names: X, Space, Left, F11) and [Pad] (the
// game-controller library's button names: a, b, x, start, leftshoulder ...). An entry left out, an
// unknown name, an empty value or a key another action already has keeps that action's default,
// each said in one line.
#pragma once

#include <QString>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/JoyMapping.h"

class QSettings;

enum class GameAction { Up, Down, Left, Right, Fire, ShotMode, Slow, Start, Pause, Abandon, Fullscreen, Count };
constexpr std::size_t kGameActions = static_cast<std::size_t>(GameAction::Count);
// An action's place in the arrays of bindings and buttons.
inline std::size_t Index(GameAction a) {
    return static_cast<std::size_t>(a);
}

struct ActionInfo {
    GameAction Action;
    const char* Name;        // the entry in [Keys] and [Pad]
    const char* Caption;     // in the controls dialog (Japanese; translated as "Controls")
    int DefaultKey;          // a Qt key
    int Vk;                  // the game's virtual key, 0 for the window's own (pause, fullscreen)
    const char* DefaultPad;  // a pad button's name; "" for none by default; nullptr: no pad button
};

// One line an action, in the dialog's order.
const std::array<ActionInfo, kGameActions>& GameActions();
const ActionInfo& ActionOf(GameAction action);

struct Bindings {
    std::array<int, kGameActions> Keys{};  // Qt keys, 0 for none
    std::array<int, kGameActions> Pad{};   // pad button numbers, -1 for none
    static Bindings Defaults();
    // The action a key does; none for a key no action has.
    std::optional<GameAction> ActionOfKey(int qtKey) const;
    // The pad layout these bindings make: the defaults' extra shot-mode button (East) stays while
    // the shot mode keeps its default and no other action takes that button.
    PadLayout Layout() const;
    bool operator==(const Bindings&) const = default;
};

// A key's portable name ("X", "Space", "F11") and back; none for a name that is no single key.
QString KeyName(int qtKey);
std::optional<int> KeyNamed(const QString& name);
QString PadButtonName(int button);

// What two actions may share: keys never; pad buttons only Start and Pause (never read at once).
bool MayShareKey(GameAction a, GameAction b);
bool MaySharePadButton(GameAction a, GameAction b);

// The bindings in [Keys] and [Pad]; each entry that cannot be used is said in `problems`, one line
// each, and leaves its action's default.
Bindings ReadBindings(QSettings& prefs, std::vector<std::string>& problems);
// Writes every binding that differs from its default, and removes the others' entries.
void WriteBindings(QSettings& prefs, const Bindings& bindings);
