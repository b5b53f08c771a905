// The players a headless game can be given. Each holds fire all the time and steers with the arrow
// keys from what it sees of the game state, as a player sees the screen.
//   Sweeper  fan shot, sweeps from edge to edge, stands under a boss while one fights: the fixed
//            player the stage timeline measures with.
//   Careful  the sweeper, stepping aside from a bullet it sees coming straight at it.
//   Reader   fan shot; reads every bullet's position and velocity, looks a few frames ahead and
//            moves (in any of the eight directions) to the safest spot it can reach, otherwise
//            staying under its next target.
//   Sitter   never moves and only fires, in the shot mode it is given.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "core/State.h"
#include "core/Vocabulary.h"
#include "platform/KeyState.h"
#include "player/Player.h"

namespace playbot {

enum class PilotKind { Sweeper, Careful, Reader, SitterFan, SitterTwin };

struct Pilot {
    virtual ~Pilot() = default;
    // Called at every servicing of the event queue; `newFrame` at the first one of a frame. The
    // keys held after the last servicing of a frame steer the next one.
    virtual void Steer(const GameState& g, KeyStateTable& keys, bool newFrame) = 0;
};

std::unique_ptr<Pilot> MakePilot(PilotKind kind);
std::optional<PilotKind> PilotByName(const std::string& name);
const char* PilotName(PilotKind kind);

// A boss alive on the canvas.
inline bool IsBoss(const EnemyInstance& e) {
    return e.Mode == EnemyMode::Alive && IsBossKind(e.Kind);
}

}  // namespace playbot
