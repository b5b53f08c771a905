// Tables nobody checked: every frame of play must run through them without fault or hang.
#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "enemies/Enemies.h"
#include "game/Game.h"
#include "game/PlayTestSupport.h"
#include "player/Player.h"
#include "render/Render.h"
#include "support/Fakes.h"

namespace {

// Six seeds run up to 200 frames each. A fault or a hang shows as a test that does not finish; the
// one value checked is the script's position.
TEST(HostileStageTest, WildTablesPlayWithoutFault) {
    const float wild[] = {std::numeric_limits<float>::quiet_NaN(),
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(),
                          3e38f,
                          -3e38f,
                          700.0f,
                          1e9f,
                          -1e9f,
                          0.5f,
                          160.0f,
                          512.5f,
                          -0.5f};
    const int16_t nos[] = {0, 1, 36, 37, 38, 39, 40, 49, 50, 238, 239, 247, 248, 249, 250, 251, 255, 256, -1, 32767};
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        TestGame t;
        GameState& g = t.g();
        t.Menu.SetChecked(MenuItem::Wait, false);
        // Comes before the tables are filled, so that nothing it sets up replaces the wild values.
        StageInit(g);
        std::mt19937 pick(seed);
        auto any = [&](auto& from) { return from[pick() % std::size(from)]; };
        for (auto& r : g.StageData) {
            // The compiler chooses the order in which these arguments draw from pick, so a seed is
            // sure to repeat its tables only within one build.
            r = Rec(any(nos), static_cast<int16_t>(pick() % 3), any(wild), any(wild), static_cast<uint8_t>(pick()));
            // About one record in four gets a column from -40 to 559 instead of a wild one.
            if (pick() % 4 == 0) r.X = static_cast<float>(pick() % 600) - 40;
        }
        for (auto& type : g.EnemyType) {
            type = {static_cast<int16_t>(pick()), static_cast<int16_t>(pick()),     static_cast<int16_t>(pick()),
                    static_cast<int16_t>(pick()), static_cast<uint8_t>(pick() % 4), static_cast<uint8_t>(pick()),
                    static_cast<uint8_t>(pick())};
        }
        for (auto& step : g.EneMove.Linear)
            step = {any(wild), any(wild), static_cast<uint8_t>(pick()), static_cast<uint8_t>(pick() % 2 ? pick() : 0)};
        t.Keys.KeyDown(VK_X);
        for (int frame = 0; frame < 200 && !g.ReturnToTitle; ++frame) {
            StageScript(g);
            // Drops any ending the script has asked for, so that play goes on.
            g.EndingRequest = false;
            g.ShotMode = static_cast<uint8_t>(frame / 30 % 2);
            UpdateAndDraw(g);
            // Set after frame 120 is drawn, so the wreck is played from frame 121.
            if (frame == 120) g.MyDead = true;
            ASSERT_GE(g.AppearPos, 0);
            // Equality is allowed: it is the position just past the last record.
            ASSERT_LE(g.AppearPos, kStageRecords);
        }
    }
}

}  // namespace
