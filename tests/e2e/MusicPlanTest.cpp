// The music plan, followed through scripted games on tiny tables of our own: every moment that
// opens, plays, stops or closes a piece shows in the trace, in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "data/Tables.h"
#include "e2e/Session.h"

namespace {

// A boss (type 37) that stands still where the twin shot of a ship that never moves meets it, and a
// gunship (type 0) straight above the ship dropping a bullet every frame.
void WriteTypesAndPatterns(Session& s) {
    EnemyTypeTable types{};
    types[37] = {0, 0, 100, 100, 0, 0, 0};
    types[0] = {0, 0, 32, 32, 0, 1, 10};
    ASSERT_TRUE(WriteEnemyTypeTable(s.File(kEnemyDataFile), types));
    EneMoveTable moves{};
    moves(0, 1).Flag = 253;  // stand still: step 0, then jump back to it
    moves(1, 1).Flag = 2;    // drop a bullet every other frame: a jump back to step 0 goes on at step 1
    moves(1, 2).Flag = 253;
    ASSERT_TRUE(WriteEneMoveTable(s.File(kEneMoveFile), moves));
}

StageRec Command(int no, int counter = 0) {
    return {0, 0, static_cast<int16_t>(no), static_cast<int16_t>(counter), 0};
}

// A short wait, the boss entrance, the boss, its wait, the clear bonus, a wait and the next stage.
// (A stage reached by the next-stage command only waits on its first record, so each begins with
// a plain wait.)
StageTable BossStage() {
    StageTable t{};
    t[0] = Command(240, 1);
    t[1] = Command(250);
    t[2] = {100, 50, 37, 1, 1};
    t[3] = Command(249);
    t[4] = Command(247);
    t[5] = Command(240, 30);
    t[6] = Command(248);
    return t;
}

StageTable QuickStage() {
    StageTable t{};
    t[0] = Command(240, 1);
    t[1] = Command(247);
    t[2] = Command(240, 30);
    t[3] = Command(248);
    return t;
}

StageTable GunshipStage() {
    StageTable t{};
    t[0] = {146, 100, 0, 1, 255};
    return t;
}

// The trace's commands, without their servicing counts.
std::vector<std::string> Commands(const std::string& trace) {
    std::vector<std::string> out;
    std::istringstream in(trace);
    std::string line;
    while (std::getline(in, line)) {
        auto space = line.find(' ');
        out.push_back(space == std::string::npos ? line : line.substr(space + 1));
    }
    return out;
}

std::string Open(const Session& s, const std::string& file) {
    return "open \"" + s.Dir.string() + "\\" + file + "\" alias MIDI";
}

// Each expected command appears, in this order (other commands may come between them).
void ExpectInOrder(const std::vector<std::string>& got, const std::vector<std::string>& expected) {
    std::size_t at = 0;
    for (const auto& want : expected) {
        while (at < got.size() && got[at] != want) ++at;
        ASSERT_LT(at, got.size()) << "missing, or out of order: " << want;
        ++at;
    }
}

}  // namespace

TEST(MusicPlan, ANormalGameFromStageOneToTheEnding) {
    Session s;
    WriteTypesAndPatterns(s);
    ASSERT_TRUE(WriteStageTable(s.File("STAGE1.DAT"), BossStage()));
    ASSERT_TRUE(WriteStageTable(s.File("STAGE2.DAT"), QuickStage()));
    ASSERT_TRUE(WriteStageTable(s.File("STAGE3.DAT"), BossStage()));
    auto r = s.Run(
        "5 tap Space\n"
        "6 down X\n"
        "6 down Space\n"  // held until the ending accepts it
        "2400 state end.json\n"
        "2400 quit\n",
        {"--trace", "trace.txt"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    auto got = Commands(s.ReadFile("trace.txt"));
    const std::string play = "play MIDI notify", stop = "stop MIDI notify", close = "close MIDI notify";
    ExpectInOrder(got, {Open(s, "Stage1.mid"),
                        play,  // game start
                        Open(s, "boss.mid"),
                        play,  // boss entrance
                        stop,  // boss destroyed
                        Open(s, "Cleared.Mid"),
                        play,  // stage clear
                        Open(s, "Stage2.Mid"),
                        play,  // stage 2 reached
                        Open(s, "Cleared.Mid"),
                        play,
                        Open(s, "Stage3.Mid"),
                        play,
                        Open(s, "boss02.mid"),
                        play,  // boss entrance in stage 3
                        stop,
                        Open(s, "Cleared.Mid"),
                        play,
                        Open(s, "End.mid"),
                        play,  // the ending
                        stop,
                        close});  // back to the title
    if (HasFailure()) std::cerr << s.ReadFile("trace.txt") << s.ReadFile("end.json").substr(0, 3000);
}

TEST(MusicPlan, ScoreAttackGameOverAndTheExitCommand) {
    Session s;
    WriteTypesAndPatterns(s);
    ASSERT_TRUE(WriteStageTable(s.File("Attack.DAT"), GunshipStage()));
    auto r = s.Run(
        "2 menu Menu404\n"
        "5 tap Space\n"
        "3000 state over.json\n"
        "3000 menu Menu303\n",
        {"--trace", "trace.txt"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    auto got = Commands(s.ReadFile("trace.txt"));
    const std::string play = "play MIDI notify";
    ExpectInOrder(got, {Open(s, "Atacck.Mid"), play,                // score attack start
                        Open(s, "gameover.mid"), play,              // game over, played once
                        "close MIDI notify",                        // back to the title
                        "stop MIDI notify", "close MIDI notify"});  // the exit command
    if (HasFailure()) std::cerr << s.ReadFile("trace.txt") << s.ReadFile("over.json").substr(0, 3000);
    // The game-over piece is never restarted: no seek follows it.
    auto over = std::find(got.begin(), got.end(), Open(s, "gameover.mid"));
    EXPECT_EQ(std::find(over, got.end(), "seek MIDI to start"), got.end());
}

TEST(MusicPlan, StageSelectStartsAndClosingTheWindow) {
    Session s;
    auto r = s.Run(
        "2 menu Menu402\n"
        "5 tap Space\n"
        "20 tap Escape\n"
        "80 menu Menu403\n"
        "85 tap Space\n"
        "100 tap Escape\n"
        "160 quit\n",
        {"--trace", "trace.txt"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    auto got = Commands(s.ReadFile("trace.txt"));
    ExpectInOrder(got, {Open(s, "Stage2.Mid"), "play MIDI notify", "close MIDI notify", Open(s, "Stage3.Mid"),
                        "play MIDI notify", "close MIDI notify", "close MIDI notify"});
    EXPECT_EQ(got.back(), "close MIDI notify");  // the window's close
}
