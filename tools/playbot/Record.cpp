/*
 * Turns one headless game into per-frame records, then into per-stage figures. PlayGame hooks a
 * Recorder to the event servicing: each servicing overwrites the picture of the current frame, and
 * the first servicing of the next frame commits it by comparing it with the frame before. Stages
 * afterwards cuts the committed frames into runs of one stage number and summarises each, without
 * touching the game again.
 */
#include "playbot/Record.h"

#include <algorithm>
#include <array>

namespace playbot {

namespace {

// What the recorder keeps of the state at a servicing, to compare with the next frame's.
struct Snapshot {
    // The sizes bound the indices that LastBullet (127) and LastEnemy (63) let through.
    std::array<uint8_t, 128> BulletFlags{};
    std::array<EnemyMode, 64> Modes{};
};

class Recorder {
public:
    Recorder(Headless& game, PilotKind pilot, int frameLimit)
        : game_(game), pilot_(MakePilot(pilot)), frameLimit_(frameLimit) {}

    void Service() {
        GameState& g = game_.g();
        KeyStateTable& keys = game_.Keys();
        if (g.Where == Scene::Ending) {
            record_.EndingReached = true;
            keys.KeyDown(VK_SPACE);  // leave the staff roll as soon as it lets us
            keys.KeyDown(VK_ESCAPE);
            return;
        }
        // A frame can be serviced more than once, so a changed FrameStartTime marks a new one;
        // started_ covers the very first, when there is no earlier time to compare.
        const bool newFrame = !started_ || g.FrameStartTime != lastFrameStart_;
        lastFrameStart_ = g.FrameStartTime;
        if (newFrame) {
            if (started_) Commit();
            started_ = true;
            current_ = FrameRecord{};
        }
        // Checked at every servicing, so several hits within one frame count separately; the small
        // margin keeps rounding from counting as a hit.
        if (g.MyPower < lastPower_ - 1e-4f) ++current_.Hits;
        lastPower_ = g.MyPower;
        Observe(g);
        // After Stop the frames are still recorded, but the pilot no longer steers, which would
        // disturb the held Escape.
        if (stopping_) return;
        if (g.MyDead) {
            record_.ShipLost = true;
            Stop();
        } else if (static_cast<int>(record_.Frames.size()) >= frameLimit_) {
            record_.GaveUp = true;
            Stop();
        } else {
            pilot_->Steer(g, keys, newFrame);
        }
    }

    GameRecord Finish() {
        // No later frame start will commit the frame still open, so it is done here; after the
        // ending it is left out.
        if (started_ && !record_.EndingReached) Commit();
        const GameState& g = game_.g();
        record_.FinalScore = g.Score;
        record_.PowerLeft = g.MyPower;
        return record_;
    }

private:
    int LastBullet(const GameState& g) const {
        return std::min<int>({g.EneShotMax, static_cast<int>(g.EneShot.size()) - 1, 127});
    }
    int LastEnemy(const GameState& g) const {
        return std::min<int>({g.EnemyMax, static_cast<int>(g.Enemy.size()) - 1, 63});
    }

    // The state as it stands now; the last servicing of a frame leaves the frame's end.
    void Observe(const GameState& g) {
        current_.StageNo = g.StageNo;
        current_.Score = g.Score;
        // Starting from an empty snapshot makes slots beyond the current last index read as 0
        // rather than keep old values.
        latest_ = Snapshot{};
        for (int i = 0; i <= LastBullet(g); ++i) latest_.BulletFlags[i] = g.EneShot[static_cast<std::size_t>(i)].Flag;
        for (int i = 0; i <= LastEnemy(g); ++i) latest_.Modes[i] = g.Enemy[static_cast<std::size_t>(i)].Mode;
        current_.BossKind = -1;
        current_.BossBottom = 0;
        for (int i = 0; i <= LastEnemy(g); ++i) {
            const EnemyInstance& e = g.Enemy[static_cast<std::size_t>(i)];
            if (!IsBoss(e)) continue;
            current_.BossKind = e.Kind;
            // With several bosses alive, the kind is that of the highest slot, while the bottom
            // edge is the lowest on screen of them all.
            current_.BossBottom = std::max(current_.BossBottom, e.Y + g.EnemyType[e.Kind].Height);
        }
        kinds_.fill(0);
        for (int i = 0; i <= LastEnemy(g); ++i) kinds_[i] = g.Enemy[static_cast<std::size_t>(i)].Kind;
        record_.TableSlots = LastBullet(g) + 1;
    }

