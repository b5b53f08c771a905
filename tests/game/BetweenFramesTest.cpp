/*
 * Checks where a drawn thing is foretold to appear in the next frame, and which direction the held
 * keys give. Each case sets up a fresh game, hands NextPlace one drawing and a steering code, and
 * compares the answer, which is empty for a freed thing. Play is set as a frame leaves it, so
 * bullets and stars have already moved past the place they were drawn at.
 */
#include <gtest/gtest.h>

#include <optional>

#include "game/BetweenFrames.h"
#include "support/Fakes.h"

namespace {

Drawing Of(DrawnThing thing, int x, int y) {
    Drawing d;
    d.Thing = thing;
    d.X = x;
    d.Y = y;
    return d;
}

}  // namespace

// Where the next frame draws what this one drew, read from play as the frame left it.
TEST(NextPlaceTest, EachThingGoesWhereTheNextFrameDrawsItOrNowhereOnceFreed) {
    struct Case {
        const char* name;
        void (*set)(GameState&);
        Drawing drawn;
        // Direction code: 3 is right, 8 is up and left, and the ship goes 10 pixels along each
        // axis steered.
        int steer;
        std::optional<DrawnPlace> next;
    } cases[] = {
        {"the ship steered right", [](GameState& g) { g.MyX = 100, g.MyY = 300; }, Of({Drawn::Ship}, 100, 300), 3,
         DrawnPlace{110, 300}},
        {"what is drawn over the ship moves with it", [](GameState& g) { g.MyX = 100, g.MyY = 300; },
         Of({Drawn::Ship}, 116, 324), 8, DrawnPlace{106, 314}},
        {"the ship at the right edge", [](GameState& g) { g.MyX = 256, g.MyY = 300; }, Of({Drawn::Ship}, 256, 300), 3,
         DrawnPlace{256, 300}},
        {"the wreck sinks, whatever is held", [](GameState& g) { g.MyX = 100, g.MyY = 300, g.MyDead = true; },
         Of({Drawn::Ship}, 100, 300), 3, DrawnPlace{100, 304}},
        {"a shot rises",
         [](GameState& g) {
             // The shot has not moved yet: 50.5 + 1.2 = 51.7 is cut to column 51, and 200 - 20
             // gives row 180.
             g.MyShot[4] = {50.5f, 200, 1.2f, 20, 1};
         },
         Of({Drawn::MyShot, 4}, 50, 200), 0, DrawnPlace{51, 180}},
        {"a spent shot",
         [](GameState& g) {
             g.MyShot[4] = {50, 200, 0, 20, 0};
         },
         Of({Drawn::MyShot, 4}, 50, 200), 0, std::nullopt},
        {"a bullet is drawn next where it has moved to",
         [](GameState& g) { g.EneShot[7].Flag = 1, g.EneShot[7].X = 33.7f, g.EneShot[7].Y = 90.2f; },
         Of({Drawn::EneShot, 7}, 30, 86), 0, DrawnPlace{33, 90}},
        {"a bullet freed by a hit", [](GameState& g) { g.EneShot[7].Flag = 0; }, Of({Drawn::EneShot, 7}, 30, 86), 0,
         std::nullopt},
        {"a star falls",
         [](GameState& g) {
             g.Star[2] = {40, 106, 6};
         },
         Of({Drawn::Star, 2}, 40, 100), 0, DrawnPlace{40, 106}},
        {"a star come back at the top falls on out of sight",
         [](GameState& g) {
             // Play has already put the star at row 0 of another column, so the old picture goes
             // on by its speed: 478 + 6 = 484, still in column 40.
             g.Star[2] = {200, 0, 6};
         },
         Of({Drawn::Star, 2}, 40, 478), 0, DrawnPlace{40, 484}},
        {"the background's row goes round", [](GameState& g) { g.BgScrollY = 0; }, Of({Drawn::Background}, 0, 478), 0,
         DrawnPlace{0, 480}},
    };
    for (const Case& c : cases) {
        TestGame t;
        GameState& g = t.g();
        c.set(g);
        const std::optional<DrawnPlace> got = NextPlace(g, g, c.drawn, c.steer);
        // Stops the test when only one side is empty, so c.next holds a value wherever it is read
        // below.
        ASSERT_EQ(got.has_value(), c.next.has_value()) << c.name;
        if (got) {
            EXPECT_EQ(got->X, c.next->X) << c.name;
            EXPECT_EQ(got->Y, c.next->Y) << c.name;
        }
    }
}

// The keys held now steer the ship's picture, and asking takes no press away from play.
TEST(NextPlaceTest, HeldKeysSteerWithoutTakingAPress) {
    TestGame t;
    GameState& g = t.g();
    t.Keys.KeyDown(VK_DOWN);
    t.Keys.KeyDown(VK_LEFT);
    EXPECT_EQ(HeldDirection(g), 6);
    EXPECT_EQ(t.Keys.GetAsyncKeyState(VK_LEFT), 0x8001) << "the press is still there for play";
    t.Keys.KeyUp(VK_DOWN);
    t.Keys.Tap(VK_UP);  // pressed and let go: not held
    // Left alone is 7; counting the tap of up would give 8.
    EXPECT_EQ(HeldDirection(g), 7);
}
