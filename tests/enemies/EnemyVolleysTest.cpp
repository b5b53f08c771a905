/*
 * Checks what EnemyShot writes into the enemy bullet table for a volley number: which slots it
 * takes, and each bullet's start, speed, counters and trail. The fixture places one enemy and
 * fills the free bullet slots with leftovers, so a field the volley does not write can be told
 * from one it clears. Unaimed volleys are compared with fixed tables. Aimed ones depend on random
 * numbers, so the tests either look ahead in the generator to place the ship or check that the
 * flight line crosses the target square.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <set>
#include <vector>

#include "enemies/Enemies.h"
#include "support/Fakes.h"

namespace {

// One axis of a diagonal flight at speed 12: 12 / sqrt(2) = 8.485, so the diagonal bullets fly as
// fast as the straight ones.
constexpr float kDiag = 8.4852814f;

// The eight burst directions as stage setup leaves them.
const std::array<ShotDirRec, 8> kShotDir = {{
    {12, 0},
    {-kDiag, -kDiag},
    {0, 12},
    {kDiag, -kDiag},
    {-12, 0},
    {kDiag, kDiag},
    {0, -12},
    {-kDiag, kDiag},
}};

// A 41 x 30 enemy at (100.25, 50.5) in slot 3. Every bullet slot starts with leftovers of an
// earlier bullet: counters 9 and a trail at -1, so the test sees what a volley writes.
struct ShotFixture {
    TestGame t;
    GameState& g = t.g();

    ShotFixture() {
        g.ShotDir = kShotDir;
        // The odd width makes half of it 20.5, so a start point computed with a whole-number half
        // would be off by 0.5 and fail.
        g.EnemyType[5] = {0, 0, 41, 30, 0, 0, 0};
        g.Enemy[3].Kind = 5;
        g.Enemy[3].Mode = EnemyMode::Alive;
        g.Enemy[3].X = 100.25f;
        g.Enemy[3].Y = 50.5f;
        // The limit is the last usable slot, not a count: slots 0 to 40 may be filled.
        g.EneShotMax = 40;
        for (auto& b : g.EneShot) {
            b = {};
            b.Count = 9;
            b.Turns = 9;
            b.TrailX.fill(-1);
            b.TrailY.fill(-1);
        }
    }

    // Collects in slot order, which is also firing order while the table starts empty. The
    // pointers lead into the fixture's table and hold only as long as the fixture does.
    std::vector<const EneShotRec*> Live() const {
        std::vector<const EneShotRec*> v;
        for (const auto& b : g.EneShot)
            if (b.Flag == 1) v.push_back(&b);
        return v;
    }
};

// What one bullet must hold after the volley. Where a flag is false, the fixture's leftovers must
// still be there: 9 in the counter, -1 in the trail.
struct Expected {
    uint8_t Kind;
    float X, Y, DX, DY;
    bool CountCleared, TurnsCleared, Trail;
};

TEST(EnemyShotTest, UnaimedVolleysPlaceTheirBulletsInVolleyOrder) {
    const float ex = 100.25f, ey = 50.5f, w2 = 20.5f, h = 30;
    struct Case {
        uint8_t Volley;
        std::vector<Expected> Bullets;
    } cases[] = {
        {2, {{2, ex + w2 - 4, ey + h - 10, 0, 13, false, false, false}}},
        {3,
         {{3, ex + w2 - 8, ey + 15, 12, 0, false, false, false},
          {3, ex + w2 - 8, ey + 15, -kDiag, -kDiag, false, false, false},
          {3, ex + w2 - 8, ey + 15, 0, 12, false, false, false},
          {3, ex + w2 - 8, ey + 15, kDiag, -kDiag, false, false, false},
          {3, ex + w2 - 8, ey + 15, -12, 0, false, false, false},
          {3, ex + w2 - 8, ey + 15, kDiag, kDiag, false, false, false},
          {3, ex + w2 - 8, ey + 15, 0, -12, false, false, false},
          {3, ex + w2 - 8, ey + 15, -kDiag, kDiag, false, false, false}}},
        {4,
         {{4, ex + w2 - 8, ey + 15, 12, 0, true, false, false},
          {4, ex + w2 - 8, ey + 15, -kDiag, -kDiag, true, false, false},
          {4, ex + w2 - 8, ey + 15, 0, 12, true, false, false},
          {4, ex + w2 - 8, ey + 15, kDiag, -kDiag, true, false, false},
          {4, ex + w2 - 8, ey + 15, -12, 0, true, false, false},
          {4, ex + w2 - 8, ey + 15, kDiag, kDiag, true, false, false},
          {4, ex + w2 - 8, ey + 15, 0, -12, true, false, false},
          {4, ex + w2 - 8, ey + 15, -kDiag, kDiag, true, false, false}}},
        {8,
         {{8, ex + w2 - 8, ey + h - 30, 0, 20, true, true, false},
          {8, ex + w2 - 24, ey + h - 30, -4, 20, true, true, false},
          {8, ex + w2 + 10, ey + h - 30, 4, 20, true, true, false},
          {7, ex + 32, ey + h, 0, 6, true, true, true},
          {7, ex + 122, ey + h, 0, 6, true, true, true}}},
        {9, {{7, ex + 30, ey + h - 25, 0, 8, true, true, true}, {7, ex + 45, ey + h - 25, 0, 8, true, true, true}}},
        {10,
         {{10, ex + w2 - 8, ey + h - 50, 0, 16, true, true, false},
          {10, ex + w2 - 24, ey + h - 50, -3, 16, true, true, false},
          {10, ex + w2 + 10, ey + h - 50, 3, 16, true, true, false}}},
        {11, {{7, ex + 155, ey + h - 25, 0, 8, true, true, true}, {7, ex + 170, ey + h - 25, 0, 8, true, true, true}}},
    };
    for (const auto& c : cases) {
        ShotFixture f;
        EnemyShot(f.g, f.g, 3, c.Volley);
        auto live = f.Live();
        ASSERT_EQ(live.size(), c.Bullets.size()) << "volley " << int(c.Volley);
        for (std::size_t n = 0; n < live.size(); ++n) {
            const EneShotRec& b = *live[n];
            const Expected& e = c.Bullets[n];
            SCOPED_TRACE(testing::Message() << "volley " << int(c.Volley) << " bullet " << n);
            EXPECT_EQ(&b, &f.g.EneShot[n]);  // the lowest free slots
            // The kind is not always the volley number: volleys 9 and 11 fire kind 7, and volley 8
            // mixes kinds 8 and 7.
            EXPECT_EQ(b.Kind, e.Kind);
            EXPECT_FLOAT_EQ(b.X, e.X);
            EXPECT_FLOAT_EQ(b.Y, e.Y);
            EXPECT_FLOAT_EQ(b.DX, e.DX);
            EXPECT_FLOAT_EQ(b.DY, e.DY);
            EXPECT_EQ(b.Count, e.CountCleared ? 0 : 9);
            EXPECT_EQ(b.Turns, e.TurnsCleared ? 0 : 9);
            // A bullet with a trail starts with all six trail points on its own start point.
            for (int j = 0; j < 6; ++j) {
                EXPECT_FLOAT_EQ(b.TrailX[j], e.Trail ? b.X : -1);
                EXPECT_FLOAT_EQ(b.TrailY[j], e.Trail ? b.Y : -1);
            }
        }
    }
}

// The speeds fit 12 + difficulty / 2: difficulty 5 gives 14.5.
TEST(EnemyShotTest, StraightShotFallsFasterOnHarderSettings) {
    struct Case {
        int16_t Difficulty;
        float DY;
    } cases[] = {{1, 12.5f}, {2, 13}, {5, 14.5f}};
    for (const auto& c : cases) {
        ShotFixture f;
        f.g.Difficulty = static_cast<DifficultyLevel>(c.Difficulty);
        EnemyShot(f.g, f.g, 3, 2);
        EXPECT_FLOAT_EQ(f.g.EneShot[0].DY, c.DY);
    }
}

TEST(EnemyShotTest, VolleyFindingTooFewFreeSlotsKeepsItsFirstBullets) {
    ShotFixture f;
    // With just slots 5, 17 and 40 free within the limit, the eight-way burst places its first
    // three directions there and drops the other five.
    for (auto& b : f.g.EneShot) b.Flag = 1;
    f.g.EneShot[5].Flag = 0;
    f.g.EneShot[17].Flag = 0;
    f.g.EneShot[40].Flag = 0;
    f.g.EneShot[41].Flag = 0;  // beyond EneShotMax
    EnemyShot(f.g, f.g, 3, 3);
    EXPECT_FLOAT_EQ(f.g.EneShot[5].DX, 12);       // right
    EXPECT_FLOAT_EQ(f.g.EneShot[17].DX, -kDiag);  // up-left
    EXPECT_FLOAT_EQ(f.g.EneShot[17].DY, -kDiag);
    EXPECT_FLOAT_EQ(f.g.EneShot[40].DY, 12);  // down
    EXPECT_EQ(f.g.EneShot[40].Flag, 1);
    EXPECT_EQ(f.g.EneShot[41].Flag, 0);

    f.g.EneShot[8].Flag = 0;
    EnemyShot(f.g, f.g, 3, 8);  // five wanted, one slot: the first bullet of the volley
    EXPECT_EQ(f.g.EneShot[8].Kind, 8);
    EXPECT_FLOAT_EQ(f.g.EneShot[8].DX, 0);
    EXPECT_FLOAT_EQ(f.g.EneShot[8].DY, 20);

    EnemyShot(f.g, f.g, 3, 1);  // nothing free: nothing happens
    EXPECT_EQ(f.g.EneShot[41].Flag, 0);
}

// Puts the ship so that the aimed shot's target falls on its start point: the offsets a and b
// are the 2nd and 3rd random numbers for volleys 1 and 5 (the speed comes first), the 1st and 2nd
// for 6 and 7. Such a shot flies at DX = DY = 5 s.
void AimAtStart(GameState& g, GameState& probe, uint8_t volley, float startX, float startY) {
    // Copying the generator lets the probe draw the numbers EnemyShot is about to draw, without
    // using them up in the game itself.
    probe.Rng = g.Rng;
    if (volley == 1 || volley == 5) Rnd(probe);
    double a = std::floor(90.0 * Rnd(probe) + 1 - 30);
    double b = std::floor(90.0 * Rnd(probe) + 1 - 30);
    // Undoes the aiming, which targets the ship's corner + 32 + offset. With start 120 and a = 16
    // the ship goes to 72, and 72 + 32 + 16 is 120 again.
    g.MyX = static_cast<int16_t>(startX - 32 - a);
    g.MyY = static_cast<int16_t>(startY - 32 - b);
}

TEST(EnemyShotTest, AimedShotOnItsOwnStartPointFliesAtFiveTimesItsSpeed) {
    struct Case {
        uint8_t Volley;
        int16_t Difficulty;
        std::set<float> Speeds;  // what DX / 5 may be
    } cases[] = {
        {6, 1, {4}},
        {6, 2, {5}},
        {6, 5, {8}},
        {7, 2, {5}},
        {1, 1, {3, 4, 5, 6, 7}},
        {1, 2, {4, 5, 6, 7, 8}},
        {5, 5, {7, 8, 9, 10, 11}},
    };
    auto probe = std::make_unique<GameState>();
    for (const auto& c : cases) {
        std::set<float> seen;
        ShotFixture f;
        f.g.Difficulty = static_cast<DifficultyLevel>(c.Difficulty);
        // Width 40 and whole coordinates put the start exactly on (100 + 20, 50 + 30 - 10) = (120,
        // 70), so the ship's whole-number position can match it.
        f.g.EnemyType[5].Width = 40;
        f.g.Enemy[3].X = 100;
        f.g.Enemy[3].Y = 50;
        for (uint32_t seed = 1; seed <= 200; ++seed) {
            // Seeding has to come before AimAtStart, which copies the generator's state.
            f.g.Rng.seed(seed);
            f.g.EneShot[0].Flag = 0;
            AimAtStart(f.g, *probe, c.Volley, 120, 70);  // the start is (EX + W/2, EY + H - 10)
            EnemyShot(f.g, f.g, 3, c.Volley);
            const EneShotRec& b = f.g.EneShot[0];
            ASSERT_FLOAT_EQ(b.X, 120);
            ASSERT_FLOAT_EQ(b.Y, 70);
            ASSERT_FLOAT_EQ(b.DX, b.DY) << "volley " << int(c.Volley) << " seed " << seed;
            seen.insert(b.DX / 5);
            EXPECT_EQ(b.Kind, c.Volley);
            EXPECT_EQ(b.Count, 0);
            EXPECT_EQ(b.Turns, 0);
        }
        // The sets must match both ways: no speed outside the range, and each one in it seen
        // within the 200 seeds. Volleys 1 and 5 range from difficulty + 2 to difficulty + 6; 6 and
        // 7 have the one speed difficulty + 3.
        EXPECT_EQ(seen, c.Speeds) << "volley " << int(c.Volley) << " difficulty " << c.Difficulty;
    }
}

TEST(EnemyShotTest, AimedShotHeadsIntoTheSquareAroundTheShipAtAboutItsSpeed) {
    ShotFixture f;
    f.g.MyX = 100;
    f.g.MyY = 400;
    // Targets lie 3..92 pixels right of and below the ship's corner (its middle moved -29..60).
    for (int k = 0; k < 100; ++k) {
        f.g.EneShot[0].Flag = 0;
        EnemyShot(f.g, f.g, 3, 6);
        const EneShotRec& b = f.g.EneShot[0];
        EXPECT_NEAR(std::hypot(b.DX, b.DY), 5, 0.05);
        // The crossings below divide by DY, so a shot that does not go down must stop the test
        // here.
        ASSERT_GT(b.DY, 0);
        // Where the flight line crosses the top and bottom edges of the target square, at heights
        // 403 and 492. A line through a target inside has its smaller crossing left of 192 and its
        // larger one right of 103; the checks allow one pixel more.
        double xTop = b.X + b.DX * ((f.g.MyY + 3 - b.Y) / b.DY);
        double xBottom = b.X + b.DX * ((f.g.MyY + 92 - b.Y) / b.DY);
        EXPECT_LE(std::min(xTop, xBottom), f.g.MyX + 92 + 1);
        EXPECT_GE(std::max(xTop, xBottom), f.g.MyX + 3 - 1);
    }
}

TEST(EnemyShotTest, WildPositionsAndSlotsNeverCrash) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (float x : {nan, inf, -inf, 3e38f}) {
        // Runs past the highest volley tested above, 11, to include numbers without a table entry
        // here. Getting through the loop is the whole check.
        for (uint8_t volley = 0; volley < 20; ++volley) {
            ShotFixture f;
            f.g.Enemy[3].X = x;
            f.g.Enemy[3].Y = x;
            f.g.EnemyType[5].Width = -32768;
            f.g.EnemyType[5].Height = 32767;
            f.g.EneShotMax = 32767;
            EnemyShot(f.g, f.g, 3, volley);
        }
    }
    ShotFixture f;
    // An enemy slot of -1 or 41, or a kind of 200, must leave the bullet table without a single
    // live bullet.
    EnemyShot(f.g, f.g, -1, 1);
    EnemyShot(f.g, f.g, 41, 1);
    f.g.Enemy[3].Kind = 200;
    EnemyShot(f.g, f.g, 3, 1);
    EXPECT_TRUE(f.Live().empty());
}

}  // namespace
