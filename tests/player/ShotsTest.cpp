/*
 * Tests the player's shots from the key press to the hit: FireShot puts a volley into free slots
 * of MyShot, MoveShots moves, draws and removes shots and lets them do damage, and ShotHitCheck
 * tests one position against the enemies and takes off their Hp. The fixture places the ship at
 * (100, 300) and defines two enemy types, one a boss. MyShotWait and the slot flags carry over
 * between calls, so looped cases set them first where they matter.
 */
#include <gtest/gtest.h>

#include <limits>

#include "game/PlayTestSupport.h"
#include "player/Player.h"
#include "support/Fakes.h"

namespace {

struct ShotsTest : ::testing::Test {
    TestGame t;
    GameState& g = t.g();
    void SetUp() override {
        g.MyX = 100;
        g.MyY = 300;
        g.ShotMode = 0;
        // Type 5: 40 x 30, 30 points; type 37: a boss.
        g.EnemyType[5] = {0, 0, 40, 30, 0, 0, 30};
        g.EnemyType[37] = {0, 0, 200, 100, 2, 0, 99};
    }
    // Clears the slot first, so nothing such as BomFrame survives from an earlier case. The
    // returned reference is to the slot itself, and tests read later changes through it.
    EnemyInstance& Place(std::size_t slot, uint8_t kind, float x, float y, float hp) {
        EnemyInstance& e = g.Enemy[slot];
        e = {};
        e.Mode = EnemyMode::Alive;
        e.Kind = kind;
        e.X = x;
        e.Y = y;
        e.Hp = hp;
        return e;
    }
    std::vector<std::size_t> BusySlots() {
        std::vector<std::size_t> busy;
        for (std::size_t i = 0; i < g.MyShot.size(); ++i)
            if (g.MyShot[i].Flag) busy.push_back(i);
        return busy;
    }
};

TEST_F(ShotsTest, HeldFireGivesAVolleyEveryThirdFrame) {
    t.Keys.KeyDown(VK_X);
    std::vector<int> firedOn;
    for (int frame = 1; frame <= 9; ++frame) {
        const auto before = BusySlots().size();
        FireShot(g, g);
        if (BusySlots().size() > before) firedOn.push_back(frame);
    }
    EXPECT_EQ(firedOn, (std::vector<int>{3, 6, 9}));
    // A volley claims a group of four slots even when it fills two, so the second twin volley
    // starts at 4. Nothing moves the shots here, so all three volleys remain.
    EXPECT_EQ(BusySlots(), (std::vector<std::size_t>{0, 1, 4, 5, 8, 9}));
}

TEST_F(ShotsTest, VolleysStartFromTheShip) {
    struct Shot {
        float x, y, dx;
    };
    const Shot twin[] = {{102, 300, 0}, {142, 300, 0}};
    const Shot fan[] = {{90, 310, -4.0f}, {106, 300, -1.2f}, {141, 300, 1.2f}, {155, 310, 4.0f}};
    for (uint8_t mode : {uint8_t{0}, uint8_t{1}}) {
        for (auto& s : g.MyShot) s = {};
        g.ShotMode = mode;
        // With the count at 2, the next FireShot call is the third frame and fires at once.
        g.MyShotWait = 2;
        t.Keys.Tap(VK_X);
        FireShot(g, g);
        const Shot* expected = mode == 0 ? twin : fan;
        const std::size_t n = mode == 0 ? 2 : 4;
        ASSERT_EQ(BusySlots().size(), n);
        for (std::size_t k = 0; k < n; ++k) {
            EXPECT_FLOAT_EQ(g.MyShot[k].X, expected[k].x) << int(mode) << " " << k;
            EXPECT_FLOAT_EQ(g.MyShot[k].Y, expected[k].y) << int(mode) << " " << k;
            EXPECT_FLOAT_EQ(g.MyShot[k].DX, expected[k].dx) << int(mode) << " " << k;
            // Upward speed: MoveShots subtracts DY, so 300 becomes 280.
            EXPECT_FLOAT_EQ(g.MyShot[k].DY, 20) << int(mode) << " " << k;
            EXPECT_EQ(g.MyShot[k].Flag, 1);
        }
    }
}

// Groups start at 0, 4 and so on up to 32. A twin volley needs the first two slots of a group, so
// busy slots 2 and 3 do not stop it; a fan needs all four, so slot 2 alone sends it to the next
// group.
TEST_F(ShotsTest, VolleyTakesTheFirstGroupWithRoomForIt) {
    struct Case {
        uint8_t mode;
        std::vector<std::size_t> busy;
        std::size_t first;  // 99: nothing fired
    } cases[] = {
        {0, {0}, 4},
        {0, {1}, 4},
        {0, {2, 3}, 0},
        {1, {2}, 4},
        {1, {3, 5}, 8},
        {0, {0, 4, 8, 12, 16, 20, 24, 28}, 32},
        {0, {1, 5, 9, 13, 17, 21, 25, 29, 33}, 99},
        {1, {3, 7, 11, 15, 19, 23, 27, 31, 35}, 99},
    };
    for (const auto& c : cases) {
        for (auto& s : g.MyShot) s = {};
        for (auto i : c.busy) g.MyShot[i].Flag = 1;
        g.ShotMode = c.mode;
        g.MyShotWait = 2;
        t.Keys.Tap(VK_X);
        FireShot(g, g);
        const std::size_t added = BusySlots().size() - c.busy.size();
        if (c.first == 99) {
            EXPECT_EQ(added, 0u);
            EXPECT_EQ(g.MyShot[36].Flag, 0);
        } else {
            EXPECT_EQ(added, c.mode == 0 ? 2u : 4u);
            // The slots set busy above have a DY of 0, so 20 shows that this volley wrote here.
            EXPECT_FLOAT_EQ(g.MyShot[c.first].DY, 20) << int(c.mode) << " first " << c.first;
        }
    }
}

TEST_F(ShotsTest, DestroyedShipStartsNoVolleyButTheCadenceRuns) {
    g.MyDead = true;
    t.Keys.KeyDown(VK_X);
    for (int frame = 1; frame <= 6; ++frame) FireShot(g, g);
    EXPECT_TRUE(BusySlots().empty());
    // Six calls run the count through its three steps twice, with no shot fired.
    EXPECT_EQ(g.MyShotWait, 0);
}

// The position is tested after the move. Across, a shot goes at -16 or below and at 336 or above:
// -12 - 4 is removed and -11 - 4 stays. Upward, 0.5 is already gone and 1 stays.
TEST_F(ShotsTest, ShotsRiseAndLeaveAtTheCanvasEdges) {
    struct Case {
        float x, y, dx;
        bool removed;
    } cases[] = {
        {-10, 300, -4, false}, {-14, 300, -4, true},    {-12, 300, -4, true}, {-11, 300, -4, false},
        {336, 300, 0, true},   {335.9f, 300, 0, false}, {332, 300, 4, true},  {100, 20.5f, 0, true},
        {100, 21, 0, false},   {100, 19, 0, true},
    };
    for (const auto& c : cases) {
        for (auto& s : g.MyShot) s = {};
        g.MyShot[6] = {c.x, c.y, c.dx, 20, 1};
        MoveShots(g);
        EXPECT_FLOAT_EQ(g.MyShot[6].X, c.x + c.dx);
        EXPECT_FLOAT_EQ(g.MyShot[6].Y, c.y - 20);
        EXPECT_EQ(g.MyShot[6].Flag, c.removed ? 0 : 1) << c.x << "," << c.y;
    }
}

TEST_F(ShotsTest, FanShotFromTheLeftEdgeGoesOnItsSecondMove) {
    g.MyX = 0;
    g.ShotMode = 1;
    g.MyShotWait = 2;
    t.Keys.Tap(VK_X);
    FireShot(g, g);
    EXPECT_FLOAT_EQ(g.MyShot[0].X, -10);
    MoveShots(g);
    EXPECT_EQ(g.MyShot[0].Flag, 1);
    MoveShots(g);
    EXPECT_EQ(g.MyShot[0].Flag, 0);
    EXPECT_EQ(g.MyShot[1].Flag, 1);
}

TEST_F(ShotsTest, ShotIsDrawnWithOrWhereItNowIs) {
    g.MyShotPic.SetSize(16, 32);
    g.MyShotPic.SetBackColor(0x00FF00);
    g.Crt.SetBackColor(0x000011);
    g.MyShot[0] = {50.7f, 20.5f, 0, 20, 1};  // rises to 0.5: drawn at row 0, then gone
    MoveShots(g);
    // The position is cut down to whole pixels, 50.7 to column 50, and the picture is ORed in:
    // 0x00FF00 | 0x000011.
    EXPECT_EQ(g.Crt.PixelAt(50, 0), 0x00FF11u);
    EXPECT_EQ(g.Crt.PixelAt(65, 31), 0x00FF11u);
    EXPECT_EQ(g.Crt.PixelAt(49, 0), 0x000011u);
    EXPECT_EQ(g.Crt.PixelAt(66, 0), 0x000011u);
    EXPECT_EQ(g.Crt.PixelAt(50, 32), 0x000011u);
    EXPECT_EQ(g.MyShot[0].Flag, 0);
}

// The bounds are strict, so touching one is a miss: 75 fails and 75.01 hits. A NaN position has to
// miss as well.
TEST_F(ShotsTest, HitBoxIsOpenOnEverySide) {
    // Type 5 is 40 x 30 at (100, 200): a shot corner touches inside (75, 135) x (176, 220).
    struct Case {
        float x, y;
        int hit;
    } cases[] = {{76, 177, 1},     {75, 177, 0},
                 {75.01f, 177, 1}, {134.9f, 219.9f, 1},
                 {135, 200, 0},    {100, 176, 0},
                 {100, 220, 0},    {100, 219.99f, 1},
                 {-1e30f, 200, 0}, {std::numeric_limits<float>::quiet_NaN(), 200, 0}};
    for (const auto& c : cases) {
        Place(0, 5, 100, 200, 5);
        EXPECT_EQ(ShotHitCheck(g, c.x, c.y), c.hit) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(g.Enemy[0].Hp, c.hit ? 4 : 5);
    }
}

TEST_F(ShotsTest, OnlyLiveEnemiesAreHitAndOneShotDamagesAllItTouches) {
    Place(0, 5, 100, 200, 5);
    Place(3, 5, 110, 205, 2.5f);
    Place(4, 5, 100, 200, 1).Mode = EnemyMode::Exploding;  // already exploding
    Place(31, 5, 100, 200, 1);                             // past EnemyMax
    // The result is 1 although two enemies are touched: it says hit or not, while the loss of Hp
    // goes to both.
    EXPECT_EQ(ShotHitCheck(g, 110, 210), 1);
    EXPECT_FLOAT_EQ(g.Enemy[0].Hp, 4);
    EXPECT_FLOAT_EQ(g.Enemy[3].Hp, 1.5f);
    EXPECT_FLOAT_EQ(g.Enemy[4].Hp, 1);
    EXPECT_FLOAT_EQ(g.Enemy[31].Hp, 1);

    g.MyShot[0] = {110, 230, 0, 20, 1};  // rises to 210 and is spent after touching both
    MoveShots(g);
    EXPECT_EQ(g.MyShot[0].Flag, 0);
    EXPECT_FLOAT_EQ(g.Enemy[0].Hp, 3);
    EXPECT_FLOAT_EQ(g.Enemy[3].Hp, 0.5f);
}

TEST_F(ShotsTest, DestroyedEnemyExplodesAndPaysItsPoints) {
    g.Score = 990;
    g.HiScore = 1000;
    EnemyInstance& e = Place(2, 5, 100, 200, 1);
    e.BomFrame = 4;
    ShotHitCheck(g, 110, 210);
    EXPECT_EQ(e.Mode, EnemyMode::Exploding);
    EXPECT_EQ(e.BomFrame, 0);
    EXPECT_EQ(g.Score, 1020);
    EXPECT_EQ(g.HiScore, 1020);
    EXPECT_FALSE(g.BossDefeated);

    g.ShotMode = 1;  // the fan's 0.4 leaves 0.6
    EnemyInstance& f = Place(2, 5, 100, 200, 1);
    ShotHitCheck(g, 110, 210);
    EXPECT_EQ(f.Mode, EnemyMode::Alive);
    EXPECT_NEAR(f.Hp, 0.6, 1e-6);
}

TEST_F(ShotsTest, BossFallsToTheFansLastHitWithoutPoints) {
    WriteSolidBmp(t.Dir, "150", 768, 128, 0x00FFFF);
    // Hp is stored as a float after each double-precision subtraction of 0.4.
    struct Case {
        float hp;
        // Dividing suggests 5 hits for an Hp of 2, but rounding to float leaves a tiny rest above
        // zero and a sixth is needed. Likewise 0.4f is about 0.400000006, so one hit leaves about
        // 6e-9.
        int hits;
    } cases[] = {{2, 6}, {4, 10}, {10, 26}, {0.4f, 2}};
    for (const auto& c : cases) {
        g.ShotMode = 1;
        g.Score = 50;
        g.BossDefeated = false;
        // Reset for each case so that the load on the boss's fall shows again: the width goes from
        // 32 to the 768 of the file written above, while BossPic shrinks to 16 and loses its
        // picture.
        g.BomPic128.SetSize(32, 32);
        g.BomPic128.SetPicture(EmptyImage());
        g.BossPic.SetSize(600, 400);
        EnemyInstance& boss = Place(0, 37, 50, 50, c.hp);
        for (int hit = 1; hit < c.hits; ++hit) ShotHitCheck(g, 60, 60);
        EXPECT_EQ(boss.Mode, EnemyMode::Alive) << c.hp;
        EXPECT_GT(boss.Hp, 0) << c.hp;
        EXPECT_FALSE(g.BossDefeated);
        ShotHitCheck(g, 60, 60);
        EXPECT_EQ(boss.Mode, EnemyMode::Exploding) << c.hp;
        EXPECT_TRUE(g.BossDefeated);
        EXPECT_EQ(g.Score, 50);
        EXPECT_EQ(g.BossPic.Width(), 16);
        EXPECT_FALSE(g.BossPic.HasPicture());
        EXPECT_EQ(g.BomPic128.Width(), 768);
        EXPECT_TRUE(g.BomPic128.HasPicture());
    }
}

TEST_F(ShotsTest, ScoreStopsAtItsLimit) {
    // Adding the 30 points would overflow int32_t, so the sum has to be held at the maximum.
    g.Score = std::numeric_limits<int32_t>::max() - 10;
    Place(0, 5, 100, 200, 1);
    ShotHitCheck(g, 110, 210);
    EXPECT_EQ(g.Score, std::numeric_limits<int32_t>::max());
}

TEST_F(ShotsTest, WildEnemiesNeverBreakTheHitTest) {
    const float wild[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(), 3e38f, -3e38f};
    for (float v : wild) {
        Place(0, 5, v, 200, v);
        Place(1, 200, 100, 200, 1);  // a kind past the table
        Place(2, 5, 100, v, 1);
        // Rises to 210, which would be inside the box of a type 5 enemy where slot 1 stands. With
        // Hp 1 a hit would destroy it, so staying Alive shows the unknown kind is passed over.
        g.MyShot[0] = {110, 230, 0, 20, 1};
        MoveShots(g);
        EXPECT_EQ(g.Enemy[1].Mode, EnemyMode::Alive);
    }
}

}  // namespace