    // Closes the frame by comparing latest_ with previous_. A shot counts as fired when its slot
    // holds flag 1 now and did not before: with 30 slots, 27 of them at 1 before, 3 newly at 1
    // make Fired 3 equal freeBefore 3, so Full is set. A table with no free slot beforehand gives
    // 0 equal to 0 and is full too.
    void Commit() {
        FrameRecord f = current_;
        int freeBefore = 0;
        for (int i = 0; i < record_.TableSlots; ++i) {
            f.Live += latest_.BulletFlags[i] == 1;
            f.Fired += latest_.BulletFlags[i] == 1 && previous_.BulletFlags[i] != 1;
            freeBefore += previous_.BulletFlags[i] != 1;
        }
        // The volleys of a frame fill free slots before any bullet of the frame moves on or away:
        // when they took every slot that was free, the table was full and the rest went unfired.
        f.Full = f.Fired == freeBefore;
        for (std::size_t i = 0; i < latest_.Modes.size(); ++i)
            if (latest_.Modes[i] == EnemyMode::Alive && previous_.Modes[i] == EnemyMode::Free)
                f.Spawned.push_back(kinds_[i]);
        // Only after both comparisons may the new state become the old one.
        previous_ = latest_;
        record_.Frames.push_back(std::move(f));
    }

    // Escape ends the game at the next frame.
    void Stop() {
        // Releasing everything first drops the keys the pilot left held.
        game_.Keys().ReleaseAll();
        game_.Keys().KeyDown(VK_ESCAPE);
        stopping_ = true;
    }

