#include "playbot/Headless.h"

#include "app/App.h"
#include "app/QuietDevices.h"
#include "game/Game.h"

namespace playbot {

// The outside world of a headless game: no joystick, music and sound effects that go nowhere, a
// shell that shows nothing, and an event queue whose only business is the player.
struct Headless::Quiet : QuietDevices {
    struct Pump : EventPump {
        std::function<void()> OnService;
        void DoEvents() override {
            if (OnService) OnService();
        }
    } Events;
};

MenuItem DifficultyItem(int16_t difficulty) {
    return difficulty == 1 ? MenuItem::MENU101 : difficulty == 5 ? MenuItem::MENU103 : MenuItem::MENU102;
}

MenuItem StartItem(Start from) {
    switch (from) {
        case Start::Stage2:
            return MenuItem::Menu402;
        case Start::Stage3:
            return MenuItem::Menu403;
        case Start::ScoreAttack:
            return MenuItem::Menu404;
        default:
            return MenuItem::Menu401;
    }
}

Headless::Headless(const GameSetup& setup) : quiet_(std::make_unique<Quiet>()), g_(std::make_unique<GameState>()) {
    Platform& p = g_->P;
    p.clock = &clock_;
    p.keys = &keys_;
    p.joystick = &quiet_->Joystick;
    p.music = &quiet_->Music;
    p.effects = &quiet_->Sound;
    p.events = &quiet_->Events;
    p.menu = &menu_;
    p.settings = &settings_;
    p.shell = &quiet_->Window;
    p.ProgramDir = setup.DataDir;
    p.UserDir = setup.DataDir;
    p.ConfigDir = setup.DataDir;
    p.Seed = setup.Seed;
    g_->Resources.SetDirectory(setup.DataDir);
    g_->Crt.Unseen = true;  // the pilots read the game's state, never its picture
    MenuClick(*g_, DifficultyItem(setup.Difficulty));
    MenuClick(*g_, StartItem(setup.From));
    menu_.SetChecked(MenuItem::Menu003, setup.Invincible);
}

Headless::~Headless() = default;

void Headless::Play(const std::function<void()>& service) {
    quiet_->Events.OnService = service;
    GameMain(*g_);
    quiet_->Events.OnService = nullptr;
}

}  // namespace playbot
