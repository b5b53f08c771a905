// What a headless game shows frame by frame, and the figures the content is judged by: bullets
// fired a second, how full the bullet table gets and for how long, how low the bosses come, how
// often the ship is hit and what it scores.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "playbot/Headless.h"
#include "playbot/Pilots.h"

namespace playbot {

struct FrameRecord {
    int16_t StageNo = 0;
    int Fired = 0;         // enemy bullets that appeared in this frame
    int Live = 0;          // enemy bullets in flight at the frame's end
    bool Full = false;     // every slot of the bullet table taken
    int BossKind = -1;     // the boss fighting in this frame; -1 none
    float BossBottom = 0;  // the lowest row a boss's body reaches in this frame
    int Hits = 0;          // hits on the ship in this frame
    int32_t Score = 0;
    std::vector<uint8_t> Spawned;  // kinds of the enemies that appeared in this frame
};

struct GameRecord {
    std::vector<FrameRecord> Frames;
    int TableSlots = 0;  // slots of the bullet table in use
    bool ShipLost = false;
    bool GaveUp = false;  // the frame limit ran out
    bool EndingReached = false;
    int32_t FinalScore = 0;
    float PowerLeft = 0;
};

// Plays one game from its start with the pilot until it ends, the ship is lost (the player then
// leaves with Escape) or `frameLimit` frames have passed.
GameRecord PlayGame(const GameSetup& setup, PilotKind pilot, int frameLimit = 40000);

struct BossRecord {
    int Kind = 0;
    int Frames = 0;
    int Fired = 0;
    float LowestRow = 0;  // the lowest row its body reached
    double BulletsPerSecond() const;
};

// One stage of a game (score attack counts as stage 0). Its play is the stretch from its first enemy
// to its first boss; its boss fights are the frames in which a boss lives.
struct StageRecord {
    int16_t StageNo = 0;
    int First = 0;  // index of its first frame in the game's record
    int Frames = 0;
    int PlayFirst = 0, PlayFrames = 0;  // its play, as a stretch of the game's frames
    int PlayFired = 0;
    // Its opening: the first kOpeningSeconds of the stage from its first frame (banner included),
    // what a beginner meets before anything else.
    int OpeningFrames = 0, OpeningFired = 0;
    int FewestInTenSeconds = 0;  // fewest bullets fired in a 10-second stretch of its play
    int LongestFull = 0;         // longest run of frames with the bullet table full, anywhere in it
    int Hits = 0;
    int32_t ScoreAtEnd = 0;
    std::vector<BossRecord> Bosses;
    double PlayBulletsPerSecond() const;
    double OpeningBulletsPerSecond() const;
};

constexpr double kOpeningSeconds = 45;

std::vector<StageRecord> Stages(const GameRecord& game);
const StageRecord* FindStage(const std::vector<StageRecord>& stages, int16_t no);

// Frames in a stretch of seconds of game time.
constexpr int FramesIn(double seconds) {
    return static_cast<int>(seconds / kFrameSeconds + 0.5);
}

}  // namespace playbot
