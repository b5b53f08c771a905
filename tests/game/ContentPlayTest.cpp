// The shipped stages judged as a player feels them, by playing the real game headless on the tables
// the build put beside the program (playbot): how much the enemies fire, how full the bullet table
// gets, where the bosses stand, how often a careful player is hit while one that reads the bullets
// gets through, and whether score attack pays for skill. The stages run with an invincible ship where
// a figure needs the whole stage. Each run's figures are printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>

#include "playbot/Record.h"
#include "support/BuiltContent.h"

namespace {

using namespace playbot;

GameRecord Play(PilotKind pilot, Start from, bool invincible) {
    GameSetup setup;
    setup.DataDir = BuiltProgramDir();
    setup.From = from;
    setup.Invincible = invincible;
    return PlayGame(setup, pilot);
}

void Report(const char* who, const GameRecord& game, const std::vector<StageRecord>& stages) {
    std::string text;
    char line[400];
    for (const StageRecord& st : stages) {
        std::snprintf(line, sizeof line,
                      "[ figures  ] %s, stage %d: %.1f s; %.2f bullets a second in play, fewest in 10 s %d; %.2f "
                      "bullets a second in its first %.0f s; bullet table full at most %d frames in a row; %d hits; "
                      "score %d\n",
                      who, st.StageNo, st.Frames * kFrameSeconds, st.PlayBulletsPerSecond(), st.FewestInTenSeconds,
                      st.OpeningBulletsPerSecond(), kOpeningSeconds, st.LongestFull, st.Hits, st.ScoreAtEnd);
        text += line;
        for (const BossRecord& b : st.Bosses) {
            std::snprintf(line, sizeof line,
                          "[ figures  ]   boss %d: %.1f s, %.2f bullets a second, down to row %.0f\n", b.Kind,
                          b.Frames * kFrameSeconds, b.BulletsPerSecond(), b.LowestRow);
            text += line;
        }
    }
    std::snprintf(line, sizeof line, "[ figures  ] %s: score %d%s%s\n", who, game.FinalScore,
                  game.ShipLost ? ", the ship was lost" : "", game.EndingReached ? ", the ending was reached" : "");
    text += line;
    std::cout << text;
    ::testing::Test::RecordProperty(who, text);
}

// The sweeping player, invincible, through the whole normal game.
TEST(ContentPlayTest, TheStagesFireEnoughButNeverFillTheBulletTable) {
    const GameRecord game = Play(PilotKind::Sweeper, Start::Normal, true);
    const auto stages = Stages(game);
    Report("sweeper, invincible", game, stages);
    ASSERT_TRUE(game.EndingReached);
    const struct {
        int16_t Stage;
        double MinBulletsPerSecond;
    } wanted[] = {{1, 3}, {2, 4}, {3, 5}};
    for (const auto& w : wanted) {
        const StageRecord* st = FindStage(stages, w.Stage);
        ASSERT_NE(st, nullptr) << "stage " << w.Stage;
        EXPECT_GE(st->PlayBulletsPerSecond(), w.MinBulletsPerSecond) << "stage " << w.Stage;
        EXPECT_GE(st->FewestInTenSeconds, 8) << "stage " << w.Stage << " has a quiet stretch";
        EXPECT_LE(st->LongestFull, 10) << "stage " << w.Stage << " keeps the bullet table full";
        EXPECT_FALSE(st->Bosses.empty()) << "stage " << w.Stage;
        for (const BossRecord& b : st->Bosses)
            EXPECT_LE(b.LowestRow, 300) << "boss " << b.Kind << " leaves the ship no room below it";
    }
    // Each stage fires more than the one before it, and the first keeps a beginner busy from its
    // very start: its first 45 s, banner and all, at 3 bullets a second or more.
    EXPECT_LT(FindStage(stages, 1)->PlayBulletsPerSecond(), FindStage(stages, 2)->PlayBulletsPerSecond());
    EXPECT_LT(FindStage(stages, 2)->PlayBulletsPerSecond(), FindStage(stages, 3)->PlayBulletsPerSecond());
    EXPECT_GE(FindStage(stages, 1)->OpeningBulletsPerSecond(), 3.0) << "the first 45 s of stage 1";
    const StageRecord& last = *FindStage(stages, 3);
    ASSERT_FALSE(last.Bosses.empty());
    EXPECT_EQ(last.Bosses.back().Kind, 39);
    EXPECT_LE(last.Bosses.back().BulletsPerSecond(), 12) << "the final fight";
}

TEST(ContentPlayTest, ACarefulPlayerIsHitButOneWhoReadsTheBulletsGetsThrough) {
    const GameRecord careful = Play(PilotKind::Careful, Start::Normal, false);
    const auto carefulStages = Stages(careful);
    Report("careful", careful, carefulStages);
    int hits = 0;
    for (const StageRecord& st : carefulStages)
        if (st.StageNo == 1 || st.StageNo == 2) hits += st.Hits;
    EXPECT_GE(hits, 2) << "stages 1 and 2 never touch a careful player";

    const GameRecord reader = Play(PilotKind::Reader, Start::Normal, false);
    Report("reader", reader, Stages(reader));
    EXPECT_FALSE(reader.ShipLost);
    EXPECT_TRUE(reader.EndingReached) << "the player who reads the bullets does not clear the three stages";
    EXPECT_GT(reader.PowerLeft, 0);
}

// Score attack pays for risk: the raiders worth the most come in low, near the ship's rows, and fire,
// and stay too briefly to be swept up by chance. The player who goes after them scores at least twice
// what one sweeping edge to edge does, and twice what a ship standing still does.
TEST(ContentPlayTest, ScoreAttackPaysASkilledPlayerTwiceWhatAShipStandingStillGets) {
    const GameRecord reader = Play(PilotKind::Reader, Start::ScoreAttack, false);
    Report("score attack, reader", reader, Stages(reader));
    const GameRecord sweeper = Play(PilotKind::Sweeper, Start::ScoreAttack, false);
    Report("score attack, sweeper", sweeper, Stages(sweeper));
    EXPECT_LE(2 * int64_t{sweeper.FinalScore}, int64_t{reader.FinalScore});
    int32_t still = 0;
    for (PilotKind sitter : {PilotKind::SitterFan, PilotKind::SitterTwin}) {
        const GameRecord game = Play(sitter, Start::ScoreAttack, true);
        Report(sitter == PilotKind::SitterFan ? "score attack, standing still (fan)"
                                              : "score attack, standing still (twin)",
               game, Stages(game));
        still = std::max(still, game.FinalScore);
    }
    EXPECT_FALSE(reader.ShipLost);
    EXPECT_LE(2 * int64_t{still}, int64_t{reader.FinalScore});
}

}  // namespace
