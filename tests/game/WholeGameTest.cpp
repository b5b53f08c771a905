// The whole game, played through the real frame loop on the tables the build put beside the
// program by the careful player of playbot: fan shot, fire held, sweeping from edge to edge, staying
// under a boss while one fights, and stepping aside from a bullet it sees coming. What it finds out (how long each
// stage lasts, when each boss comes and falls, how many bullets fly at once, how often the ship is hit) is printed, and
// what a finished game must be is asserted.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iomanip>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "game/Game.h"
#include "playbot/Pilots.h"
#include "support/BuiltContent.h"
#include "support/Fakes.h"

namespace {

// Every frame lasts 39 ms with "Wait" on: the frame loop waits until more than 38 ms have passed.
constexpr double kFrameSeconds = 0.039;

// How long a stage should last for this player, its boss fight included.
constexpr double kStageMinSeconds = 150;
constexpr double kStageMaxSeconds = 300;
constexpr double kAttackMinSeconds = 90;
constexpr double kAttackMaxSeconds = 180;

// The bosses each stage of a normal game brings, in the order they enter.
const std::map<int16_t, std::vector<int>> kStageBosses = {{1, {37}}, {2, {38}}, {3, {40, 39}}};

// Past this the player gives up: the game would never end by itself.
constexpr int kFrameLimit = static_cast<int>(4 * kStageMaxSeconds / kFrameSeconds);

struct BossFight {
    int Kind = 0;
    int Entered = 0;     // frame of the stage
    int Destroyed = -1;  // frame of the stage; -1 while it lives
    bool Left = false;   // its slot ended without its destruction
};

struct StageRun {
    int16_t StageNo = 0;
    int First = 0;  // frame of the game it began in
    int Frames = 0;
    bool Cleared = false;  // the game moved on from it
    int MostBullets = 0;
    int MostSlots = 0;  // enemy slots taken once a frame's spawns are in
    int Hits = 0;
    int HitsByBoss = 0;  // taken while a boss fought
    std::vector<BossFight> Bosses;
};

struct PlayRun {
    std::vector<StageRun> Stages;
    bool EndingRequested = false;
    bool ReturnedToTitle = false;
    bool ShipLost = false;
    bool GaveUp = false;
    int Frames = 0;

    const StageRun* Stage(int16_t no) const {
        for (const StageRun& s : Stages)
            if (s.StageNo == no) return &s;
        return nullptr;
    }
};

struct Player {
    const char* Name;
    MenuItem Difficulty;  // MENU101..MENU103
    MenuItem StartMode;   // Menu401 normal, Menu404 score attack
    bool Invincible;
};

double Seconds(int frames) {
    return frames * kFrameSeconds;
}

// The player, and the one who keeps the record: it runs at every servicing of the event queue,
// which the frame loop does once a frame.
class Bot {
public:
    explicit Bot(TestGame& t) : t_(t), pilot_(playbot::MakePilot(playbot::PilotKind::Careful)) {}

    void Service() {
        GameState& g = t_.g();
        // The recorders keep whatever is played; nobody listens here.
        t_.Effects.Played.clear();
        t_.Music.Commands.clear();
        if (g.EndingRequest) run_.EndingRequested = true;
        if (g.Where == Scene::Ending) {
            if (!stages_.empty() && g.StageNo != stages_.back().StageNo) CloseStage(frame_ + 1);
            t_.Keys.KeyDown(VK_SPACE);  // leave the staff roll as soon as it lets us
            t_.Keys.KeyDown(VK_ESCAPE);
            return;
        }
        const bool newFrame = stages_.empty() || g.FrameStartTime != lastFrameStart_;
        lastFrameStart_ = g.FrameStartTime;
        if (newFrame) ++frame_;
        if (stages_.empty() || g.StageNo != stages_.back().StageNo) {
            if (!stages_.empty()) CloseStage(frame_);
            StageRun next;
            next.StageNo = g.StageNo;
            next.First = frame_;
            stages_.push_back(next);
        }
        StageRun& stage = stages_.back();
        if (g.MyPower < lastPower_ - 1e-4f) {
            ++stage.Hits;
            if (!fights_.empty()) ++stage.HitsByBoss;
        }
        lastPower_ = g.MyPower;
        stage.MostBullets = std::max(stage.MostBullets, LiveBullets(g));
        if (newFrame) {
            WatchSlots(g, stage);
            WatchBosses(g, stage);
        }
        if (stopping_) return;
        if (g.MyDead) {
            run_.ShipLost = true;
            Stop();
        } else if (frame_ > kFrameLimit) {
            run_.GaveUp = true;
            Stop();
        } else {
            pilot_->Steer(g, t_.Keys, newFrame);
        }
    }

