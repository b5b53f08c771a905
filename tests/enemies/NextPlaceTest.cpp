#include <gtest/gtest.h>

#include <optional>

#include "core/Vocabulary.h"
#include "enemies/Enemies.h"
#include "support/Fakes.h"

namespace {

// One enemy of a 16 x 16 type following pattern 0, alive in slot 0 at (100, 100).
struct Fixture {
    TestGame t;
    GameState& g = t.g();
    Fixture() {
        for (auto& type : g.EnemyType) type = {0, 0, 16, 16, 0, 0, 0};
        g.Enemy[0] = {};
        g.Enemy[0].Mode = EnemyMode::Alive;
        g.Enemy[0].X = 100;
        g.Enemy[0].Y = 100;
        g.EnemyMax = 30;
        g.EneShotMax = 40;
    }
    EneMoveRec& Step(int s) { return g.EneMove(0, s); }
};

}  // namespace

// Whatever the step to come, the place foretold for the next pass is where MoveEnemy takes the
// enemy, for several frames running (a repeat counts down, and its last arrival stands still).
TEST(NextEnemyPlaceTest, ForetellsWhereMoveEnemyTakesTheEnemy) {
    struct Case {
        const char* name;
        void (*set)(Fixture&);
    } cases[] = {
        {"plain steps",
         [](Fixture& f) {
             f.Step(0) = {1.5f, -2.0f, 1, 0}, f.Step(1) = {-0.25f, 3.0f, 0, 0};
         }},
        {"a fire step",
         [](Fixture& f) {
             f.Step(0) = {2, 1, 0, 1};
         }},
        {"a jump",
         [](Fixture& f) {
             f.Step(0) = {3, 0, 0, MoveFlag::Jump}, f.Step(3) = {4, 5, 0, 0};
         }},
        {"a repeat that counts and stands still",
         [](Fixture& f) {
             f.Step(0) = {1, 1, 0, 0}, f.Step(1) = {0, 2, 0, MoveFlag::Repeat};
         }},
        {"a repeat of none",
         [](Fixture& f) {
             f.Step(0) = {0, 0, 0, MoveFlag::Repeat};
         }},
        {"an end",
         [](Fixture& f) {
             f.Step(0) = {7, 7, 0, MoveFlag::End};
         }},
        {"a jump nowhere",
         [](Fixture& f) {
             f.Step(0) = {999, 0, 0, MoveFlag::Jump};
         }},
    };
    for (const Case& c : cases) {
        Fixture f;
        for (int s = 0; s < kPatternSteps; ++s) f.Step(s) = {0.5f, 0.5f, 0, 0};
        c.set(f);
        for (int frame = 0; frame < 8; ++frame) {
            const std::optional<EnemyPlace> foretold = NextEnemyPlace(f.g, f.g.Enemy[0]);
            MoveEnemy(f.g, f.g, f.g);
            const EnemyInstance& e = f.g.Enemy[0];
            // Ended without being drawn (a jump nowhere) is foretold as nothing; an end step still
            // moves the enemy once.
            if (!foretold) {
                EXPECT_TRUE(e.Mode == EnemyMode::Free && e.X == 100 && e.Y == 100) << c.name << " frame " << frame;
                break;
            }
            EXPECT_EQ(foretold->X, e.X) << c.name << " frame " << frame;
            EXPECT_EQ(foretold->Y, e.Y) << c.name << " frame " << frame;
            if (e.Mode != EnemyMode::Alive) {
                EXPECT_FALSE(NextEnemyPlace(f.g, e)) << c.name << ": a freed slot goes nowhere";
                break;
            }
        }
    }
}
