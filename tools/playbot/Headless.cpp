/*
 * Starts a game through the same menu clicks a player would make and runs GameMain to its end, on
 * the calling thread, with a callback as the only way in while it runs.
 */
#include "playbot/Headless.h"

#include "app/App.h"
#include "game/Game.h"

namespace playbot {

MenuItem DifficultyItem(int16_t difficulty) {
    return difficulty == 1 ? MenuItem::Easy : difficulty == 5 ? MenuItem::Hard : MenuItem::Normal;
}

MenuItem StartItem(Start from) {
    switch (from) {
        case Start::Stage2:
            return MenuItem::DigestStage2;
        case Start::Stage3:
            return MenuItem::DigestStage3;
        case Start::ScoreAttack:
            return MenuItem::DigestScoreAttack;
        default:
            return MenuItem::DigestNone;
    }
}

Headless::Headless(const GameSetup& setup) : g_(std::make_unique<GameState>()) {
    // Attach comes before the menu clicks and needs g_ built, so it stands in the body.
    platform_.Attach(*g_, *g_, setup.DataDir, setup.DataDir);
    g_->P.Seed = setup.Seed;
    g_->Crt.Unseen = true;  // the pilots read the game's state, never its picture
    MenuClick(*g_, DifficultyItem(setup.Difficulty));
    MenuClick(*g_, StartItem(setup.From));
    platform_.Menu.SetChecked(MenuItem::Invincible, setup.Invincible);
}

Headless::~Headless() = default;

void Headless::Play(const std::function<void()>& service, ReplayDeck* deck) {
    platform_.Events.OnService = service;
    if (deck)
        deck->RunGame(*g_, GameMain);
    else
        GameMain(*g_);
    // The callback may hold references to the caller's locals, so it is dropped once the game
    // returns.
    platform_.Events.OnService = nullptr;
}

}  // namespace playbot
