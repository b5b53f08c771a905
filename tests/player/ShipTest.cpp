/*
 * Tests the player's ship: how a direction moves and banks it, how its wreck sinks to the game
 * over, and how the ship and its power gauge are drawn. Tests write the fields of a TestGame, make
 * the call and read back fields or canvas pixels. The wreck tests call MoveShip once per frame and
 * build on the MyY, MyDeadTick and Enemy slots left by earlier calls, so their steps cannot be
 * reordered.
 */
#include <gtest/gtest.h>

#include "game/PlayTestSupport.h"
#include "player/Player.h"
#include "player/ShipSteering.h"
#include "support/Fakes.h"

namespace {

void FillRect(Surface& s, int x, int y, int w, int h, Color c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) SetPixelV(s, i, j, c);
}

// Directions 1 to 8 run clockwise from straight up, 10 pixels a step, with frame 2 for a move to
// the right, 1 to the left and 0 otherwise. The range is 0 to 256 across and 0 to 426 down, but a
// step is checked just against the edge it heads for: from 300 a step left gives 290, not 256.
TEST(ShipTest, SteeringMovesBanksAndStopsAtTheEdgeItMovedTowards) {
    struct Case {
        int16_t x, y;
        int d;
        int16_t ex, ey;
        uint8_t frame;
    } cases[] = {
        {130, 200, 0, 130, 200, 0}, {130, 200, 1, 130, 190, 0},  {130, 200, 2, 140, 190, 2},
        {130, 200, 3, 140, 200, 2}, {130, 200, 4, 140, 210, 2},  {130, 200, 5, 130, 210, 0},
        {130, 200, 6, 120, 210, 1}, {130, 200, 7, 120, 200, 1},  {130, 200, 8, 120, 190, 1},
        {130, 200, 9, 130, 200, 2}, {130, 200, 15, 130, 200, 2}, {130, 200, -1, 130, 200, 2},
        {250, 200, 3, 256, 200, 2}, {5, 200, 7, 0, 200, 1},      {130, 5, 1, 130, 0, 0},
        {130, 420, 5, 130, 426, 0}, {256, 426, 4, 256, 426, 2},  {0, 0, 8, 0, 0, 1},
        {10, 10, 8, 0, 0, 1},       {300, 200, 7, 290, 200, 1},  {-5, 200, 3, 5, 200, 2},
        {130, 500, 1, 130, 490, 0},
    };
    for (const auto& c : cases) {
        TestGame t;
        t->MyX = c.x;
        t->MyY = c.y;
        // Starting from 2 shows both that direction 0 levels the ship and that a value outside 0
        // to 8 leaves the frame as it was.
        t->MyFrame = 2;
        SteerShip(t.g(), c.d);
        EXPECT_EQ(t->MyX, c.ex) << c.x << "," << c.y << " d " << c.d;
        EXPECT_EQ(t->MyY, c.ey) << c.x << "," << c.y << " d " << c.d;
        EXPECT_EQ(t->MyFrame, c.frame) << " d " << c.d;
    }
}

struct WreckTest : ::testing::Test {
    TestGame t;
    GameState& g = t.g();
    void SetUp() override {
        g.MyDead = true;
        g.MyX = 100;
        g.MyY = 426;
        g.MyDeadTick = 0;
        g.GameOver = 0;
    }
    int Exploding() {
        int n = 0;
        for (const auto& e : g.Enemy) n += e.Mode == EnemyMode::Exploding;
        return n;
    }
};

TEST_F(WreckTest, SinksThrowingExplosionsThenGameOver) {
    for (int frame = 1; frame <= 16; ++frame) {
        const int16_t yBefore = g.MyY;
        const int before = Exploding();
        MoveShip(g, g);
        EXPECT_EQ(g.MyY, 426 + 4 * frame);
        const bool throws = frame % 3 == 0 && frame < 16;
        EXPECT_EQ(Exploding(), before + (throws ? 1 : 0)) << frame;
        if (throws) {
            // Nothing here frees a slot, so each throw takes the next one: frame 3 fills slot 21
            // and frame 15 fills slot 25.
            const EnemyInstance& e = g.Enemy[static_cast<std::size_t>(20 + frame / 3)];
            EXPECT_EQ(e.Mode, EnemyMode::Exploding);
            EXPECT_GE(e.X, 101);
            EXPECT_LE(e.X, 150);
            EXPECT_GE(e.Y, yBefore + 4 + 1);
            EXPECT_LE(e.Y, yBefore + 4 + 50);
        }
    }
    EXPECT_EQ(g.GameOver, 0);
    MoveShip(g, g);
    EXPECT_EQ(g.MyY, 490);
    EXPECT_EQ(g.GameOver, 1);
    EXPECT_FALSE(g.ReturnToTitle);
    EXPECT_EQ(g.MyX, 100);
    // Jumps close to the end of the wait: from 699 one more call is not enough and the second
    // returns to the title.
    g.MyDeadTick = 699;
    MoveShip(g, g);
    EXPECT_FALSE(g.ReturnToTitle);
    MoveShip(g, g);
    EXPECT_TRUE(g.ReturnToTitle);
    EXPECT_EQ(g.MyY, 490);
}

