// The stage plan: what each stage loads when it begins (its appearance table, its background and
// its piece of music), and which DIGEST start mode begins a game there. Stage setup and the change
// from one stage to the next both read it; so does the name of each start mode's file.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/Records.h"

// Where a game begins, as the DIGEST menu chooses it: the numbers are the ones the state, the
// replays and the command line's --mode keep.
enum class StartKind : uint8_t { Normal = 0, Stage2 = 2, Stage3 = 3, ScoreAttack = 4 };

struct StagePlan {
    StartKind StartMode;
    int16_t StageNo;              // 0 is the score attack's one stage
    const char* Table;            // its appearance file
    std::string_view Background;  // resource name of the background picture; empty: none (black)
    const char* Music;
};

inline constexpr StagePlan kStagePlans[] = {
    {StartKind::Normal, 1, kStage1File, "101", "Stage1.mid"},
    {StartKind::Stage2, 2, kStage2File, "", "Stage2.Mid"},
    {StartKind::Stage3, 3, kStage3File, "101", "Stage3.Mid"},
    {StartKind::ScoreAttack, 0, kAttackFile, "", "Atacck.Mid"},
};

// The plan a start mode begins with; nullptr for a mode that has none.
constexpr const StagePlan* PlanForStartMode(StartKind startMode) {
    for (const StagePlan& p : kStagePlans)
        if (p.StartMode == startMode) return &p;
    return nullptr;
}

// The plan a normal game moves on to when stage stageNo - 1 ends (stage 2 or 3); nullptr after
// the last stage, when the ending follows.
constexpr const StagePlan* NextStagePlan(int stageNo) {
    for (const StagePlan& p : kStagePlans)
        if (p.StageNo == stageNo && p.StageNo > 1) return &p;
    return nullptr;
}
