// One whole game with no window, no sound card and no joystick: the real frame loop (GameMain) on
// the virtual clock, "Wait" on, so every frame lasts 39 ms of game time and a run takes as long as
// the machine needs. A player steers at every servicing of the event queue, which the frame loop
// does once a frame (and once more inside every hit on the ship).
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/State.h"
#include "platform/HeadlessPlatform.h"

namespace playbot {

// Every frame lasts 39 ms with "Wait" on: the frame loop waits until more than 38 ms have passed.
constexpr double kFrameSeconds = 0.039;

enum class Start { Normal, Stage2, Stage3, ScoreAttack };

struct GameSetup {
    std::filesystem::path DataDir;  // the program's directory: the tables, music and res/
    int16_t Difficulty = 2;         // 1 Easy, 2 Normal, 5 Hard
    Start From = Start::Normal;
    bool Invincible = false;
    uint32_t Seed = 1234;
};

class Headless {
public:
    explicit Headless(const GameSetup& setup);
    ~Headless();
    GameState& g() { return *g_; }
    KeyStateTable& Keys() { return platform_.Keys; }
    // Runs one game from its start to its end; `service` is called at every servicing. With a
    // deck (attached to g), the game runs inside it, recorded as the title would have it.
    void Play(const std::function<void()>& service, ReplayDeck* deck = nullptr);

private:
    HeadlessPlatform platform_;
    std::unique_ptr<GameState> g_;
};

// The menu items of a difficulty and of a start.
MenuItem DifficultyItem(int16_t difficulty);
MenuItem StartItem(Start from);

}  // namespace playbot