    Headless& game_;
    std::unique_ptr<Pilot> pilot_;
    int frameLimit_;
    GameRecord record_;
    FrameRecord current_;
    Snapshot latest_, previous_;
    std::array<uint8_t, 64> kinds_{};
    int32_t lastFrameStart_ = 0;
    float lastPower_ = 10.0f;
    bool started_ = false;
    bool stopping_ = false;
};

// Slides a window over the frames, adding the one that enters and taking off the one that leaves.
// Shots of 3, 0, 1, 2 with a window of 2 give sums 3, 1, 3, so the answer is 1. A range shorter
// than the window is summed whole.
int FewestInWindow(const std::vector<FrameRecord>& frames, int first, int count, int window) {
    if (count <= 0) return 0;
    window = std::min(window, count);
    int sum = 0;
    for (int i = first; i < first + window; ++i) sum += frames[static_cast<std::size_t>(i)].Fired;
    int fewest = sum;
    for (int i = first + window; i < first + count; ++i) {
        sum += frames[static_cast<std::size_t>(i)].Fired - frames[static_cast<std::size_t>(i - window)].Fired;
        fewest = std::min(fewest, sum);
    }
    return fewest;
}

// Needs count to be at least 1, as the stage number is read from the first frame.
StageRecord Summarise(const std::vector<FrameRecord>& frames, int first, int count) {
    StageRecord s;
    s.StageNo = frames[static_cast<std::size_t>(first)].StageNo;
    s.First = first;
    s.Frames = count;
    int playFirst = -1, playEnd = -1, full = 0;
    for (int i = first; i < first + count; ++i) {
        const FrameRecord& f = frames[static_cast<std::size_t>(i)];
        if (playFirst < 0 && !f.Spawned.empty()) playFirst = i;
        if (playEnd < 0 && f.BossKind >= 0) playEnd = i;
        full = f.Full ? full + 1 : 0;
        s.LongestFull = std::max(s.LongestFull, full);
        s.Hits += f.Hits;
        s.ScoreAtEnd = f.Score;
        if (f.BossKind >= 0) {
            // A new record starts when the kind changes or the boss was absent in the frame
            // before. At the first frame Bosses is empty, which ends the test before i - 1 could
            // reach outside the stage.
            if (s.Bosses.empty() || s.Bosses.back().Kind != f.BossKind ||
                frames[static_cast<std::size_t>(i - 1)].BossKind != f.BossKind)
                s.Bosses.push_back(BossRecord{f.BossKind});
            BossRecord& b = s.Bosses.back();
            ++b.Frames;
            b.Fired += f.Fired;
            b.LowestRow = std::max(b.LowestRow, f.BossBottom);
        }
    }
    if (playFirst < 0) playFirst = first;
    // Play runs from the first spawn up to the first boss frame. With first 1000, a spawn at 1040
    // and a boss at 1400, that is 360 frames; without a boss at or after the first spawn it runs
    // to the end of the stage.
    if (playEnd < 0 || playEnd < playFirst) playEnd = first + count;
    s.PlayFirst = playFirst;
    s.PlayFrames = playEnd - playFirst;
    for (int i = playFirst; i < playEnd; ++i) s.PlayFired += frames[static_cast<std::size_t>(i)].Fired;
    s.FewestInTenSeconds = FewestInWindow(frames, playFirst, s.PlayFrames, FramesIn(10));
    s.OpeningFrames = std::min(count, FramesIn(kOpeningSeconds));
    for (int i = first; i < first + s.OpeningFrames; ++i) s.OpeningFired += frames[static_cast<std::size_t>(i)].Fired;
    return s;
}

}  // namespace

double BossRecord::BulletsPerSecond() const {
    // 50 shots over 100 frames are 50 / 3.9 s, about 12.8 a second; no frames give 0 instead of a
    // division by zero.
    return Frames ? Fired / (Frames * kFrameSeconds) : 0;
}

double StageRecord::PlayBulletsPerSecond() const {
    return PlayFrames ? PlayFired / (PlayFrames * kFrameSeconds) : 0;
}

double StageRecord::OpeningBulletsPerSecond() const {
    return OpeningFrames ? OpeningFired / (OpeningFrames * kFrameSeconds) : 0;
}

GameRecord PlayGame(const GameSetup& setup, PilotKind pilot, int frameLimit) {
    Headless game(setup);
    Recorder recorder(game, pilot, frameLimit);
    // The lambda refers to the local recorder, which outlives Play; Finish must wait until the
    // game has returned.
    game.Play([&recorder] { recorder.Service(); });
    return recorder.Finish();
}

std::vector<StageRecord> Stages(const GameRecord& game) {
    std::vector<StageRecord> stages;
    const auto& frames = game.Frames;
    int first = 0;
    // Going one past the last frame closes the final run, and the size test comes first so that
    // this index is never read. Stage numbers 1, 1, 2 give runs of 2 and 1 frames; no frames give
    // no stages.
    for (int i = 1; i <= static_cast<int>(frames.size()); ++i) {
        if (i == static_cast<int>(frames.size()) ||
            frames[static_cast<std::size_t>(i)].StageNo != frames[static_cast<std::size_t>(first)].StageNo) {
            stages.push_back(Summarise(frames, first, i - first));
            first = i;
        }
    }
    return stages;
}

// The result points into the caller's vector, so it lasts only as long as that vector stays
// unchanged; of several runs with the same number the first is found.
const StageRecord* FindStage(const std::vector<StageRecord>& stages, int16_t no) {
    for (const StageRecord& s : stages)
        if (s.StageNo == no) return &s;
    return nullptr;
}

}  // namespace playbot