    PlayRun Finish() {
        GameState& g = t_.g();
        if (!stages_.empty() && g.StageNo != stages_.back().StageNo) CloseStage(frame_ + 1);
        if (!stages_.empty() && !stages_.back().Cleared) stages_.back().Frames = frame_ - stages_.back().First;
        run_.Stages = stages_;
        run_.Frames = frame_;
        run_.ReturnedToTitle = g.ReturnToTitle;
        return run_;
    }

private:
    static int LiveBullets(const GameState& g) {
        int n = 0;
        for (int i = 0; i <= g.EneShotMax && i < static_cast<int>(g.EneShot.size()); ++i)
            n += g.EneShot[static_cast<std::size_t>(i)].Flag == 1;
        return n;
    }

    void CloseStage(int atFrame) {
        StageRun& s = stages_.back();
        s.Frames = atFrame - s.First;
        s.Cleared = true;
        fights_.clear();
    }

    // A slot free at the last frame's end and alive now was taken by a spawn of this frame; with
    // the slots still taken from before, that is how full the table got.
    void WatchSlots(const GameState& g, StageRun& stage) {
        const int last = std::min<int>(g.EnemyMax, static_cast<int>(g.Enemy.size()) - 1);
        int spawned = 0;
        int taken = 0;
        for (int i = 0; i <= last; ++i) {
            const EnemyInstance& e = g.Enemy[static_cast<std::size_t>(i)];
            if (prevMode_[static_cast<std::size_t>(i)] == EnemyMode::Free && e.Mode == EnemyMode::Alive) ++spawned;
            taken += e.Mode != EnemyMode::Free;
        }
        stage.MostSlots = std::max(stage.MostSlots, takenBefore_ + spawned);
        takenBefore_ = taken;
        for (int i = 0; i <= last; ++i)
            prevMode_[static_cast<std::size_t>(i)] = g.Enemy[static_cast<std::size_t>(i)].Mode;
    }

    void WatchBosses(const GameState& g, StageRun& stage) {
        const int last = std::min<int>(g.EnemyMax, static_cast<int>(g.Enemy.size()) - 1);
        for (int i = 0; i <= last; ++i) {
            const EnemyInstance& e = g.Enemy[static_cast<std::size_t>(i)];
            auto fight = fights_.find(i);
            if (fight != fights_.end()) {
                BossFight& f = stage.Bosses[fight->second];
                if (playbot::IsBoss(e) && e.Kind == f.Kind) continue;
                if (e.Mode == EnemyMode::Exploding || g.BossDefeated)
                    f.Destroyed = frame_ - stage.First;
                else
                    f.Left = true;
                fights_.erase(fight);
            }
            if (playbot::IsBoss(e) && fights_.find(i) == fights_.end()) {
                fights_[i] = stage.Bosses.size();
                BossFight f;
                f.Kind = e.Kind;
                f.Entered = frame_ - stage.First;
                stage.Bosses.push_back(f);
            }
        }
    }

    // Escape ends the game at the next frame.
    void Stop() {
        t_.Keys.ReleaseAll();
        t_.Keys.KeyDown(VK_ESCAPE);
        stopping_ = true;
    }

