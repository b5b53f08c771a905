// The rules the game's own tables must keep, checked on the files the build put beside the program:
// every stage walks to its stage change, every enemy a stage brings shows only cells of its sheet,
// and every ordinary enemy ends its pattern off the canvas while the bosses keep fighting.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "core/Numeric.h"
#include "core/Vocabulary.h"
#include "data/Tables.h"
#include "enemies/Enemies.h"
#include "support/BuiltContent.h"
#include "support/Fakes.h"

namespace {

// How long a pattern is watched: an ordinary enemy must be gone well before, a boss still there.
constexpr int kWatchFrames = 3000;
// The last part of a boss's watch in which it must stay where the ship's shots reach it.
constexpr int kBossInReachFrames = 1000;
// Records a walk may pass before the stage counts as never reaching its change.
constexpr long kWalkLimit = 200000;

constexpr int kCanvasWidth = 320;
constexpr int kCanvasHeight = 480;
constexpr int kRandomColumnMax = kCanvasWidth - 32 - 1;  // the last column a random spawn can take
constexpr int kFirstBoss = 37;
constexpr int kLastBoss = 40;
constexpr int kFirstInvisible = 41;

struct Sheet {
    const char* Name;  // the bitmap resource
    int Width, Height;
};

constexpr Sheet kEnemySheet = {"250", 672, 512};
constexpr Sheet kBossSheet200 = {"200", 210, 300};
constexpr Sheet kBossSheet201 = {"201", 160, 320};
constexpr Sheet kBossSheet202 = {"202", 600, 400};

// The sheet a visible kind is drawn from: the enemy sheet, or the boss sheet that kind needs.
Sheet SheetOf(int kind) {
    switch (kind) {
        case 37:
        case 40:
            return kBossSheet200;
        case 38:
            return kBossSheet201;
        case 39:
            return kBossSheet202;
        default:
            return kEnemySheet;
    }
}

bool IsBoss(int kind) {
    return kind >= kFirstBoss && kind <= kLastBoss;
}

struct StageFile {
    const char* File;
    int16_t StageNo;  // as the game numbers it while the table runs; score attack is 0
};

constexpr StageFile kStageFiles[] = {{kStage1File, 1}, {kStage2File, 2}, {kStage3File, 3}, {kAttackFile, 0}};

struct SpawnSite {
    int Kind;
    float X, Y;
    std::string From;  // "STAGE1.DAT record 12"
};

// What walking one appearance table record by record, as the stage script would with every boss
// destroyed at once, shows.
struct StageWalk {
    bool ReachesStageChange = false;
    std::vector<std::string> Faults;
    std::vector<SpawnSite> Spawns;
    std::vector<int> Bosses;  // in the order they enter
    long WaitFrames = 0;      // the records' own waits on the way: the stage without its boss fights
};

std::string Where(const char* file, int record) {
    return std::string(file) + " record " + std::to_string(record);
}

// Which boss sheet is loaded when a spawn happens, as the entrance command and the bosses that
// bring their own sheet leave it. Empty: no sheet, the boss would be drawn from nothing.
struct BossSheetState {
    std::string Loaded;
};

void SpawnRecord(const StageFile& sf, int pos, const StageRec& r, BossSheetState& sheet, bool& bossOnStage,
                 StageWalk& walk) {
    if (r.No >= kFirstCommand) return;  // a pure wait
    if (r.No < 0 || r.No >= kEnemyTypes) {
        walk.Faults.push_back(Where(sf.File, pos) + " spawns type " + std::to_string(r.No) +
                              ", which is no enemy type");
        return;
    }
    if (IsBoss(r.No)) {
        if (r.No == 37) sheet.Loaded = kBossSheet200.Name;
        if (r.No == 38) sheet.Loaded = kBossSheet201.Name;
        if (r.No == 39) sheet.Loaded = kBossSheet202.Name;
        if (sheet.Loaded != SheetOf(r.No).Name) {
            walk.Faults.push_back(Where(sf.File, pos) + " brings boss " + std::to_string(r.No) + " while sheet " +
                                  (sheet.Loaded.empty() ? "(none)" : sheet.Loaded) + " is loaded, not " +
                                  SheetOf(r.No).Name);
        }
        if (bossOnStage) walk.Faults.push_back(Where(sf.File, pos) + " brings a boss while another still fights");
        bossOnStage = true;
        walk.Bosses.push_back(r.No);
    }
    walk.Spawns.push_back({r.No, r.X, r.Y, Where(sf.File, pos)});
}

StageWalk WalkStage(const StageFile& sf, StageTable table) {
    StageWalk walk;
    BossSheetState sheet;
    bool bossOnStage = false;
    int pos = 0;
    bool dispatch = true;  // records reached through a jump are only waited for, never dispatched
    for (long passed = 0; passed < kWalkLimit; ++passed) {
        if (pos < 0 || pos >= kStageRecords) {
            walk.Faults.push_back(std::string(sf.File) + ": the script runs out of the table");
            return walk;
        }
        StageRec& r = table[static_cast<std::size_t>(pos)];
        if (dispatch) {
            switch (static_cast<StageCommand>(r.No)) {
                case StageCommand::NextStage:
                    walk.ReachesStageChange = true;
                    if (bossOnStage)
                        walk.Faults.push_back(Where(sf.File, pos) + " changes stage with a boss still fighting");
                    return walk;
                case StageCommand::StageClear:
                    ++pos;
                    continue;
                case StageCommand::BossEntrance:
                    if (sf.StageNo == 1 || sf.StageNo == 3) sheet.Loaded = kBossSheet200.Name;
                    if (sf.StageNo == 2) sheet.Loaded = kBossSheet201.Name;
                    ++pos;
                    continue;
                case StageCommand::BossMusicEnd:
                case StageCommand::WaitBoss:
                    if (!bossOnStage) {
                        walk.Faults.push_back(Where(sf.File, pos) +
                                              " waits for a boss that never came: it waits for ever");
                        return walk;
                    }
                    bossOnStage = false;
                    sheet.Loaded.clear();  // a destroyed boss takes its sheet with it
                    ++pos;
                    continue;
                case StageCommand::Restart:
                    walk.Faults.push_back(Where(sf.File, pos) + " starts the stage over before it changes stage");
                    return walk;
                case StageCommand::Repeat: {
                    if (r.Y <= 0) {
                        r.Y = r.Power;
                        ++pos;
                        continue;
                    }
                    const double target = RoundHalfEven(static_cast<double>(r.X));
                    if (!(target >= 0 && target < kStageRecords)) {
                        walk.Faults.push_back(Where(sf.File, pos) +
                                              " repeats from a record outside the table: it holds for ever");
                        return walk;
                    }
                    r.Y = r.Y - 1;
                    pos = static_cast<int>(target);
                    dispatch = false;
                    continue;
                }
                default:
                    break;
            }
        }
        dispatch = true;
        walk.WaitFrames += std::max<int16_t>(r.Counter, 0);
        SpawnRecord(sf, pos, r, sheet, bossOnStage, walk);
        ++pos;
    }
    walk.Faults.push_back(std::string(sf.File) + ": the script never reaches its stage change");
    return walk;
}

StageTable ReadBuiltStage(const char* file) {
    StageTable table{};
    EXPECT_EQ(ReadStageTable(BuiltProgramDir() / file, table), static_cast<long>(kStageFileSize)) << file;
    return table;
}

// One enemy spawned alone and watched frame by frame through the real interpreter.
struct Watch {
    bool Ended = false;  // left the table through an end step
    std::string Fault;   // left it any other way, or showed a frame no step of its own chose
    float X = 0, Y = 0;  // where it stood when the watch stopped
    int Frames = 0;
    bool AlwaysInReach = true;  // over the last part of the watch
    std::set<int> Shown;        // the animation frames it showed
};

bool Overlaps(const EnemyTypeRec& t, float x, float y) {
    return x + t.Width > 0 && x < kCanvasWidth && y + t.Height > 0 && y < kCanvasHeight;
}

bool IsPlainStep(uint8_t flag) {
    return flag == 0 || (flag >= 12 && flag <= 252);
}

Watch WatchEnemy(GameState& g, int kind, float x, float y) {
    for (auto& e : g.Enemy) e = EnemyInstance{};
    EnemyInstance& e = g.Enemy[0];
    e.Kind = static_cast<uint8_t>(kind);
    e.Mode = EnemyMode::Alive;
    e.X = x;
    e.Y = y;
    e.Hp = 1;
    const EnemyTypeRec& t = g.EnemyType[static_cast<std::size_t>(kind)];
    Watch w;
    if (t.MoveNo >= kPatterns) {
        w.Fault = "names pattern " + std::to_string(t.MoveNo) + ", which does not exist";
        return w;
    }
    bool frameChosen = false;
    for (int frame = 0; frame < kWatchFrames; ++frame) {
        for (auto& b : g.EneShot) b.Flag = 0;  // its bullets are not this test's business
        if (e.Step < 0 || e.Step >= kPatternSteps) {
            w.Fault = "runs past the last step of pattern " + std::to_string(t.MoveNo);
            return w;
        }
        const int step = e.Step;
        const uint8_t flag = g.EneMove(t.MoveNo, step).Flag;
        frameChosen = frameChosen || IsPlainStep(flag);
        MoveEnemy(g, g, g);
        w.Frames = frame + 1;
        w.X = e.X;
        w.Y = e.Y;
        if (!frameChosen) {
            w.Fault = "is drawn with the frame of the slot's last occupant: step 0 of pattern " +
                      std::to_string(t.MoveNo) + " sets no frame";
            return w;
        }
        w.Shown.insert(e.Anime);
        if (frame >= kWatchFrames - kBossInReachFrames && !Overlaps(t, e.X, e.Y)) w.AlwaysInReach = false;
        if (e.Mode == EnemyMode::Free) {
            if (flag != 255) {
                w.Fault = "leaves pattern " + std::to_string(t.MoveNo) + " at step " + std::to_string(step) +
                          " through a jump or repeat outside it";
                return w;
            }
            w.Ended = true;
            return w;
        }
    }
    return w;
}

// Everything the stages bring, walked and watched once for all the tests below.
struct Content {
    std::map<std::string, StageWalk> Walks;
    std::set<int> UsedKinds;
    std::map<int, std::set<int>> ShownFrames;  // per kind
    std::vector<std::string> PatternFaults;
    std::vector<std::string> Log;
};

std::string At(float x, float y) {
    std::ostringstream s;
    s << "(" << x << ", " << y << ")";
    return s.str();
}

void WatchEverySpawn(Content& c) {
    TestGame t(BuiltProgramDir());
    GameState& g = t.g();
    ReadEnemyTypeTable(BuiltProgramDir() / kEnemyDataFile, g.EnemyType);
    ReadEneMoveTable(BuiltProgramDir() / kEneMoveFile, g.EneMove);
    std::set<std::tuple<int, float, float>> watched;
    for (const auto& [file, walk] : c.Walks) {
        for (const SpawnSite& s : walk.Spawns) {
            c.UsedKinds.insert(s.Kind);
            // A random column can be any of them; the two edges are the hardest.
            std::vector<float> columns = {s.X};
            if (s.X == 700.0f) columns = {0.0f, static_cast<float>(kRandomColumnMax)};
            for (float x : columns) {
                if (!watched.insert({s.Kind, x, s.Y}).second) continue;
                const Watch w = WatchEnemy(g, s.Kind, x, s.Y);
                const std::string who = "type " + std::to_string(s.Kind) + " from " + s.From + " at " + At(x, s.Y);
                c.ShownFrames[s.Kind].insert(w.Shown.begin(), w.Shown.end());
                const EnemyTypeRec& t = g.EnemyType[static_cast<std::size_t>(s.Kind)];
                if (!w.Fault.empty()) {
                    c.PatternFaults.push_back(who + " " + w.Fault);
                } else if (IsBoss(s.Kind)) {
                    if (w.Ended)
                        c.PatternFaults.push_back(who + " ends its pattern after " + std::to_string(w.Frames) +
                                                  " frames: a boss must fight until destroyed");
                    else if (!w.AlwaysInReach)
                        c.PatternFaults.push_back(who + " leaves the canvas during its fight, out of the shots' reach");
                } else if (!w.Ended) {
                    c.PatternFaults.push_back(who + " is still in its pattern after " + std::to_string(kWatchFrames) +
                                              " frames: only a boss may loop for ever");
                } else if (s.Kind < kFirstInvisible && Overlaps(t, w.X, w.Y)) {
                    c.PatternFaults.push_back(who + " ends its pattern on the canvas, at " + At(w.X, w.Y));
                }
                c.Log.push_back(who + ": " + (w.Ended ? "ends after " : "still there after ") +
                                std::to_string(w.Frames) + " frames");
            }
        }
    }
}

class ContentRulesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        content_ = new Content;
        for (const StageFile& sf : kStageFiles) content_->Walks[sf.File] = WalkStage(sf, ReadBuiltStage(sf.File));
        WatchEverySpawn(*content_);
    }
    static void TearDownTestSuite() {
        delete content_;
        content_ = nullptr;
    }
    static const Content& C() { return *content_; }

