// A replay's start state is another machine's word: a replay sealed again after one value of its
// start state was changed to one no game holds is refused before anything is played, naming the
// value; and whatever real play reaches is never refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/App.h"
#include "app/Replay.h"
#include "playbot/Headless.h"
#include "playbot/Pilots.h"
#include "support/BuiltContent.h"
#include "support/KeptReplays.h"

namespace {
namespace fs = std::filesystem;

// Where a flag's byte lies in the start state: the one byte that differs when it is raised.
std::size_t FlagByte(void (*raise)(GameState&)) {
    auto g = std::make_unique<GameState>();
    const std::vector<uint8_t> down = StartState(*g, *g);
    raise(*g);
    const std::vector<uint8_t> up = StartState(*g, *g);
    for (std::size_t i = 0; i < down.size(); ++i)
        if (down[i] != up[i]) return i;
    ADD_FAILURE() << "the flag is not in the start state";
    return 0;
}

TEST(StartState, AValueNoGameHoldsIsRefusedBeforePlayNamingIt) {
    struct Case {
        const char* field;  // as the refusal must name it
        void (*change)(GameState&);
        void (*raiseFlag)(GameState&);  // instead: this flag's byte becomes 0x7f
    };
    const Case cases[] = {
        {"CanvasWidth", [](GameState& g) { g.CanvasWidth = 0x240; }, nullptr},  // its second byte 2
        {"CanvasHeight", [](GameState& g) { g.CanvasHeight = 481; }, nullptr},
        {"JoyEnabled", nullptr, [](GameState& g) { g.JoyEnabled = true; }},
        {"StarWarp", nullptr, [](GameState& g) { g.StarWarp = true; }},
        {"EnemyMax", [](GameState& g) { g.EnemyMax = 41; }, nullptr},
        {"EneShotMax", [](GameState& g) { g.EneShotMax = 100; }, nullptr},
        {"StarCount", [](GameState& g) { g.StarCount = 21; }, nullptr},
        {"BgScrollY", [](GameState& g) { g.BgScrollY = INT16_MIN + 1; }, nullptr},
        {"Enemy[3].Kind", [](GameState& g) { g.Enemy[3].Kind = 77; }, nullptr},
        {"Enemy[5].Step", [](GameState& g) { g.Enemy[5].Step = -1; }, nullptr},
        {"AppearPos", [](GameState& g) { g.AppearPos = 600; }, nullptr},
        {"EneShot[2].X", [](GameState& g) { g.EneShot[2].X = std::nanf(""); }, nullptr},
        {"MyX", [](GameState& g) { g.MyX = -5; }, nullptr},
        {"Difficulty", [](GameState& g) { g.Difficulty = static_cast<DifficultyLevel>(3); }, nullptr},
    };
    const Replay kept = Kept("stage1.qrp");
    for (const Case& c : cases) {
        Replay replay = kept;
        std::vector<uint8_t>& state = replay.Games.at(0).StartState;
        if (c.change) {
            state = Changed(state, c.change);
        } else {
            state.at(FlagByte(c.raiseFlag)) = 0x7f;
        }
        const Verified v = Verify(replay);
        EXPECT_EQ(v.Status, 2) << c.field << ": " << v.Out << v.Err;
        EXPECT_EQ(v.Out, "") << c.field << ": nothing is played";
        EXPECT_NE(v.Err.find(std::string(c.field) + " is "), std::string::npos) << c.field << ": " << v.Err;
        EXPECT_EQ(std::count(v.Err.begin(), v.Err.end(), '\n'), 1) << c.field << ": one line: " << v.Err;
        std::string why;
        auto g = std::make_unique<GameState>();
        const int32_t score = g->Score = 4321;
        EXPECT_FALSE(SetStartState(*g, *g, state, &why)) << c.field;
        EXPECT_EQ(g->Score, score) << c.field << ": a refused state leaves the game as it was";
    }
}

TEST(StartState, TheDevicesAReplayStartsWithAreHeldToTheirRangesToo) {
    Replay replay = Kept("stage1.qrp");
    replay.Games.at(0).Start.JoyId = 99;
    const Verified v = Verify(replay);
    EXPECT_EQ(v.Status, 2) << v.Out << v.Err;
    EXPECT_NE(v.Err.find("JoyId is 99"), std::string::npos) << v.Err;
}

// Every state real play reaches, game after game (what earlier games leave in free slots among
// it), in every start mode, is one a replay may start from.
TEST(StartState, WhateverRealPlayReachesIsNeverRefused) {
    using namespace playbot;
    Headless game(GameSetup{BuiltProgramDir(), 2, Start::Normal, false, 7});
    GameState& g = game.g();
    const Start starts[] = {Start::Normal, Start::Stage2, Start::Stage3, Start::ScoreAttack};
    const int16_t difficulties[] = {1, 2, 5, 2};
    std::optional<std::string> fault;
    for (int i = 0; i < 4 && !fault; ++i) {
        MenuClick(g, DifficultyItem(difficulties[i]));
        MenuClick(g, StartItem(starts[i]));
        auto pilot = MakePilot(i % 2 ? PilotKind::Reader : PilotKind::Sweeper);
        int servicings = 0;
        if ((fault = StartStateFault(StartState(g, g)))) break;
        game.Play([&] {
            pilot->Steer(g, game.Keys(), true);
            if (++servicings > 4000) game.Keys().KeyDown(VK_ESCAPE);
            if (servicings % 5 == 0 && !fault) fault = StartStateFault(StartState(g, g));
        });
        game.Keys().ReleaseAll();
    }
    EXPECT_FALSE(fault) << *fault;
}

}  // namespace
