// The commands an appearance table can hold in place of an enemy type.
#pragma once

#include <cstdint>

enum class StageCommand : int16_t {
    StageClear = 247,    // clear bonus and the clear banner
    NextStage = 248,     // on to the next stage, the title or the ending
    BossMusicEnd = 249,  // wait for the boss's death, then stop the music
    BossEntrance = 250,  // boss music and the boss sheet
    WaitBoss = 251,      // wait for the boss's death
    Restart = 255,       // back to the first record
    Repeat = 256,        // jump back to record X, Y times, reloading Y from Power
};

// Enemy types a record can spawn; the boss types have their own sheets and strength.
constexpr int16_t kFirstCommand = 239;  // from here on a record spawns nothing
constexpr int16_t kFirstBossKind = 37;