private:
    static Content* content_;
};

Content* ContentRulesTest::content_ = nullptr;

TEST(ContentFilesTest, EveryTableFileHoldsItsWholeTable) {
    const std::pair<const char*, std::size_t> files[] = {
        {kStage1File, kStageFileSize}, {kStage2File, kStageFileSize},        {kStage3File, kStageFileSize},
        {kAttackFile, kStageFileSize}, {kEnemyDataFile, kEnemyTypeFileSize}, {kEneMoveFile, kEneMoveFileSize},
    };
    for (const auto& [name, size] : files) EXPECT_EQ(BuiltFileBytes(name).size(), size) << name;
}

TEST_F(ContentRulesTest, EveryStageWalksToItsStageChange) {
    for (const StageFile& sf : kStageFiles) {
        const StageWalk& walk = C().Walks.at(sf.File);
        for (const std::string& fault : walk.Faults) ADD_FAILURE() << fault;
        EXPECT_TRUE(walk.ReachesStageChange) << sf.File;
        EXPECT_FALSE(walk.Bosses.empty()) << sf.File << " brings no boss";
        std::ostringstream bosses;
        for (int b : walk.Bosses) bosses << " " << b;
        std::cout << "[ content  ] " << sf.File << ": " << walk.Spawns.size() << " spawns, waits of " << walk.WaitFrames
                  << " frames (" << walk.WaitFrames * 39 / 1000 << " s) before its boss fights,"
                  << " bosses" << bosses.str() << "\n";
    }
}

