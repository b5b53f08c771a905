/*
 * Checks MoveEnemy, which carries out one step of an enemy's movement pattern per call: it moves
 * the enemy, draws it, fires, and picks the next step. A step's last field selects what happens: 0
 * just moves, small numbers fire that volley, 253 jumps, 254 repeats and 255 ends the slot. The
 * fixture holds one enemy on pattern 0, whose steps each test writes before calling MoveEnemy; the
 * outcome is read from the enemy's slot, the bullet table and the canvas. The last test holds
 * NextEnemyPlace, which foretells the next position, against what MoveEnemy then does.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "core/Vocabulary.h"
#include "enemies/Enemies.h"
#include "support/Fakes.h"

namespace {

constexpr Color kBackground = 0x123456;
// The low four bits are zero, so a sheet can add its frame number: a pixel 0x0000F2 on the canvas
// proves frame 2 was drawn.
constexpr Color kEnemyColour = 0x0000F0;
constexpr Color kBossColour = 0x00F000;

// A 16 x 16 type at sheet cell (0, 0) following pattern 0; one enemy of it alive in slot 0 at
// (100, 100). Its sprite cell is solid colour on black, its mask black on white.
struct MoveFixture {
    TestGame t;
    GameState& g = t.g();

    explicit MoveFixture(uint8_t kind = 0) {
        g.EnemyPic = Sheet(kEnemyColour);
        g.BossPic = Sheet(kBossColour);
        g.Crt.SetBackColor(kBackground);
        // Every type gets the same size, cell and pattern, so a test can switch the kind and
        // change only what depends on the kind itself.
        for (auto& type : g.EnemyType) type = {0, 0, 16, 16, 0, 0, 0};
        g.Enemy[0] = {};
        g.Enemy[0].Mode = EnemyMode::Alive;
        g.Enemy[0].Kind = kind;
        g.Enemy[0].X = 100;
        g.Enemy[0].Y = 100;
        g.EnemyMax = 30;
        g.EneShotMax = 40;
    }

    // Four 16 x 16 frames side by side, with their masks in the 16 rows below. Black in the mask
    // lets the sprite cover the canvas, so an all-black mask makes the whole cell visible.
    static Surface Sheet(Color sprite) {
        Surface s(64, 32);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 64; ++x) SetPixelV(s, x, y, sprite + static_cast<Color>(x / 16));
        for (int y = 16; y < 32; ++y)
            for (int x = 0; x < 64; ++x) SetPixelV(s, x, y, kBlack);
        return s;
    }

    // Writes through to pattern 0, the one all types of the fixture follow.
    EneMoveRec& Step(int s) { return g.EneMove(0, s); }
    EnemyInstance& E() { return g.Enemy[0]; }
    int LiveBullets() const {
        int n = 0;
        // Flag is 1 for a live bullet and 0 for a free slot, so the sum is the count.
        for (const auto& b : g.EneShot) n += b.Flag;
        return n;
    }
};

// The steps that were carried out, one per frame, and how far the enemy moved in each.
struct Trace {
    std::vector<int> Steps;
    std::vector<float> Moves;
};

Trace RunFrames(MoveFixture& f, int frames) {
    Trace tr;
    for (int i = 0; i < frames; ++i) {
        // Step and X are read before the call, since MoveEnemy leaves Step on the one to come. For
        // a jump or repeat the entry is therefore that step's own number, while the move beside it
        // is the target's.
        tr.Steps.push_back(f.E().Step);
        float x = f.E().X;
        MoveEnemy(f.g, f.g, f.g);
        tr.Moves.push_back(f.E().X - x);
    }
    return tr;
}

TEST(MoveEnemyTest, EndStepAtStepZeroShowsTheEnemyOnceMovedThenFreesIt) {
    MoveFixture f;
    f.Step(0) = {3, 4, 0, 255};
    MoveEnemy(f.g, f.g, f.g);
    EXPECT_EQ(f.E().Mode, EnemyMode::Free);
    EXPECT_FLOAT_EQ(f.E().X, 103);
    EXPECT_FLOAT_EQ(f.E().Y, 104);
    EXPECT_EQ(f.g.Crt.PixelAt(103, 104), kEnemyColour);
    // The cell at the old place would cover column 102 too, so background here shows that the
    // enemy was drawn after its move.
    EXPECT_EQ(f.g.Crt.PixelAt(102, 104), kBackground);

    // Without clearing, the picture from the first call would hide whether the freed slot is drawn
    // again.
    f.g.Crt.Cls();
    MoveEnemy(f.g, f.g, f.g);
    EXPECT_FLOAT_EQ(f.E().X, 103);
    EXPECT_EQ(f.g.Crt.PixelAt(103, 104), kBackground);
}

TEST(MoveEnemyTest, JumpMovesByItsTargetButNeverCarriesOutTheTargetsFire) {
    MoveFixture f;
    for (int s = 0; s < 12; ++s) f.Step(s) = {1, 0, 0, 0};
    f.Step(2) = {7, 5, 0, 2};  // fires volley 2
    f.Step(10) = {2, 0, 0, 253};
    Trace tr = RunFrames(f, 11);
    EXPECT_EQ(f.LiveBullets(), 1);  // only from the first pass through step 2
    // Frames 0 to 9 carry out steps 0 to 9. The eleventh meets the jump at step 10, moves by step
    // 2's 7 pixels without firing, and goes on at step 3.
    EXPECT_FLOAT_EQ(tr.Moves[10], 7);
    EXPECT_EQ(f.E().Step, 3);
    Trace next = RunFrames(f, 1);
    EXPECT_EQ(next.Steps[0], 3);
    EXPECT_EQ(f.LiveBullets(), 1);
}

// Step ends one past the target, because the target's move is made in the same frame: 2.5 rounds
// to 2 and leaves 3, while 3.5 rounds to 4 and leaves 5.
TEST(MoveEnemyTest, JumpTargetIsRoundedHalvesToEven) {
    struct Case {
        float XInc;
        int Step;
    } cases[] = {{2.5f, 3}, {3.5f, 5}, {4.49f, 5}, {0.4f, 1}};
    for (const auto& c : cases) {
        MoveFixture f;
        f.Step(0) = {c.XInc, 0, 0, 253};
        MoveEnemy(f.g, f.g, f.g);
        EXPECT_EQ(f.E().Step, c.Step) << c.XInc;
        EXPECT_EQ(f.E().Mode, EnemyMode::Alive);
    }
}

// With target 4 and count 3, step 9 is reached four times. The first three arrivals move like step
// 4 and go on at 5; the fourth stands still and goes on at 10. A count of 0 or less leaves just
// that standing arrival, and 1.5 rounds to 2.
TEST(MoveEnemyTest, RepeatRunsTheStretchCountPlusOneTimesAndStandsStillOnTheLastArrival) {
    struct Case {
        float Count;
        std::vector<int> Steps;  // carried out, frame by frame
    } cases[] = {
        {3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 5, 6, 7, 8, 9, 5, 6, 7, 8, 9, 5, 6, 7, 8, 9, 10}},
        {0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {-2, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {1.5f, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 5, 6, 7, 8, 9, 5, 6, 7, 8, 9, 10}},
    };
    for (const auto& c : cases) {
        MoveFixture f;
        // Each step moves by its own number plus one, so the distance tells which step's move was
        // made.
        for (int s = 0; s < 12; ++s) f.Step(s) = {static_cast<float>(s + 1), 0, static_cast<uint8_t>(s % 4), 0};
        f.Step(9) = {4, c.Count, 0, 254};
        Trace tr = RunFrames(f, static_cast<int>(c.Steps.size()));
        EXPECT_EQ(tr.Steps, c.Steps) << c.Count;
        for (std::size_t i = 0; i < tr.Steps.size(); ++i) {
            // The last arrival is the one followed by step 10. The earlier ones move by the
            // target's distance, 4 + 1 = 5.
            bool lastArrival = tr.Steps[i] == 9 && i + 1 < tr.Steps.size() && tr.Steps[i + 1] == 10;
            float expected = tr.Steps[i] == 9 ? (lastArrival ? 0.0f : 5.0f) : static_cast<float>(tr.Steps[i] + 1);
            EXPECT_FLOAT_EQ(tr.Moves[i], expected) << "count " << c.Count << " frame " << i;
        }
        // The counter must be back at 0 when the repeat is over.
        EXPECT_EQ(f.E().LoopFlag, 0);
        EXPECT_EQ(f.E().Step, 11);
    }
}

TEST(MoveEnemyTest, RepeatInsideAnotherRepeatsStretchNeverReachesTheEnd) {
    MoveFixture f;
    for (int s = 0; s < 10; ++s) f.Step(s) = {0, 0, 0, 0};
    f.Step(3) = {2, 1, 0, 254};  // inner: back to 2 once
    f.Step(5) = {1, 2, 0, 254};  // outer: back to 1 twice
    f.Step(6) = {0, 0, 0, 255};
    // If each repeat kept its own count, the end at step 6 would come in the 18th frame; after 200
    // frames the enemy is still going round.
    RunFrames(f, 200);
    EXPECT_EQ(f.E().Mode, EnemyMode::Alive);
}

// A firing step moves and fires but does not apply its own frame number: both ask for frame 1, yet
// the enemy keeps 2 until the plain step 2 sets frame 3.
TEST(MoveEnemyTest, FireStepFiresEveryTimeAndKeepsTheFrameOfThePreviousOccupant) {
    MoveFixture f;
    f.E().Anime = 2;
    f.Step(0) = {0, 0, 1, 2};
    f.Step(1) = {0, 0, 1, 2};
    f.Step(2) = {0, 0, 3, 0};
    MoveEnemy(f.g, f.g, f.g);
    EXPECT_EQ(f.LiveBullets(), 1);
    EXPECT_EQ(f.E().Anime, 2);
    EXPECT_EQ(f.g.Crt.PixelAt(100, 100), kEnemyColour + 2);
    MoveEnemy(f.g, f.g, f.g);
    EXPECT_EQ(f.LiveBullets(), 2);  // no cooldown
    MoveEnemy(f.g, f.g, f.g);
    EXPECT_EQ(f.E().Anime, 3);
    EXPECT_EQ(f.g.Crt.PixelAt(100, 100), kEnemyColour + 3);
}

// The kinds sit on both sides of each border: up to 36 the enemy sheet, 37 to 40 the boss sheet,
// 41 to 49 no picture. The second step shows that the undrawn ones still fire.
TEST(MoveEnemyTest, KindsChooseTheirSheetAndKinds41To49AreInvisibleButMove) {
    struct Case {
        uint8_t Kind;
        Color Drawn;
    } cases[] = {{0, kEnemyColour}, {36, kEnemyColour}, {37, kBossColour},
                 {40, kBossColour}, {41, kBackground},  {49, kBackground}};
    for (const auto& c : cases) {
        MoveFixture f(c.Kind);
        f.Step(0) = {2, 3, 0, 0};
        f.Step(1) = {0, 0, 0, 1};
        MoveEnemy(f.g, f.g, f.g);
        EXPECT_FLOAT_EQ(f.E().X, 102) << int(c.Kind);
        EXPECT_FLOAT_EQ(f.E().Y, 103);
        EXPECT_EQ(f.g.Crt.PixelAt(102, 103), c.Drawn) << int(c.Kind);
        // The opposite corner of the 16 x 16 cell, 102 + 15 and 103 + 15.
        EXPECT_EQ(f.g.Crt.PixelAt(117, 118), c.Drawn) << int(c.Kind);
        MoveEnemy(f.g, f.g, f.g);
        EXPECT_EQ(f.LiveBullets(), 1) << "kind " << int(c.Kind) << " fires";
    }
}

TEST(MoveEnemyTest, DrawsTheMaskBelowTheFrameThenTheFrameAtTheFloorOfThePosition) {
    MoveFixture f;
    // 8 x 4 frames starting at (8, 2): frame 1 is at x 16; its mask at y 6 is black on the left half
    // only, and the sprite is coloured on the left half only.
    f.g.EnemyType[0] = {8, 2, 8, 4, 0, 0, 0};
    // Everything outside the painted parts stays white, so the mask's right half keeps the canvas.
    Surface sheet(40, 12);
    sheet.SetBackColor(kWhite);
    for (int y = 2; y < 6; ++y)
        for (int x = 0; x < 40; ++x) SetPixelV(sheet, x, y, x >= 16 && x < 20 ? 0x0000AA : kBlack);
    for (int y = 6; y < 10; ++y)
        for (int x = 16; x < 20; ++x) SetPixelV(sheet, x, y, kBlack);
    f.g.EnemyPic = sheet;
    // Floor puts the frame at column -1, so its four coloured columns land on -1 to 2. Rounding
    // toward zero would start at 0 and colour column 3 as well.
    f.E().X = -0.5f;
    f.E().Y = 50.25f;
    f.Step(0) = {0, 0, 1, 0};
    MoveEnemy(f.g, f.g, f.g);
    // Column -1 is off the canvas; columns 0..2 show the sprite, 3..6 keep the canvas.
    EXPECT_EQ(f.g.Crt.PixelAt(0, 50), 0x0000AAu);
    EXPECT_EQ(f.g.Crt.PixelAt(2, 53), 0x0000AAu);
    EXPECT_EQ(f.g.Crt.PixelAt(3, 50), kBackground);
    EXPECT_EQ(f.g.Crt.PixelAt(6, 53), kBackground);
    EXPECT_EQ(f.g.Crt.PixelAt(0, 54), kBackground);
}

// A worn boss sheet holds rows of wear below the boss's cells: the boss is drawn from them as its
// hit points fall from those it came in with, and whole wherever that is not known or the sheet is
// the plain one.
TEST(MoveEnemyTest, ABossOnAWornSheetIsDrawnWornAsItsHitPointsFall) {
    // One colour per row of wear, so a canvas pixel names the row it came from. With three rows
    // and 30 full hit points the borders are 20 and 10: 25 is drawn from row 0, 15 from row 1 and
    // 5 from row 2. Even 0.01 must stay on the last row instead of running past it.
    constexpr Color kRow[] = {0x00A000, 0x00B000, 0x00C000};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* Name;
        bool Worn;
        int Rows;  // rows of cells on the sheet, each a 16 x 16 sprite over its mask
        uint8_t Kind;
        float Full, Hp;
        Color Drawn;
    } cases[] = {
        {"whole", true, 3, 37, 30, 30, kRow[0]},
        {"above two thirds", true, 3, 37, 30, 25, kRow[0]},
        {"below two thirds", true, 3, 37, 30, 15, kRow[1]},
        {"below a third", true, 3, 40, 30, 5, kRow[2]},
        {"a sliver left", true, 3, 38, 30, 0.01f, kRow[2]},
        {"the plain sheet", false, 3, 37, 30, 5, kRow[0]},
        {"entrance not seen", true, 3, 37, 0, 5, kRow[0]},
        {"more than it came with", true, 3, 37, 30, 90, kRow[0]},
        {"not a number", true, 3, 37, 30, nan, kRow[0]},
        {"one row of wear", true, 2, 37, 30, 5, kRow[1]},
        {"no room for wear", true, 1, 37, 30, 5, kRow[0]},
        {"an ordinary enemy", true, 3, 12, 30, 5, kEnemyColour},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        MoveFixture f(c.Kind);
        // Only frame 0 fits the width. The height grows with the rows, which is how a case can
        // offer less wear than the hit points call for.
        Surface sheet(16, 32 * c.Rows);
        for (int row = 0; row < c.Rows; ++row)
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) {
                    SetPixelV(sheet, x, 32 * row + y, kRow[row]);
                    SetPixelV(sheet, x, 32 * row + 16 + y, kBlack);
                }
        f.g.BossPic = sheet;
        f.g.BossPicWorn = c.Worn;
        // The full hit points are kept per enemy slot, not per kind; 0 stands for a boss whose
        // entrance was not seen and has it drawn whole.
        f.g.BossFullHp[0] = c.Full;
        f.E().Hp = c.Hp;
        f.Step(0) = {0, 0, 0, 0};
        MoveEnemy(f.g, f.g, f.g);
        // Both corners are checked so that the whole cell must come from a single row.
        EXPECT_EQ(f.g.Crt.PixelAt(100, 100), c.Drawn);
        EXPECT_EQ(f.g.Crt.PixelAt(115, 115), c.Drawn);
    }
}

TEST(MoveEnemyTest, SlotsBeyondEnemyMaxAndNotAliveAreLeftAlone) {
    MoveFixture f;
    f.Step(0) = {1, 0, 0, 0};
    // Both copies share the first enemy's place and pattern, so either would reach 101 if it were
    // moved. Slot 1 is within the limit but exploding; slot 31 is alive but past EnemyMax.
    f.g.Enemy[1] = f.E();
    f.g.Enemy[1].Mode = EnemyMode::Exploding;
    f.g.Enemy[31] = f.E();
    f.g.EnemyMax = 30;
    MoveEnemy(f.g, f.g, f.g);
    EXPECT_FLOAT_EQ(f.E().X, 101);
    EXPECT_FLOAT_EQ(f.g.Enemy[1].X, 100);
    EXPECT_FLOAT_EQ(f.g.Enemy[31].X, 100);
}

// Data that leads outside the tables ends the slot without drawing; wild numbers move the enemy
// but draw nothing outside the canvas and never crash.
TEST(MoveEnemyTest, HostileDataEndsTheSlotOrDrawsNothing) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* What;
        uint8_t Kind;
        uint8_t MoveNo;
        int16_t Step;
        EneMoveRec Rec;
        int16_t EnemyMax;
        // A kind, pattern, step or target outside its table ends the slot. Wild distances do not,
        // and neither does a repeat whose count is not a number, even though its target is not one
        // either.
        bool Ends;
    } cases[] = {
        {"kind 50", 50, 0, 0, {1, 1, 0, 0}, 30, true},
        {"kind 255", 255, 0, 0, {1, 1, 0, 0}, 30, true},
        {"pattern 50", 0, 50, 0, {1, 1, 0, 0}, 30, true},
        {"step 256", 0, 0, 256, {1, 1, 0, 0}, 30, true},
        {"step -1", 0, 0, -1, {1, 1, 0, 0}, 30, true},
        {"jump to 256", 0, 0, 0, {256, 0, 0, 253}, 30, true},
        {"jump to -1", 0, 0, 0, {-1, 0, 0, 253}, 30, true},
        {"jump to NaN", 0, 0, 0, {nan, 0, 0, 253}, 30, true},
        {"repeat to 300", 0, 0, 0, {300, 2, 0, 254}, 30, true},
        {"repeat to -inf", 0, 0, 0, {-inf, 2, 0, 254}, 30, true},
        {"repeat count NaN", 0, 0, 0, {nan, nan, 0, 254}, 30, false},
        {"infinite move", 0, 0, 0, {inf, -inf, 0, 0}, 30, false},
        {"NaN move", 0, 0, 0, {nan, nan, 0, 0}, 30, false},
        {"huge move", 0, 0, 0, {3e38f, -3e38f, 0, 0}, 30, false},
        {"huge frame", 0, 0, 0, {1e9f, 0, 255, 0}, 30, false},
        {"EnemyMax past the table", 0, 0, 0, {1e9f, 0, 0, 0}, 32767, false},
    };
    for (const auto& c : cases) {
        MoveFixture f(c.Kind < kEnemyTypes ? c.Kind : 0);
        f.E().Kind = c.Kind;
        f.g.EnemyType[0].MoveNo = c.MoveNo;
        // Makes the source column of a high frame enormous: frame 255 would start at 255 * 32767 =
        // 8355585, far beyond the 64-column sheet.
        f.g.EnemyType[0].Width = 32767;
        f.E().Step = c.Step;
        f.g.EnemyMax = c.EnemyMax;
        // A step outside the pattern has no record, so the test must not write one for it.
        if (c.Step >= 0 && c.Step < kPatternSteps) f.Step(c.Step) = c.Rec;
        for (int frame = 0; frame < 3; ++frame) {
            f.g.Crt.Cls();
            MoveEnemy(f.g, f.g, f.g);
            EXPECT_EQ(f.g.Crt.PixelAt(100, 100), kBackground) << c.What;
        }
        EXPECT_EQ(f.E().Mode, c.Ends ? EnemyMode::Free : EnemyMode::Alive) << c.What;
    }
}

// Step 255 is the last of a pattern and is carried out like any other, moving to 101 and drawing.
// The slot is freed only in the next call, when the step to come lies outside the table.
TEST(MoveEnemyTest, StepPastTheLastEndsTheSlotTheFrameAfter) {
    MoveFixture f;
    f.E().Step = 255;
    f.Step(255) = {1, 0, 0, 0};
    MoveEnemy(f.g, f.g, f.g);
    EXPECT_EQ(f.E().Mode, EnemyMode::Alive);
    EXPECT_EQ(f.g.Crt.PixelAt(101, 100), kEnemyColour);
    f.g.Crt.Cls();
    MoveEnemy(f.g, f.g, f.g);
    EXPECT_EQ(f.E().Mode, EnemyMode::Free);
    EXPECT_EQ(f.g.Crt.PixelAt(101, 100), kBackground);
}

// Whatever the step to come, the place foretold for the next pass is where MoveEnemy takes the
// enemy, for several frames running (a repeat counts down, and its last arrival stands still).
TEST(NextEnemyPlaceTest, ForetellsWhereMoveEnemyTakesTheEnemy) {
    struct Case {
        const char* name;
        void (*set)(MoveFixture&);
    } cases[] = {
        {"plain steps",
         [](MoveFixture& f) {
             f.Step(0) = {1.5f, -2.0f, 1, 0}, f.Step(1) = {-0.25f, 3.0f, 0, 0};
         }},
        {"a fire step",
         [](MoveFixture& f) {
             f.Step(0) = {2, 1, 0, 1};
         }},
        {"a jump",
         [](MoveFixture& f) {
             f.Step(0) = {3, 0, 0, MoveFlag::Jump}, f.Step(3) = {4, 5, 0, 0};
         }},
        {"a repeat that counts and stands still",
         [](MoveFixture& f) {
             // Step 0 moves to 101, two repeats of it reach 102 and 103, and the last arrival
             // stays at 103. That takes four of the eight frames, so the steps after the repeat
             // are covered too.
             f.Step(0) = {1, 1, 0, 0}, f.Step(1) = {0, 2, 0, MoveFlag::Repeat};
         }},
        {"a repeat of none",
         [](MoveFixture& f) {
             f.Step(0) = {0, 0, 0, MoveFlag::Repeat};
         }},
        {"an end",
         [](MoveFixture& f) {
             // The end step's move still counts, so (107, 107) is foretold although the slot is
             // free afterwards.
             f.Step(0) = {7, 7, 0, MoveFlag::End};
         }},
        {"a jump nowhere",
         [](MoveFixture& f) {
             f.Step(0) = {999, 0, 0, MoveFlag::Jump};
         }},
    };
    for (const Case& c : cases) {
        MoveFixture f;
        // Small moves in all the other steps keep the enemy going after the steps under test. Half
        // pixels are exact in binary, so the places can be compared without a tolerance.
        for (int s = 0; s < kPatternSteps; ++s) f.Step(s) = {0.5f, 0.5f, 0, 0};
        c.set(f);
        for (int frame = 0; frame < 8; ++frame) {
            // Has to be asked before the move, from the same step and repeat counter that
            // MoveEnemy is about to use.
            const std::optional<EnemyPlace> foretold = NextEnemyPlace(f.g, f.g.Enemy[0]);
            MoveEnemy(f.g, f.g, f.g);
            const EnemyInstance& e = f.g.Enemy[0];
            // Ended without being drawn (a jump nowhere) is foretold as nothing; an end step still
            // moves the enemy once.
            if (!foretold) {
                // The only case foretold as nothing fails in its first frame, so the enemy must
                // still be at its starting place of (100, 100).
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

}  // namespace
