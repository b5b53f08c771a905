/*
 * Checks, frame by frame, how enemy bullets are drawn, moved, aimed and removed, and what a hit
 * does to the ship. A test builds a fixture holding a fake game, writes bullets into slots of its
 * bullet array and runs the movement pass, one call being one frame. It then reads the same
 * records, the canvas pixels, the power gauge and the fake clock and effects. The hit check runs
 * inside the pass, and some tests also call it directly to see a hit apart from the pass's own
 * rules. The one game state stands for all three arguments of both functions, so whatever a call
 * changes is seen through the fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "player/Player.h"
#include "support/Fakes.h"

namespace {

// A pixel of the bullet sheet tells where on the sheet it lies.
Color SheetPixel(int x, int y) {
    // x goes in the lowest byte and y in the next, which a 96 x 80 sheet never overflows; the
    // constant bit above them keeps even pixel (0, 0) from being black. Pixel (48, 16) is
    // 0x011030.
    return 0x010000 | static_cast<Color>(x) | static_cast<Color>(y) << 8;
}

// The difficulty chosen in the menu, which decides what a hit costs. It is separate from the
// game's Difficulty number, which the speed of re-aimed bullets follows, and setting one here
// leaves the other alone.
enum class Setting { Easy, Normal, Hard };

// The ship at (130, 426): its hit box is the open rectangle (146, 450)..(178, 468).
struct BulletFixture {
    TestGame t;
    // Refers into t, so t has to be declared first: members are initialised in the order they are
    // declared.
    GameState& g = t.g();
    std::vector<Color> FlashColours;  // the canvas at each servicing of events

    BulletFixture() {
        Surface sheet(96, 80);
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 96; ++x) SetPixelV(sheet, x, y, SheetPixel(x, y));
        g.EneShotPic = sheet;
        g.Crt.SetBackColor(kBlack);
        // Blue is the gauge before any warning, so a later red shows that a hit changed it.
        g.MyPowerPic.SetBackColor(kBlue);
        g.MyX = 130;
        g.MyY = 426;
        g.MyPower = 10;
        g.MyDead = false;
        g.StageNo = 1;
        g.Difficulty = DifficultyLevel::Normal;
        g.EneShotMax = 40;
        for (auto& b : g.EneShot) b = {};
        Use(Setting::Normal);
        // Bullets in the tests that read these colours keep clear of (5, 5), so it shows the bare
        // background. The hook holds this fixture's address, so the fixture must not be copied or
        // moved; a test that sets its own hook leaves FlashColours empty.
        t.Events.OnService = [this](int) { FlashColours.push_back(g.Crt.PixelAt(5, 5)); };
    }

    // Sets all three items on every call, so exactly one is checked and no earlier choice lingers.
    void Use(Setting s) {
        t.Menu.SetChecked(MenuItem::Easy, s == Setting::Easy);
        t.Menu.SetChecked(MenuItem::Normal, s == Setting::Normal);
        t.Menu.SetChecked(MenuItem::Hard, s == Setting::Hard);
    }

    // Overwrites the whole slot, so the counters start at zero, and returns a reference into the
    // game's own array: after a pass it shows the bullet's new state, with no need to fetch it
    // again.
    EneShotRec& Bullet(int slot, uint8_t kind, float x, float y, float dx = 0, float dy = 0) {
        EneShotRec& b = g.EneShot[static_cast<std::size_t>(slot)];
        b = {};
        b.Kind = kind;
        b.X = x;
        b.Y = y;
        b.DX = dx;
        b.DY = dy;
        b.Flag = 1;
        // Far enough off the canvas that a trailing kind draws no trail unless the test places
        // one.
        b.TrailX.fill(-100);
        b.TrailY.fill(-100);
        return b;
    }
};

TEST(MoveEnemyShotsTest, EachKindIsDrawnFromItsCellsWhereItWasBeforeItsMove) {
    // SX, SY, W and H give the picture's cell on the sheet, and Mask the top left corner of its
    // mask cell, for the kinds that have one.
    struct Case {
        uint8_t Kind;
        int SX, SY, W, H;
        std::optional<std::pair<int, int>> Mask;
    } cases[] = {
        {1, 16, 8, 8, 8, std::nullopt},    {2, 0, 0, 8, 16, {{8, 0}}},         {3, 32, 0, 16, 16, {{48, 0}}},
        {4, 0, 16, 32, 32, {{0, 48}}},     {5, 32, 16, 16, 16, {{48, 16}}},    {6, 32, 32, 16, 16, {{48, 32}}},
        {7, 32, 32, 16, 16, {{48, 32}}},   {9, 32, 32, 16, 16, {{48, 32}}},    {11, 32, 32, 16, 16, {{48, 32}}},
        {8, 32, 48, 16, 32, std::nullopt}, {10, 32, 48, 16, 32, std::nullopt},
    };
    for (const auto& c : cases) {
        // Black shows the picture alone; a mask's effect appears on white.
        for (Color background : {kBlack, kWhite}) {
            BulletFixture f;
            f.g.Crt.SetBackColor(background);
            // Drawn at the old place with the fraction dropped, (50.5, 60.75) giving pixel (50,
            // 60), while the record already holds the new place, (53.5, 61.75).
            EneShotRec& b = f.Bullet(0, c.Kind, 50.5f, 60.75f, 3, 1);
            MoveEnemyShots(f.g, f.g, f.g);
            SCOPED_TRACE(testing::Message() << "kind " << int(c.Kind) << " on " << std::hex << background);
            EXPECT_FLOAT_EQ(b.X, 53.5f);
            EXPECT_FLOAT_EQ(b.Y, 61.75f);
            EXPECT_EQ(b.Flag, 1);
            Color corner = SheetPixel(c.SX, c.SY);
            Color far = SheetPixel(c.SX + c.W - 1, c.SY + c.H - 1);
            if (background == kWhite) {
                // On white the mask is ANDed in and the picture ORed over it, leaving the two
                // combined: kind 2 has 0x010008 in its corner, from mask pixel (8, 0) and picture
                // pixel (0, 0). A kind without a mask is just ORed, so white stays white.
                corner = c.Mask ? SheetPixel(c.Mask->first, c.Mask->second) | corner : kWhite;
                far = c.Mask ? SheetPixel(c.Mask->first + c.W - 1, c.Mask->second + c.H - 1) | far : kWhite;
            }
            EXPECT_EQ(f.g.Crt.PixelAt(50, 60), corner);
            EXPECT_EQ(f.g.Crt.PixelAt(50 + c.W - 1, 60 + c.H - 1), far);
            // The first pixels beyond the cell, to the right and below, are untouched, so the cell
            // is no larger than the table says.
            EXPECT_EQ(f.g.Crt.PixelAt(50 + c.W, 60), background);
            EXPECT_EQ(f.g.Crt.PixelAt(50, 60 + c.H), background);
        }
    }
}

TEST(MoveEnemyShotsTest, UnknownKindsAreSkipped) {
    for (uint8_t kind : {0, 12, 255}) {
        BulletFixture f;
        // One step of 500 would carry a moving bullet off the canvas, so an unchanged X and Flag
        // show that it was neither moved nor removed.
        EneShotRec& b = f.Bullet(0, kind, 150, 440, 500, 0);
        MoveEnemyShots(f.g, f.g, f.g);
        EXPECT_FLOAT_EQ(b.X, 150);
        EXPECT_EQ(b.Flag, 1);
        EXPECT_FLOAT_EQ(f.g.MyPower, 10);
        for (Pixel p : f.g.Crt.Pixels()) ASSERT_EQ(ToColor(p), kBlack);
    }
}

TEST(MoveEnemyShotsTest, TrailMissileDrawsItsTrailAndShiftsItBehindTheHead) {
    BulletFixture f;
    EneShotRec& b = f.Bullet(0, 7, 200, 100, 0, 2);
    for (int j = 0; j < 6; ++j) {
        b.TrailX[static_cast<std::size_t>(j)] = 10.5f + 20 * j;
        b.TrailY[static_cast<std::size_t>(j)] = 300;
    }
    MoveEnemyShots(f.g, f.g, f.g);
    // The trail is drawn where it stood before the shift, entry j with the sheet cell at (64, 16 *
    // j). Entry 5 would start at row 80, just past the sheet's last row.
    for (int j = 0; j < 5; ++j) EXPECT_EQ(f.g.Crt.PixelAt(10 + 20 * j, 300), SheetPixel(64, 16 * j)) << j;
    EXPECT_EQ(f.g.Crt.PixelAt(110, 300), kBlack);  // the sixth cell lies below the sheet
    // The head's place after its move, (200, 100 + 2), enters at the front, the older entries move
    // back one, and the last, 110.5, drops out.
    std::array<float, 6> trailX = {200, 10.5f, 30.5f, 50.5f, 70.5f, 90.5f};
    std::array<float, 6> trailY = {102, 300, 300, 300, 300, 300};
    EXPECT_EQ(b.TrailX, trailX);
    EXPECT_EQ(b.TrailY, trailY);
}

TEST(MoveEnemyShotsTest, MovesBouncesAndRemovesByKind) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The fields ending in 2 are the values expected after one pass. For a ball Count is its
    // contacts with the edges; for homing and trailing kinds it is the frames since the last aim,
    // and Turns the number of aims made. Edges are judged after the move and lying on one is still
    // inside: 320 stays, 320.5 goes. A 32-pixel ball turns beyond 288 or 448 without being put
    // back, and a corner reverses both directions but counts as one contact. A homing bullet's
    // Count stops at 255 instead of wrapping to 0.
    struct Case {
        const char* What;
        uint8_t Kind;
        float X, Y, DX, DY;
        uint8_t Count, Turns;
        float X2, Y2, DX2, DY2;
        uint8_t Flag2, Count2;
    } cases[] = {
        {"on the right edge", 1, 319, 100, 1, 0, 0, 0, 320, 100, 1, 0, 1, 0},
        {"past the right edge", 1, 320, 100, 0.5f, 0, 0, 0, 320.5f, 100, 0.5f, 0, 0, 0},
        {"past the left edge", 3, 0.5f, 100, -1, 0, 0, 0, -0.5f, 100, -1, 0, 0, 0},
        {"on the bottom edge", 8, 100, 479, 0, 1, 0, 0, 100, 480, 0, 1, 1, 0},
        {"past the bottom edge", 10, 100, 480, 0, 1, 0, 0, 100, 481, 0, 1, 0, 0},
        {"past the top", 2, 100, 0, 0, -0.25f, 0, 0, 100, -0.25f, 0, -0.25f, 0, 0},
        {"homing past the top", 6, 100, 0, 0, -1, 0, 0, 100, -1, 0, -1, 0, 1},
        {"nowhere", 5, nan, 100, 0, 0, 0, 0, nan, 100, 0, 0, 0, 0},
        {"ball on its right limit", 4, 287, 100, 1, 2, 0, 0, 288, 102, 1, 2, 1, 0},
        {"ball past its right limit", 4, 288, 100, 1, 2, 0, 0, 289, 102, -1, 2, 1, 1},
        {"ball in the corner", 4, 288, 448, 1, 1, 2, 0, 289, 449, -1, -1, 1, 3},
        {"ball's fifth contact", 4, 10, 0, 0, -1, 4, 0, 10, -1, 0, 1, 0, 5},
        {"homing between re-aims", 6, 100, 100, 1, 0, 3, 0, 101, 100, 1, 0, 1, 4},
        {"homing resting at the count's end", 6, 100, 100, 0, 0, 255, 20, 100, 100, 0, 0, 1, 255},
        {"trail off the canvas before its second re-aim", 7, 100, 480, 0, 1, 3, 1, 100, 481, 0, 1, 1, 4},
        {"trail off the canvas after it", 9, 100, 480, 0, 1, 3, 2, 100, 481, 0, 1, 0, 4},
        {"trail of kind 11 after it", 11, -1, 100, -1, 0, 3, 2, -2, 100, -1, 0, 0, 4},
    };
    for (const auto& c : cases) {
        BulletFixture f;
        f.g.MyX = 0;  // the ship out of the way, at the bottom left
        EneShotRec& b = f.Bullet(0, c.Kind, c.X, c.Y, c.DX, c.DY);
        b.Count = c.Count;
        b.Turns = c.Turns;
        MoveEnemyShots(f.g, f.g, f.g);
        SCOPED_TRACE(c.What);
        // NaN equals nothing, itself included, so it needs a check of its own.
        if (std::isnan(c.X2)) {
            EXPECT_TRUE(std::isnan(b.X));
        } else {
            EXPECT_FLOAT_EQ(b.X, c.X2);
        }
        EXPECT_FLOAT_EQ(b.Y, c.Y2);
        EXPECT_FLOAT_EQ(b.DX, c.DX2);
        EXPECT_FLOAT_EQ(b.DY, c.DY2);
        EXPECT_EQ(b.Flag, c.Flag2);
        EXPECT_EQ(b.Count, c.Count2);
        EXPECT_FLOAT_EQ(f.g.MyPower, 10);
    }
}

TEST(MoveEnemyShotsTest, BallLaunchedStraightDownVanishesAtItsFifthContact) {
    BulletFixture f;
    // At X 100 the ball's right side is at 132, clear of the ship's box at 146, so nothing but the
    // edges can end its flight.
    EneShotRec& b = f.Bullet(0, 4, 100, 200, 0, 12);
    struct Contact {
        float Y;
        uint8_t Flag;
    };
    std::vector<Contact> contacts;  // where the ball stood when it turned, and whether it lived on
    float dy = b.DY;
    // The frame limit ends the loop even if the ball were never removed.
    for (int frame = 0; b.Flag == 1 && frame < 1000; ++frame) {
        MoveEnemyShots(f.g, f.g, f.g);
        // A change of DY marks a contact. Falling 12 a frame from 200, the ball first turns at
        // 452, then at -4, and so on in turn; the fifth contact is recorded too, because the
        // direction is reversed even as the bullet is removed.
        if (b.DY != dy) contacts.push_back({b.Y, b.Flag});
        dy = b.DY;
    }
    ASSERT_EQ(b.Flag, 0);
    ASSERT_EQ(contacts.size(), 5u);
    for (std::size_t i = 0; i < contacts.size(); ++i) {
        if (i % 2 == 0) {
            EXPECT_GT(contacts[i].Y, 448) << i;
        } else {
            EXPECT_LT(contacts[i].Y, 0) << i;
        }
        EXPECT_EQ(contacts[i].Flag, i < 4 ? 1 : 0) << i;
    }
    EXPECT_FLOAT_EQ(b.X, 100);
}

// Velocity of a bullet at (x, y) re-aimed at the ship's centre at speed s.
std::pair<float, float> AimedAt(const GameState& g, float x, float y, double s) {
    // The ship's centre lies 32 pixels in from its corner each way.
    double dx = g.MyX + 32 - static_cast<double>(x);
    double dy = g.MyY + 32 - static_cast<double>(y);
    double d = std::sqrt(dx * dx + dy * dy);
    // The added 0.1 keeps the division finite when the bullet is exactly on the centre. From (20,
    // 20) to a ship at (130, 200), dx is 142, dy 212 and d about 255.16, so speed 4 gives about
    // (2.23, 3.33).
    return {static_cast<float>(s * (dx + 0.5) / (d + 0.1)), static_cast<float>(s * (dy + 0.5) / (d + 0.1))};
}

TEST(MoveEnemyShotsTest, HomingBulletReAimsEveryFifthFrameTwentyTimesAtMost) {
    // In these cases the speed is the difficulty number plus three.
    struct Case {
        int16_t Difficulty;
        double Speed;
    } cases[] = {{1, 4}, {2, 5}, {5, 8}};
    for (const auto& c : cases) {
        BulletFixture f;
        f.g.Difficulty = static_cast<DifficultyLevel>(c.Difficulty);
        f.g.MyDead = true;  // bullets pass through a destroyed ship
        f.g.MyY = 200;
        EneShotRec& b = f.Bullet(0, 6, 20, 20, 0, 0);
        // Four frames bring Count to 4 without an aim; the fifth aims, sets Count back to 0 and
        // adds one to Turns.
        for (int frame = 1; frame <= 4; ++frame) MoveEnemyShots(f.g, f.g, f.g);
        EXPECT_FLOAT_EQ(b.DX, 0);
        MoveEnemyShots(f.g, f.g, f.g);
        auto [dx, dy] = AimedAt(f.g, 20, 20, c.Speed);
        EXPECT_FLOAT_EQ(b.DX, dx);
        EXPECT_FLOAT_EQ(b.DY, dy);
        // The small offsets in the aim make the true speed slightly more than the nominal one,
        // about 8.019 for 8, hence the tolerance.
        EXPECT_NEAR(std::hypot(b.DX, b.DY), c.Speed, 0.02);
        EXPECT_EQ(b.Count, 0);
        EXPECT_EQ(b.Turns, 1);
        for (int frame = 6; frame <= 100; ++frame) {
            MoveEnemyShots(f.g, f.g, f.g);
            if (frame % 5 == 0) {
                // The aim comes after the move, so the bullet's present place is the one it was
                // taken from, and the new velocity is first used in the next frame.
                auto [ex, ey] = AimedAt(f.g, b.X, b.Y, c.Speed);  // aimed from where it now is
                EXPECT_FLOAT_EQ(b.DX, ex) << frame;
                EXPECT_FLOAT_EQ(b.DY, ey) << frame;
            }
        }
        EXPECT_EQ(b.Turns, 20);
        ASSERT_EQ(b.Flag, 1);
        float dx20 = b.DX, dy20 = b.DY;
        // Long enough for a twenty-first aim, were there one; the loop stops early if the bullet
        // leaves the canvas.
        for (int frame = 0; frame < 5 && b.Flag == 1; ++frame) MoveEnemyShots(f.g, f.g, f.g);
        EXPECT_FLOAT_EQ(b.DX, dx20);
        EXPECT_FLOAT_EQ(b.DY, dy20);
        EXPECT_EQ(b.Turns, 20);
    }
}

TEST(MoveEnemyShotsTest, TrailMissileReAimsAfterTwentyFiveFramesTwiceAtMost) {
    BulletFixture f;
    f.g.MyDead = true;
    f.g.MyY = 200;
    EneShotRec& b = f.Bullet(0, 11, 100, 10, 0, 1);
    // The frames in which the velocity changed. Going on to frame 100 leaves room for a third aim
    // to show itself.
    std::vector<int> reAims;
    float dx = b.DX, dy = b.DY;
    for (int frame = 1; frame <= 100 && b.Flag == 1; ++frame) {
        MoveEnemyShots(f.g, f.g, f.g);
        if (b.DX != dx || b.DY != dy) reAims.push_back(frame);
        dx = b.DX;
        dy = b.DY;
    }
    EXPECT_EQ(reAims, (std::vector<int>{25, 50}));
    EXPECT_EQ(b.Turns, 2);
}

// The corner of a box lying exactly on an edge of the ship's box does not hit.
TEST(ShipHitCheckTest, HitBoxesByKindAndTheOpenEdgesOfTheShip) {
    // Each pair of places puts one side of the bullet's box on an edge of the ship's box, then
    // just inside. Kind 1 counts as a single point. Kind 2 reaches 8 to the right, so 138 + 8 =
    // 146 merely touches; kind 4 reaches 32, and its top lies 12 below Y, as 456 + 12 = 468 shows.
    // Kind 5 spans 4 to 12 across: 134 + 12 = 146 and 174 + 4 = 178 both miss.
    struct Case {
        uint8_t Kind;
        float X, Y;
        bool Hits;
    } cases[] = {
        {1, 146, 460, false},   {1, 146.25f, 460, true}, {1, 178, 460, false},   {1, 177.75f, 460, true},
        {1, 160, 450, false},   {1, 160, 450.25f, true}, {1, 160, 468, false},   {1, 160, 467.75f, true},
        {2, 138, 460, false},   {2, 138.5f, 460, true},  {3, 160, 442, false},   {3, 160, 442.5f, true},
        {4, 114, 420, false},   {4, 114.5f, 420, true},  {4, 160, 456, false},   {4, 160, 455.5f, true},
        {5, 134, 460, false},   {5, 174, 460, false},    {5, 173.5f, 460, true}, {6, 160, 464, false},
        {7, 160, 463.5f, true}, {8, 134.5f, 460, true},  {10, 160, 438, false},  {9, 160, 438.5f, true},
    };
    for (const auto& c : cases) {
        BulletFixture f;
        f.Bullet(0, c.Kind, c.X, c.Y);
        MoveEnemyShots(f.g, f.g, f.g);
        EXPECT_FLOAT_EQ(f.g.MyPower, c.Hits ? 9 : 10) << "kind " << int(c.Kind) << " at " << c.X << ", " << c.Y;
        EXPECT_EQ(f.FlashColours.size(), c.Hits ? 1u : 0u);
    }
}

TEST(ShipHitCheckTest, NothingHitsAnInvincibleOrDestroyedShip) {
    for (bool invincible : {true, false}) {
        BulletFixture f;
        f.t.Menu.SetChecked(MenuItem::Invincible, invincible);
        // Each round has just one of the two protections in force.
        f.g.MyDead = !invincible;
        EneShotRec& b = f.Bullet(0, 3, 160, 455, 0, 1);
        MoveEnemyShots(f.g, f.g, f.g);
        EXPECT_FLOAT_EQ(f.g.MyPower, 10);
        EXPECT_EQ(b.Flag, 1);
        EXPECT_TRUE(f.FlashColours.empty());
        // Called directly, the hit check still hits an invincible ship but refuses a destroyed
        // one: the first is ruled out by the pass, the second by the check itself.
        EXPECT_EQ(ShipHitCheck(f.g, f.g, f.g, 160, 455, 8, 8), invincible ? 1 : 0);  // the option is the pass's
    }
}

// Two bullets on the ship and one far away, in one pass.
TEST(ShipHitCheckTest, OnlyHardLetsASecondBulletHitInTheSamePass) {
    // A hit costs 1 on Normal and Hard and 0.4 on Easy; on stage 0 it costs 0.4 whatever the menu
    // says, and Hard loses its second hit. Where one hit ends the pass, the other bullets are
    // cleared as well, and the far one keeps its Y of 10 because it was never reached.
    struct Case {
        Setting Menu;
        int16_t StageNo;
        float Power;
        std::size_t Flashes;
        bool OthersKept;
    } cases[] = {
        {Setting::Normal, 1, 9, 1, false},  {Setting::Easy, 1, 9.6f, 1, false},   {Setting::Hard, 1, 8, 2, true},
        {Setting::Hard, 0, 9.6f, 1, false}, {Setting::Normal, 0, 9.6f, 1, false},
    };
    for (const auto& c : cases) {
        BulletFixture f;
        f.Use(c.Menu);
        f.g.StageNo = c.StageNo;
        f.Bullet(2, 3, 160, 455);
        EneShotRec& second = f.Bullet(7, 5, 160, 450);
        EneShotRec& far = f.Bullet(20, 1, 300, 10, 0, 1);
        f.g.Wave1Data = {7};
        MoveEnemyShots(f.g, f.g, f.g);
        EXPECT_EQ(f.t.Effects.Played.size(), c.Flashes);
        EXPECT_GT(f.t.Clock.Now(), 100 * c.Flashes);  // one pause per flash
        EXPECT_LT(f.t.Clock.Now(), 101 * c.Flashes + 2);
        SCOPED_TRACE(testing::Message() << "setting " << int(c.Menu) << " stage " << c.StageNo);
        EXPECT_FLOAT_EQ(f.g.MyPower, c.Power);
        ASSERT_EQ(f.FlashColours.size(), c.Flashes);
        // Events are serviced while the canvas is red, so the player sees the flash.
        for (Color flash : f.FlashColours) EXPECT_EQ(flash, kRed);
        EXPECT_EQ(f.g.EneShot[2].Flag, 0);
        EXPECT_EQ(second.Flag, 0);
        EXPECT_EQ(far.Flag, c.OthersKept ? 1 : 0);
        EXPECT_FLOAT_EQ(far.Y, c.OthersKept ? 11 : 10);
        // The rest of the frame is drawn on a black canvas.
        EXPECT_EQ(f.g.Crt.BackColor(), kBlack);
        EXPECT_EQ(f.g.Crt.PixelAt(5, 5), kBlack);
        EXPECT_EQ(f.g.MyPowerPic.BackColor(), kBlue);
    }
}

TEST(ShipHitCheckTest, HitSoundsTheFirstEffectShowsTheFlashThenStandsStillFor100Ms) {
    for (bool sound : {true, false}) {
        BulletFixture f;
        f.t.Menu.SetChecked(MenuItem::SoundEffects, sound);
        f.g.Wave1Data = {1, 2, 3};
        f.g.Wave2Data = {4, 5};
        f.t.Clock.Set(5000);
        std::vector<uint32_t> flashedAt;
        // Takes the place of the fixture's hook to note the time at which the flash is shown.
        f.t.Events.OnService = [&f, &flashedAt](int) { flashedAt.push_back(f.t.Clock.Now()); };
        EXPECT_EQ(ShipHitCheck(f.g, f.g, f.g, 160, 455, 0, 0), 1);
        EXPECT_EQ(flashedAt, std::vector<uint32_t>{5000});  // shown before the pause
        // The clock may pass the 100 ms by a step or two, so a narrow range is accepted.
        EXPECT_GT(f.t.Clock.Now(), 5100u);
        EXPECT_LE(f.t.Clock.Now(), 5102u);
        const std::vector<std::vector<uint8_t>> played =
            sound ? std::vector<std::vector<uint8_t>>{{1, 2, 3}} : std::vector<std::vector<uint8_t>>{};
        EXPECT_EQ(f.t.Effects.Played, played);
    }
}

TEST(ShipHitCheckTest, InvincibilityChosenDuringAFlashSparesTheRestOfThePass) {
    BulletFixture f;
    f.Use(Setting::Hard);
    // Stands for the player choosing the option while the first hit's flash is on screen.
    f.t.Events.OnService = [&f](int) { f.t.Menu.SetChecked(MenuItem::Invincible, true); };
    f.Bullet(2, 3, 160, 455);
    f.Bullet(7, 3, 160, 455);
    MoveEnemyShots(f.g, f.g, f.g);
    // Hard would let both bullets hit and leave 8. The option is read again for each bullet, and
    // slot 2 comes before slot 7, so the later one is spared and lives on.
    EXPECT_FLOAT_EQ(f.g.MyPower, 9);
    EXPECT_EQ(f.g.EneShot[7].Flag, 1);
}

TEST(ShipHitCheckTest, GaugeTurnsRedAtFourAndTheShipIsDestroyedAtZero) {
    // Red starts at 4 or less: on Normal five hits leave 5 and the sixth 4. On Easy fifteen hits
    // leave a hair over 4, so it is the sixteenth that turns the gauge, and twenty-five leave a
    // hair over 0, so the ship lasts until the twenty-sixth.
    struct Case {
        Setting Menu;
        int16_t StageNo;
        int Hits;
        bool Red;
        bool Dead;
    } cases[] = {
        {Setting::Normal, 1, 5, false, false}, {Setting::Normal, 1, 6, true, false},
        {Setting::Normal, 1, 9, true, false},  {Setting::Normal, 1, 10, true, true},
        {Setting::Hard, 1, 6, true, false},    {Setting::Hard, 1, 10, true, true},
        {Setting::Easy, 1, 15, false, false},  {Setting::Easy, 1, 16, true, false},
        {Setting::Easy, 1, 25, true, false},   {Setting::Easy, 1, 26, true, true},
        {Setting::Hard, 0, 25, true, false},   {Setting::Hard, 0, 26, true, true},
    };
    for (const auto& c : cases) {
        BulletFixture f;
        f.Use(c.Menu);
        f.g.StageNo = c.StageNo;
        for (int hit = 1; hit <= c.Hits; ++hit) ASSERT_EQ(ShipHitCheck(f.g, f.g, f.g, 160, 455, 0, 0), 1) << hit;
        SCOPED_TRACE(testing::Message() << "setting " << int(c.Menu) << " stage " << c.StageNo << " hits " << c.Hits);
        EXPECT_EQ(f.g.MyPowerPic.BackColor(), c.Red ? kRed : kBlue);
        EXPECT_EQ(f.g.MyDead, c.Dead);
        if (c.Dead) {
            // The last Easy hit would take the power below zero; it is held at exactly 0.
            EXPECT_EQ(f.g.MyPower, 0.0f);
            EXPECT_EQ(ShipHitCheck(f.g, f.g, f.g, 160, 455, 0, 0), 0);
        } else {
            EXPECT_GT(f.g.MyPower, 0.0f);
        }
    }
}

TEST(ShipHitCheckTest, EasyGaugeFollowsTheFloatArithmetic) {
    BulletFixture f;
    f.Use(Setting::Easy);
    std::vector<float> power;
    for (int hit = 1; hit <= 25; ++hit) {
        ShipHitCheck(f.g, f.g, f.g, 160, 455, 0, 0);
        power.push_back(f.g.MyPower);
    }
    // Hit 15 is at index 14. In exact arithmetic 15 hits of 0.4 would leave 4 and 25 would leave
    // 0; float rounding leaves slightly more, and the red gauge and the ship's end each come one
    // hit later for it. Working in double or multiplying the hits out could move both.
    EXPECT_GT(power[14], 4.0f);
    EXPECT_NEAR(power[14], 4.000001, 1e-6);
    EXPECT_NEAR(power[15], 3.6, 1e-5);
    EXPECT_NEAR(power[24], 5e-7, 5e-7);
}

TEST(MoveEnemyShotsTest, WildNumbersNeverCrashNorDrawOutsideTheCanvas) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The canvas is given a band to its right and below, beyond the game's 320 x 480: whatever
    // a wild bullet would draw outside the game's canvas there stays to be seen.
    constexpr int kBand = 64;
    for (uint8_t kind = 1; kind <= 11; ++kind) {
        // Converting a NaN, an infinity or a number as large as 3e38 to an int is undefined in
        // C++, so the pass must not do it unchecked with such coordinates.
        for (float v : {nan, inf, -inf, 3e38f, -3e38f}) {
            BulletFixture f;
            f.g.Crt.SetSize(f.g.Crt.Width() + kBand, f.g.Crt.Height() + kBand);
            f.g.Crt.Cls();
            // Without a real band the count below would be zero whatever was drawn.
            ASSERT_EQ(f.g.Crt.InnerWidth(), f.g.CanvasWidth + kBand);
            ASSERT_EQ(f.g.Crt.InnerHeight(), f.g.CanvasHeight + kBand);
            f.g.EneShotMax = 32767;
            EneShotRec& b = f.Bullet(0, kind, v, v, v, v);
            b.TrailX.fill(v);
            b.TrailY.fill(v);
            // This one starts at an ordinary place and gets its wild position from its first move.
            f.Bullet(1, kind, 100, 100, v, -v);
            // Enough frames for the trailing kinds to reach their aims at 25 and 50, if they live
            // that long.
            for (int frame = 0; frame < 60; ++frame) MoveEnemyShots(f.g, f.g, f.g);
            int inked = 0;
            for (int y = 0; y < f.g.Crt.InnerHeight(); ++y)
                for (int x = 0; x < f.g.Crt.InnerWidth(); ++x)
                    if ((x >= f.g.CanvasWidth || y >= f.g.CanvasHeight) && f.g.Crt.PixelAt(x, y) != kBlack) ++inked;
            EXPECT_EQ(inked, 0) << "kind " << int(kind) << " with " << v << " drew outside the canvas";
        }
    }
}

}  // namespace