    TestGame& t_;
    std::unique_ptr<playbot::Pilot> pilot_;
    PlayRun run_;
    std::vector<StageRun> stages_;
    std::map<int, std::size_t> fights_;  // slot -> its fight in the current stage
    std::array<EnemyMode, 41> prevMode_{};
    int takenBefore_ = 0;
    int frame_ = 0;
    int32_t lastFrameStart_ = 0;
    float lastPower_ = 10.0f;
    bool stopping_ = false;
};

PlayRun Play(const Player& s) {
    TestGame t(BuiltProgramDir());
    GameState& g = t.g();
    MenuClick(g, s.Difficulty);
    MenuClick(g, s.StartMode);
    t.Menu.SetChecked(MenuItem::Invincible, s.Invincible);
    Bot bot(t);
    t.Events.OnService = [&bot](int) { bot.Service(); };
    GameMain(g);
    return bot.Finish();
}

std::string Describe(const Player& s, const PlayRun& run) {
    std::ostringstream out;
    out << std::fixed << std::setprecision(1);
    for (const StageRun& st : run.Stages) {
        out << "[ play     ] " << s.Name << ", "
            << (st.StageNo == 0 ? "score attack" : "stage " + std::to_string(st.StageNo)) << ": " << st.Frames
            << " frames (" << Seconds(st.Frames) << " s)" << (st.Cleared ? "" : ", not cleared")
            << "; most bullets at once " << st.MostBullets << "; hits " << st.Hits << " (" << st.HitsByBoss
            << " in boss fights)"
            << "; most enemy slots " << st.MostSlots;
        for (const BossFight& b : st.Bosses) {
            out << "; boss " << b.Kind << " in at " << Seconds(b.Entered) << " s";
            if (b.Destroyed >= 0) out << ", destroyed at " << Seconds(b.Destroyed) << " s";
            if (b.Left) out << ", left without being destroyed";
        }
        out << "\n";
    }
    out << "[ play     ] " << s.Name << ": " << run.Frames << " frames in all"
        << (run.ShipLost ? ", the ship was lost" : "") << (run.GaveUp ? ", given up" : "")
        << (run.EndingRequested ? ", the ending was reached" : "") << "\n";
    return out.str();
}

void Report(const Player& s, const PlayRun& run) {
    const std::string text = Describe(s, run);
    std::cout << text;
    ::testing::Test::RecordProperty(s.Name, text);
}

// Every boss that entered the stage fell there, and at least one came.
void ExpectEveryBossDestroyed(const StageRun& st) {
    EXPECT_FALSE(st.Bosses.empty()) << "stage " << st.StageNo << " brought no boss";
    for (const BossFight& b : st.Bosses) {
        EXPECT_GE(b.Destroyed, 0) << "boss " << b.Kind << " of stage " << st.StageNo << " was not destroyed";
        EXPECT_FALSE(b.Left) << "boss " << b.Kind << " of stage " << st.StageNo << " left without being destroyed";
    }
    // No spawn may depend on finding a free slot: one must be left once a frame's spawns are in.
    EXPECT_LT(st.MostSlots, 31) << "stage " << st.StageNo << " filled every enemy slot";
}

std::vector<int> BossKinds(const StageRun& st) {
    std::vector<int> kinds;
    for (const BossFight& b : st.Bosses) kinds.push_back(b.Kind);
    return kinds;
}

TEST(WholeGameTest, InvincibleBotPlaysTheNormalGameToTheEnding) {
    const Player setup = {"Normal, invincible", MenuItem::Normal, MenuItem::DigestNone, true};
    const PlayRun run = Play(setup);
    Report(setup, run);
    EXPECT_FALSE(run.GaveUp);
    EXPECT_FALSE(run.ShipLost);
    for (int16_t no = 1; no <= 3; ++no) {
        const StageRun* st = run.Stage(no);
        ASSERT_NE(st, nullptr) << "stage " << no << " never began";
        EXPECT_TRUE(st->Cleared) << "stage " << no;
        ExpectEveryBossDestroyed(*st);
    }
    EXPECT_TRUE(run.EndingRequested);
    EXPECT_TRUE(run.ReturnedToTitle);

    for (const auto& [no, bosses] : kStageBosses) {
        const StageRun& st = *run.Stage(no);
        EXPECT_EQ(BossKinds(st), bosses) << "stage " << no;
        EXPECT_GE(Seconds(st.Frames), kStageMinSeconds) << "stage " << no << " is too short";
        EXPECT_LE(Seconds(st.Frames), kStageMaxSeconds) << "stage " << no << " is too long";
    }
}

TEST(WholeGameTest, InvincibleBotPlaysScoreAttackBackToTheTitle) {
    const Player setup = {"Score attack, invincible", MenuItem::Normal, MenuItem::DigestScoreAttack, true};
    const PlayRun run = Play(setup);
    Report(setup, run);
    EXPECT_FALSE(run.GaveUp);
    ASSERT_EQ(run.Stages.size(), 1u);
    const StageRun& st = run.Stages[0];
    EXPECT_EQ(st.StageNo, 0);
    EXPECT_TRUE(st.Cleared);
    ExpectEveryBossDestroyed(st);
    EXPECT_TRUE(run.ReturnedToTitle);
    EXPECT_FALSE(run.EndingRequested);

    EXPECT_GE(Seconds(st.Frames), kAttackMinSeconds) << "score attack is too short";
    EXPECT_LE(Seconds(st.Frames), kAttackMaxSeconds) << "score attack is too long";
}

// A newcomer on Easy must get to see stage 2; how much further the bot gets is only reported.
TEST(WholeGameTest, MortalBotClearsStageOneOnEasy) {
    const Player setup = {"Easy", MenuItem::Easy, MenuItem::DigestNone, false};
    const PlayRun run = Play(setup);
    Report(setup, run);
    const StageRun* st = run.Stage(1);
    ASSERT_NE(st, nullptr);
    EXPECT_TRUE(st->Cleared) << "the bot was lost in stage 1 after " << st->Hits << " hits";
    EXPECT_NE(run.Stage(2), nullptr);
    EXPECT_FALSE(run.GaveUp);
}

// How far the same player gets at the other difficulties, and how hard it is pressed on the way;
// only that every game comes to an end is asserted.
TEST(WholeGameTest, MortalBotOnNormalAndHardComesToAnEnd) {
    const Player setups[] = {
        {"Normal", MenuItem::Normal, MenuItem::DigestNone, false},
        {"Hard", MenuItem::Hard, MenuItem::DigestNone, false},
    };
    for (const Player& s : setups) {
        const PlayRun run = Play(s);
        Report(s, run);
        EXPECT_FALSE(run.GaveUp) << s.Name;
        EXPECT_TRUE(run.ShipLost || run.EndingRequested) << s.Name;
    }
}

}  // namespace
