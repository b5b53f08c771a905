// What the recording and the replaying devices share: the joystick's state, which a servicing of
// the event queue may change and a replay then sets, and the playing of one recorded game.
#pragma once

#include <set>
#include <string_view>

#include "app/Replay.h"

// The state's values that do not decide how play goes on, left out of the start state and its hash.
const std::set<std::string_view>& UnplayedFields();

// The joystick's state (whether it is on, which one, its centre): kept while a replay takes its
// place, and compared across a servicing, which may change it.
struct JoystickState {
    bool Enabled;
    int32_t Id, CenterX, CenterY;
    explicit JoystickState(const DeviceState& g)
        : Enabled(g.JoyEnabled), Id(g.JoyId), CenterX(g.JoyCenterX), CenterY(g.JoyCenterY) {}
    void Restore(DeviceState& g) const {
        g.JoyEnabled = Enabled;
        g.JoyId = Id;
        g.JoyCenterX = CenterX;
        g.JoyCenterY = CenterY;
    }
    bool operator==(const JoystickState&) const = default;
};

// A watched replay stopped by the watcher.
struct ReplayStopped {};

// Plays one recorded game through `run` (the frame loop) with the replay's devices in place of
// the platform's, and puts the platform's back however it ends. `window`, `watcher` and `options`
// are the window's event queue, keyboard and options when the replay is watched, null when it is
// verified. Throws ReplayDesync when the game goes another way, ReplayStopped when the watcher
// stops it.
void PlayRecordedGame(GameState& g, const ReplayGame& game, void (*run)(GameState&), EventPump* window,
                      Keyboard* watcher, Settings* options);
