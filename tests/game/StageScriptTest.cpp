/*
 * Plays small appearance tables through StageScript, one call standing for one frame, and checks
 * what was spawned and where the cursor stopped. SetStage writes the records and puts AppearPos
 * and AppearWait back to zero, then Run makes the calls. Records numbered 1 to 49 spawn enemies,
 * while the larger numbers tested here wait, jump, pay a bonus, load a boss sheet or change the
 * stage. One call goes on through records that are due at once, so AppearPos shows where it had to
 * stop. SetStage does not touch the enemies, and tests that loop over cases free the slots
 * themselves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/Game.h"
#include "game/PlayTestSupport.h"
#include "support/Fakes.h"

namespace {

// Stand for damaged coordinates and repeat counts, which a table of raw floats can contain.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

struct StageScriptTest : ::testing::Test {
    TestGame t;
    // Refers into t, so t must stay declared before it: members are initialised in order of
    // declaration.
    GameState& g = t.g();
    // The common start is stage 1 of a normal game; tests about other stages or modes change it
    // afterwards.
    void SetUp() override {
        g.StageNo = 1;
        g.StartMode = StartKind::Normal;
    }
    void Run(int calls) {
        for (int i = 0; i < calls; ++i) StageScript(g);
    }
    // Lists living enemies by slot, not by time. That equals the order of spawning only while
    // slots are filled from the lowest free one and nobody dies in between.
    std::vector<int> KindsInSlots() {
        std::vector<int> kinds;
        for (const auto& e : g.Enemy)
            if (e.Mode == EnemyMode::Alive) kinds.push_back(e.Kind);
        return kinds;
    }
};

TEST_F(StageScriptTest, FormationAfterAWaitSpawnsInOneFrame) {
    // The first record is due on the 20th call. Kinds 2, 3 and 4 have a wait of 0 and follow in
    // the same call, until the 5 at index 4 asks for five more.
    SetStage(g, {Rec(1, 20, 10, 5, 3), Rec(2, 0, 20), Rec(3, 0, 30), Rec(4, 0, 40), Rec(5, 5)});
    Run(19);
    EXPECT_EQ(LiveEnemies(g), 0);
    EXPECT_EQ(g.AppearWait, 19);
    Run(1);
    EXPECT_EQ(KindsInSlots(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(g.AppearPos, 4);
    // The wait starts again from zero for the record the cursor now stands on; its own count
    // begins with the next call.
    EXPECT_EQ(g.AppearWait, 0);
    EXPECT_FLOAT_EQ(g.Enemy[3].X, 40);
}

TEST_F(StageScriptTest, SpawnFillsTheSlotAndLeavesAnimeAlone) {
    // A used slot with leftovers in its fields, so whatever the spawn does not write remains
    // visible.
    g.Enemy[0] = {1, 2, 9, 3, 7, EnemyMode::Free, 5, 6, 1, 4};
    SetStage(g, {Rec(12, 1, -3.25f, 17.5f, 9)});
    Run(1);
    const EnemyInstance& e = g.Enemy[0];
    EXPECT_EQ(e.Mode, EnemyMode::Alive);
    EXPECT_EQ(e.Kind, 12);
    EXPECT_FLOAT_EQ(e.X, -3.25f);
    EXPECT_FLOAT_EQ(e.Y, 17.5f);
    EXPECT_FLOAT_EQ(e.Hp, 9);
    // The old animation count stays, while the movement and explosion counters below start from
    // zero.
    EXPECT_EQ(e.Anime, 7);
    EXPECT_EQ(e.BomFrame, 0);
    EXPECT_EQ(e.Step, 0);
    EXPECT_EQ(e.LoopFlag, 0);
    EXPECT_EQ(e.LoopCount, 0);
}

TEST_F(StageScriptTest, DueSpawnIsSkippedWhenEverySlotIsBusy) {
    // Living and exploding enemies alternate in slots 0 to 30: both kinds count as busy.
    for (int i = 0; i <= 30; ++i)
        g.Enemy[static_cast<std::size_t>(i)].Mode = i % 2 ? EnemyMode::Alive : EnemyMode::Exploding;
    SetStage(g, {Rec(1, 1), Rec(2, 1)});
    Run(1);
    EXPECT_EQ(g.AppearPos, 1);                     // used up all the same
    EXPECT_EQ(g.Enemy[31].Mode, EnemyMode::Free);  // slots past EnemyMax are never taken
    // The new enemy here is kind 2, not kind 1: a spawn that found no room is lost and is not
    // tried again.
    g.Enemy[4].Mode = EnemyMode::Free;
    Run(1);
    EXPECT_EQ(g.Enemy[4].Mode, EnemyMode::Alive);
    EXPECT_EQ(g.Enemy[4].Kind, 2);
}

TEST_F(StageScriptTest, RecordsThatAreNotEnemyTypesSpawnNothingButAreUsedUp) {
    // Negative numbers, the first one past the enemy types, and numbers lying between or beyond
    // the commands. Kind 49 behind them has to appear in the same call, which shows that such a
    // record costs no frame and does not stop the script.
    for (int16_t no : {int16_t{-5}, int16_t{50}, int16_t{238}, int16_t{239}, int16_t{246}, int16_t{252}, int16_t{254},
                       int16_t{300}, int16_t{-32768}}) {
        SetStage(g, {Rec(no, 0), Rec(49, 0)});
        for (auto& e : g.Enemy) e.Mode = EnemyMode::Free;
        Run(1);
        EXPECT_EQ(KindsInSlots(), std::vector<int>{49}) << no;
    }
}

// An X of exactly 700 is a request for a random whole column from 0 to 287. The draw is repeated
// 200 times to give a value outside that range a chance to show.
TEST_F(StageScriptTest, XOf700ExactlyIsARandomColumn) {
    for (int n = 0; n < 200; ++n) {
        SetStage(g, {Rec(1, 0, 700.0f)});
        g.Enemy[0].Mode = EnemyMode::Free;
        Run(1);
        const float x = g.Enemy[0].X;
        EXPECT_GE(x, 0);
        EXPECT_LE(x, 287);
        EXPECT_EQ(x, std::floor(x));
    }
    // 699.99994 is the float just below 700, so the comparison must be exact and not within a
    // tolerance. These values are used as positions unchanged.
    for (float x : {700.5f, 699.99994f, -700.0f}) {
        SetStage(g, {Rec(1, 0, x)});
        g.Enemy[0].Mode = EnemyMode::Free;
        Run(1);
        EXPECT_EQ(g.Enemy[0].X, x);
    }
}

TEST_F(StageScriptTest, BossesGetTheirStrengthAndSheets) {
    WriteSolidBmp(t.Dir, "200", 21, 30, 0x0000FF);
    WriteSolidBmp(t.Dir, "201", 16, 32, 0x00FF00);
    WriteSolidBmp(t.Dir, "202", 60, 40, 0xFF0000);
    // With a Power of 10, kinds 37 and 38 get twice the strength and 39 three times, giving 20, 20
    // and 30. Their sheets are 200, 201 and 202 in that order. Kinds 36 and 40 keep the plain 10
    // and load no sheet.
    struct Case {
        int16_t kind;
        float hp;
        int sheetWidth;
    } cases[] = {{37, 20, 21}, {38, 20, 16}, {39, 30, 60}, {36, 10, 16}, {40, 10, 16}};
    for (const auto& c : cases) {
        // Goes back to a blank 16 x 16 picture, or the sheet of the case before would still be
        // there.
        g.BossPic.SetSize(16, 16);
        g.BossPic.SetPicture(EmptyImage());
        g.Enemy[0].Mode = EnemyMode::Free;
        SetStage(g, {Rec(c.kind, 0, 0, 0, 10)});
        Run(1);
        EXPECT_FLOAT_EQ(g.Enemy[0].Hp, c.hp) << c.kind;
        EXPECT_EQ(g.BossPic.Width(), c.sheetWidth) << c.kind;
    }
}

TEST_F(StageScriptTest, LastBossClearsTheOldSheetsServicesEventsOnceAndWarpsTheStars) {
    WriteSolidBmp(t.Dir, "101", 320, 480, 0x123456);
    WriteSolidBmp(t.Dir, "202", 60, 40, 0xFF0000);
    g.Backdrop.SetPicture(g.Resources.Load("101"));
    // Sizes far from the 32 x 32 that the release of the old sheets leaves behind.
    g.EnemyPic.SetSize(672, 512);
    g.BomPic128.SetSize(768, 128);
    // Both start with values the checks reject, so the test also fails if the hook is not run.
    bool warpAtService = true;
    int sheetAtService = -1;
    // Takes a snapshot in the middle of the call. At that moment the new sheet must not be loaded
    // and the warp not yet be on, so servicing the event queue comes before both.
    t.Events.OnService = [&](int) {
        warpAtService = g.StarWarp;
        sheetAtService = g.BossPic.Width();
    };
    SetStage(g, {Rec(39, 0, 100, -200, 40)});
    Run(1);
    EXPECT_EQ(t.Events.Count, 1);
    EXPECT_FALSE(warpAtService);
    EXPECT_EQ(sheetAtService, 16);
    EXPECT_TRUE(g.StarWarp);
    EXPECT_EQ(g.BossPic.Width(), 60);
    EXPECT_FALSE(g.Backdrop.HasPicture());
    EXPECT_EQ(g.Backdrop.PixelAt(10, 10), kBlack);
    EXPECT_EQ(g.EnemyPic.Width(), 32);
    EXPECT_EQ(g.EnemyPic.Height(), 32);
    EXPECT_FALSE(g.EnemyPic.HasPicture());
    EXPECT_EQ(g.BomPic128.Width(), 32);
    EXPECT_FALSE(g.BomPic128.HasPicture());
    // Three times the record's Power of 40.
    EXPECT_FLOAT_EQ(g.Enemy[0].Hp, 120);
}

TEST_F(StageScriptTest, RepeatJumpsBackYTimesAndReloadsYFromPower) {
    // 1 spawns, the 256 sends it back twice, 2 spawns, restart: now three times back.
    SetStage(g, {Rec(1, 1), Rec(256, 0, 0, 2, 3), Rec(2, 1), Rec(255, 0)});
    // Each spawn waits one call: three times kind 1, one kind 2, then four times kind 1 and one
    // kind 2 make 9. Y has just been reloaded by then, hence the 3.
    Run(9);
    EXPECT_EQ(KindsInSlots(), (std::vector<int>{1, 1, 1, 2, 1, 1, 1, 1, 2}));
    EXPECT_FLOAT_EQ(g.StageData[1].Y, 3);
}

TEST_F(StageScriptTest, RepeatTargetIsRoundedHalfToEven) {
    // 2.5 goes to the even neighbour 2. Rounding it up would give 3, the index of the repeat
    // record itself.
    SetStage(g, {Rec(1, 1), Rec(2, 1), Rec(3, 1), Rec(256, 0, 2.5f, 1, 0), Rec(4, 1)});
    Run(3);  // 1, 2, 3, then back to record 2, which waits
    EXPECT_EQ(g.AppearPos, 2);
}

TEST_F(StageScriptTest, BossWaitsHoldUntilTheBossDiesAndTakeItsDeathOnce) {
    // Both numbers behave the same here: they hold the script until BossDefeated is set.
    for (int16_t wait : {int16_t{249}, int16_t{251}}) {
        SetStage(g, {Rec(wait, 0), Rec(1, 0), Rec(wait, 0), Rec(2, 0)});
        for (auto& e : g.Enemy) e.Mode = EnemyMode::Free;
        g.BossDefeated = false;
        Run(5);
        EXPECT_EQ(g.AppearPos, 0) << wait;
        // Frames spent holding are not counted, so no wait is saved up for the record that
        // follows.
        EXPECT_EQ(g.AppearWait, 0) << wait;
        g.BossDefeated = true;
        Run(1);
        // The script clears the flag when it uses it. Otherwise the second wait would pass on the
        // death of the same boss.
        EXPECT_FALSE(g.BossDefeated) << wait;
        EXPECT_EQ(g.AppearPos, 1) << wait;
        EXPECT_EQ(LiveEnemies(g), 0) << wait;  // the call ends with the wait
        // The first of these calls spawns kind 1 and reaches the second wait; the others must not
        // get past it.
        Run(3);
        EXPECT_EQ(KindsInSlots(), std::vector<int>{1}) << wait;  // the second wait holds again
        EXPECT_EQ(g.AppearPos, 2) << wait;
    }
}

TEST_F(StageScriptTest, ClearBonusIsFiveHundredPerPowerRoundedHalfToEven) {
    // 7.5 * 500 is 3750. The halves show the rounding: 0.125 gives 62.5 and becomes 62, 0.375
    // gives 187.5 and becomes 188.
    struct Case {
        float power;
        int32_t bonus;
    } cases[] = {{7.5f, 3750}, {10.0f, 5000}, {0.125f, 62}, {0.375f, 188}, {0.0f, 0}};
    for (const auto& c : cases) {
        SetStage(g, {Rec(247, 0), Rec(1, 0)});
        for (auto& e : g.Enemy) e.Mode = EnemyMode::Free;
        g.Score = 1000;
        g.HiScore = 2000;
        g.MyPower = c.power;
        g.MessageFlag = false;
        g.GameOver = 0;
        Run(1);
        EXPECT_EQ(g.Score, 1000 + c.bonus) << c.power;
        // The high score follows only when it is passed: 4750 replaces 2000, but 1062 does not.
        EXPECT_EQ(g.HiScore, std::max(2000, 1000 + c.bonus)) << c.power;
        EXPECT_TRUE(g.MessageFlag);
        EXPECT_EQ(g.AppearPos, 1);
        EXPECT_EQ(LiveEnemies(g), 0);  // the call ends with the bonus
    }
}

TEST_F(StageScriptTest, AfterGameOverTheBonusIsWithheldAndTheNextStageWaitsForever) {
    g.GameOver = 1;
    g.Score = 10;
    g.MyPower = 5;
    // With a Power of 5 the bonus would be 2500. The 247 record still shows its message and lets
    // the cursor move on; it is the 248 that holds.
    SetStage(g, {Rec(247, 0), Rec(248, 0), Rec(1, 0)});
    Run(1);
    EXPECT_EQ(g.Score, 10);
    EXPECT_TRUE(g.MessageFlag);
    Run(50);
    EXPECT_EQ(g.AppearPos, 1);
    EXPECT_EQ(g.AppearWait, 0);
    EXPECT_EQ(g.StageNo, 1);
    EXPECT_FALSE(g.ReturnToTitle);
    // No refresh means that the stage change was not even begun.
    EXPECT_EQ(t.Shell.Refreshes, 0);
}

TEST_F(StageScriptTest, StageChangeResetsTheShipAndShowsABlackScreen) {
    // Modes 2, 3 and 4 play a single stage and go back to the title. In mode 0 leaving stage 3
    // asks for the ending, and leaving stage 1 or 2 simply leads to the next one.
    struct Case {
        uint8_t startMode;
        int16_t stageNo;
        bool toTitle;
        bool ending;
    } cases[] = {{2, 2, true, false}, {3, 3, true, false},  {4, 0, true, false},
                 {0, 3, false, true}, {0, 1, false, false}, {0, 2, false, false}};
    for (const auto& c : cases) {
        // A separate game per case, since the change alters the ship, the screen and the request
        // flags that the next case checks.
        TestGame local;
        GameState& h = local.g();
        WriteStageFile(local.Dir, "STAGE2.DAT", {Rec(240, 5)});
        WriteStageFile(local.Dir, "STAGE3.DAT", {Rec(240, 5)});
        h.StartMode = static_cast<StartKind>(c.startMode);
        h.StageNo = c.stageNo;
        h.MyX = 3;
        h.MyY = 7;
        h.MyPower = 1.5f;
        h.MessageFlag = true;
        h.MessageTime = 99;
        h.MyPowerPic.SetBackColor(kRed);
        h.Crt.SetBackColor(kBlack);
        // A white dot on the canvas that must be painted over before the one refresh.
        SetPixelV(h.Crt, 100, 100, kWhite);
        h.Enemy[3].Mode = EnemyMode::Alive;
        SetStage(h, {Rec(248, 0)});
        h.StageData[0].Counter = 5;  // record 0 then waits after the change
        StageScript(h);
        // The number goes up also when the game is on its way to the title or the ending.
        EXPECT_EQ(h.StageNo, c.stageNo + 1);
        EXPECT_EQ(h.ReturnToTitle, c.toTitle) << int(c.startMode) << " " << c.stageNo;
        EXPECT_EQ(h.EndingRequest, c.ending) << int(c.startMode) << " " << c.stageNo;
        EXPECT_EQ(h.MyX, 130);
        EXPECT_EQ(h.MyY, 426);
        EXPECT_FLOAT_EQ(h.MyPower, 10);
        EXPECT_EQ(h.MyPowerPic.BackColor(), kBlue);
        EXPECT_FALSE(h.MessageFlag);
        EXPECT_EQ(h.MessageTime, 0);
        EXPECT_EQ(h.AppearPos, 0);
        EXPECT_EQ(h.Crt.PixelAt(100, 100), kBlack);
        EXPECT_EQ(local.Shell.Refreshes, 1);
        EXPECT_EQ(h.Enemy[3].Mode, EnemyMode::Alive);  // enemies on the canvas stay
    }
}

TEST_F(StageScriptTest, ReachingStageTwoDropsTheBackground) {
    WriteSolidBmp(t.Dir, "101", 320, 480, 0x123456);
    // The first records differ, 241 and 242, so they tell which file was loaded. Their wait of 5
    // keeps the cursor at 0 for the checks.
    WriteStageFile(t.Dir, "STAGE2.DAT", {Rec(241, 5)});
    WriteStageFile(t.Dir, "STAGE3.DAT", {Rec(242, 5)});
    g.Backdrop.SetPicture(g.Resources.Load("101"));
    SetStage(g, {Rec(248, 0)});
    Run(1);
    EXPECT_EQ(g.StageNo, 2);
    EXPECT_EQ(g.StageData[0].No, 241);
    EXPECT_EQ(g.AppearPos, 0);  // the new stage's first record waits
    EXPECT_FALSE(g.Backdrop.HasPicture());
    g.StageNo = 2;
    // Overwrites the table just loaded, so that the next call changes the stage again.
    SetStage(g, {Rec(248, 0)});
    Run(1);
    EXPECT_EQ(g.StageNo, 3);
    EXPECT_EQ(g.StageData[0].No, 242);
    // Stage 3 has the background again, so the change must load the picture anew after stage 2
    // dropped it.
    EXPECT_TRUE(g.Backdrop.HasPicture());
    EXPECT_EQ(g.Backdrop.PixelAt(0, 0), 0x123456u);
}

TEST_F(StageScriptTest, BossEntranceLoadsTheStagesBossSheet) {
    WriteSolidBmp(t.Dir, "200", 21, 30, 0x0000FF);
    WriteSolidBmp(t.Dir, "201", 16, 32, 0x00FF00);
    // Stages 1 and 3 take sheet 200 and stage 2 takes sheet 201. Stage 0 loads none, so the 5 x 5
    // picture set below remains.
    struct Case {
        int16_t stageNo;
        int width;
    } cases[] = {{1, 21}, {2, 16}, {3, 21}, {0, 5}};
    for (const auto& c : cases) {
        g.StageNo = c.stageNo;
        g.BossPic.SetSize(5, 5);
        g.BossPic.SetPicture(EmptyImage());
        SetStage(g, {Rec(250, 0), Rec(1, 0)});
        for (auto& e : g.Enemy) e.Mode = EnemyMode::Free;
        // A leftover wait that the entrance has to clear, or the next record would come too early.
        g.AppearWait = 7;
        Run(1);
        EXPECT_EQ(g.BossPic.Width(), c.width) << c.stageNo;
        EXPECT_EQ(g.AppearPos, 1);
        EXPECT_EQ(g.AppearWait, 0);
        // The record behind it has a wait of 0 and yet does not spawn: the entrance ends the call.
        EXPECT_EQ(LiveEnemies(g), 0);
    }
}

TEST_F(StageScriptTest, CursorNeverLeavesTheTable) {
    // Every record a wait of zero: one call walks to the end, later calls do nothing.
    for (auto& r : g.StageData) r = Rec(241, 0);
    g.AppearPos = 0;
    Run(3);
    // One past the last record is the resting place at the end. The cursor must be compared with
    // the table's size before a record is read.
    EXPECT_EQ(g.AppearPos, kStageRecords);
    // A spawn in the last record.
    SetStage(g, {});
    g.StageData[512] = Rec(1, 0);
    // Index 512 is the last record. It must spawn exactly once, although two more calls follow.
    g.AppearPos = 512;
    Run(3);
    EXPECT_EQ(KindsInSlots(), std::vector<int>{1});
}

TEST_F(StageScriptTest, RepeatOutsideTheTableHoldsTheScript) {
    // -0.6 rounds to -1 and 512.5 + 0.5 is 513, both just outside. NaN, the infinities and 1e30
    // fit no integer, and converting them is undefined in C++, so the range has to be tested on
    // the float.
    for (float x : {513.0f, -1.0f, -0.6f, 512.5f + 0.5f, kNaN, kInf, -kInf, 1e30f}) {
        SetStage(g, {Rec(256, 0, x, 4, 2), Rec(1, 0)});
        for (auto& e : g.Enemy) e.Mode = EnemyMode::Free;
        Run(10);
        EXPECT_EQ(g.AppearPos, 0) << x;
        // The count must not go down for a jump that is not made.
        EXPECT_FLOAT_EQ(g.StageData[0].Y, 4) << x;
        EXPECT_EQ(LiveEnemies(g), 0) << x;
    }
    SetStage(g, {Rec(256, 0, 512.4f, 1, 0)});  // 512 is still inside
    Run(1);
    EXPECT_EQ(g.AppearPos, 512);
}

// None of these tables ever asks for a wait, and a NaN or infinite repeat count never runs down to
// zero. A call therefore needs its own limit on the work it does; without one this test would hang
// instead of failing.
TEST_F(StageScriptTest, CyclesThatNeverWaitEndEachCall) {
    struct Case {
        std::vector<StageRec> records;
    } cases[] = {
        {{Rec(240, 0), Rec(255, 0)}},
        {{Rec(1, 0), Rec(255, 0)}},
        {{Rec(256, 0, 0, kNaN, 0)}},
        {{Rec(1, 0), Rec(256, 0, 0, kInf, 0)}},
        {{Rec(39, 0, kNaN, kInf, 255), Rec(37, 0, -kInf, 1e38f, 255), Rec(255, 0)}},
    };
    for (const auto& c : cases) {
        SetStage(g, c.records);
        // Frees the slots the previous case filled, so that spawning is part of the cycle again.
        for (auto& e : g.Enemy) e.Mode = EnemyMode::Free;
        Run(3);
        EXPECT_GE(g.AppearPos, 0);
        EXPECT_LE(g.AppearPos, 1);
    }
}

TEST_F(StageScriptTest, StageChangesWithoutWaitsComeOnePerFrame) {
    for (auto& r : g.StageData) r = Rec(248, 0);
    g.StageNo = 5;  // past the last stage: every change asks for the ending
    g.AppearPos = 0;
    Run(4);
    // Four calls take the stage from 5 to 9. Every record is another change, so a call that went
    // on after the first one would count further.
    EXPECT_EQ(g.StageNo, 9);
    EXPECT_EQ(t.Shell.Refreshes, 4);
}

TEST_F(StageScriptTest, WaitCounterStopsAtItsLimitInsteadOfWrapping) {
    SetStage(g, {Rec(1, 32767)});
    // 32767 is the largest value an int16_t such as Counter can hold. Counting on from it would
    // wrap to -32768, and the record would not come due.
    g.AppearWait = 32767;
    Run(1);
    EXPECT_EQ(LiveEnemies(g), 1);
}

}  // namespace