TEST_F(ContentRulesTest, NoRecordSpawnsAnythingButAnEnemyType) {
    for (const StageFile& sf : kStageFiles) {
        const StageTable table = ReadBuiltStage(sf.File);
        for (int i = 0; i < kStageRecords; ++i) {
            const int16_t no = table[static_cast<std::size_t>(i)].No;
            EXPECT_FALSE(no >= kEnemyTypes && no < kFirstCommand) << Where(sf.File, i) << " spawns type " << no;
        }
    }
}

TEST_F(ContentRulesTest, EveryEnemyShowsOnlyCellsOfItsSheet) {
    EnemyTypeTable types{};
    ReadEnemyTypeTable(BuiltProgramDir() / kEnemyDataFile, types);
    ASSERT_FALSE(C().UsedKinds.empty());
    for (int kind : C().UsedKinds) {
        if (kind >= kFirstInvisible) continue;  // never drawn
        const EnemyTypeRec& t = types[static_cast<std::size_t>(kind)];
        const Sheet sheet = SheetOf(kind);
        EXPECT_TRUE(t.Width > 0 && t.Height > 0) << "type " << kind << " has no size";
        const auto shown = C().ShownFrames.find(kind);
        if (shown == C().ShownFrames.end()) continue;
        for (int f : shown->second) {
            const int left = t.X + f * t.Width;
            // The cell and the mask directly below it.
            EXPECT_TRUE(left >= 0 && left + t.Width <= sheet.Width && t.Y >= 0 && t.Y + 2 * t.Height <= sheet.Height)
                << "type " << kind << " frame " << f << " at (" << left << ", " << t.Y << ") " << t.Width << " x "
                << t.Height << " with its mask does not lie on sheet " << sheet.Name << " (" << sheet.Width << " x "
                << sheet.Height << ")";
        }
    }
}

TEST_F(ContentRulesTest, OrdinaryEnemiesEndOffTheCanvasAndBossesFightOn) {
    for (const std::string& fault : C().PatternFaults) ADD_FAILURE() << fault;
    if (::testing::Test::HasFailure()) {
        for (const std::string& line : C().Log) std::cout << "[ watched  ] " << line << "\n";
    }
}

}  // namespace