TEST_F(WreckTest, SpaceEndsTheGameOnlyOnceTheWreckIsDown) {
    for (int frame = 1; frame <= 15; ++frame) {
        t.Keys.Tap(VK_SPACE);
        MoveShip(g, g);
    }
    EXPECT_FALSE(g.ReturnToTitle);
    MoveShip(g, g);  // the press made while sinking does not count here
    EXPECT_EQ(g.MyY, 490);
    EXPECT_FALSE(g.ReturnToTitle);
    t.Keys.Tap(VK_SPACE);
    MoveShip(g, g);
    EXPECT_TRUE(g.ReturnToTitle);
}

// Fifteen calls leave the wreck at 486. The sixteenth reaches 490 and reads the key at once, while
// GameOver would be set by the call after it.
TEST_F(WreckTest, SpaceAtTheLimitReturnsBeforeTheGameOverMusic) {
    for (int frame = 1; frame < 16; ++frame) MoveShip(g, g);
    t.Keys.Tap(VK_SPACE);
    MoveShip(g, g);
    EXPECT_EQ(g.MyY, 490);
    EXPECT_TRUE(g.ReturnToTitle);
    EXPECT_EQ(g.GameOver, 0);
}

// The search covers slots 21 to 25. With all of them taken the third frame still sets the count
// back to 0, so the next try comes three frames later.
TEST_F(WreckTest, NoFreeExplosionSlotStillRestartsTheCount) {
    for (std::size_t i = 21; i <= 25; ++i) g.Enemy[i].Mode = EnemyMode::Alive;
    for (int frame = 1; frame <= 3; ++frame) MoveShip(g, g);
    EXPECT_EQ(g.MyDeadTick, 0);
    EXPECT_EQ(Exploding(), 0);
    g.Enemy[24].Mode = EnemyMode::Free;
    g.Enemy[24].Kind = 33;
    for (int frame = 1; frame <= 3; ++frame) MoveShip(g, g);
    EXPECT_EQ(g.Enemy[24].Mode, EnemyMode::Exploding);
    EXPECT_EQ(g.Enemy[24].Kind, 33);  // the explosion takes the slot's last kind
    EXPECT_EQ(g.Enemy[20].Mode, EnemyMode::Free);
    EXPECT_EQ(g.Enemy[26].Mode, EnemyMode::Free);
}

TEST(ShipTest, ShipIsDrawnMaskedWithItsFrame) {
    for (uint8_t frame = 0; frame < 3; ++frame) {
        TestGame t;
        GameState& g = t.g();
        g.Chr.SetSize(128, 192);
        for (int f = 0; f < 3; ++f) {
            FillRect(g.Chr, 0, 64 * f, 64, 64, 0x100000u << f);         // sprite
            FillRect(g.Chr, 64, 64 * f, 64, 64, 0x00FFFFu >> (4 * f));  // mask
        }
        g.Crt.SetBackColor(0x0F0F0F);
        g.MyFrame = frame;
        g.MyX = 250;
        g.MyY = 440;
        DrawShip(g, g);
        // The mask is ANDed and the sprite ORed. Frame 1: 0x0F0F0F & 0x000FFF gives 0x000F0F, and
        // | 0x200000 gives 0x200F0F.
        const Color expected = (0x0F0F0Fu & (0x00FFFFu >> (4 * frame))) | (0x100000u << frame);
        EXPECT_EQ(g.Crt.PixelAt(250, 440), expected) << int(frame);
        EXPECT_EQ(g.Crt.PixelAt(313, 479), expected) << int(frame);
        EXPECT_EQ(g.Crt.PixelAt(249, 440), 0x0F0F0Fu);
        EXPECT_EQ(g.Crt.PixelAt(250, 439), 0x0F0F0Fu);
    }
}

// The width is power times ten, rounded with halves to even: 0.25 gives 2 and 0.75 gives 8.
// Negative power draws nothing.
TEST(ShipTest, GaugeIsTenPixelsPerUnitOfPower) {
    struct Case {
        float power;
        int width;
    } cases[] = {{10.0f, 100}, {0.4f, 4}, {0.0f, 0}, {0.25f, 2}, {0.75f, 8}, {-3.0f, 0}};
    for (const auto& c : cases) {
        TestGame t;
        GameState& g = t.g();
        g.MyPowerPic.SetSize(128, 8);
        g.MyPowerPic.SetBackColor(kBlue);
        g.Crt.SetBackColor(0x000040);
        g.MyPower = c.power;
        DrawPowerGauge(g, g);
        for (int x = 4; x <= 106; ++x) {
            const bool in = x >= 5 && x < 5 + c.width;
            EXPECT_EQ(g.Crt.PixelAt(x, 15), in ? (kBlue | 0x40u) : 0x40u) << c.power << " at " << x;
            EXPECT_EQ(g.Crt.PixelAt(x, 20), in ? (kBlue | 0x40u) : 0x40u) << c.power << " at " << x;
        }
        EXPECT_EQ(g.Crt.PixelAt(5, 14), 0x40u);
        EXPECT_EQ(g.Crt.PixelAt(5, 21), 0x40u);
    }
}

}  // namespace
