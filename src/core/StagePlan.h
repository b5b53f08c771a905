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
    // With the stage pictures chosen: the stage's own background, never another stage's.
    std::string_view OwnBackground;
};

inline constexpr StagePlan kStagePlans[] = {
    {StartKind::Normal, 1, kStage1File, "101", "Stage1.mid", "104"},
    {StartKind::Stage2, 2, kStage2File, "", "Stage2.Mid", "105"},
    {StartKind::Stage3, 3, kStage3File, "101", "Stage3.Mid", "106"},
    {StartKind::ScoreAttack, 0, kAttackFile, "", "Atacck.Mid", "107"},
};

// The background a stage begins with: its own with the stage pictures chosen, else the plan's.
constexpr std::string_view StageBackground(const StagePlan& plan, bool stagePictures) {
    return stagePictures ? plan.OwnBackground : plan.Background;
}

// A boss sheet as the game shows it: with the stage pictures chosen, the same sheet with the rows
// of wear below every boss (204, 205 and 206 for 200, 201 and 202).
constexpr std::string_view ShownBossSheet(std::string_view sheet, bool stagePictures) {
    if (!stagePictures) return sheet;
    if (sheet == "200") return "204";
    if (sheet == "201") return "205";
    if (sheet == "202") return "206";
    return sheet;
}

// The sheet the boss entrance loads for a stage: Bastion's for stages 1 and 3 (stage 3's mid-boss
// is drawn from it), Reaver's for stage 2, none in the score attack. With the stage pictures chosen,
// stage 3 has a sheet of its own, laid out as Bastion's with its rows of wear, whose mid-boss is a
// machine of its own.
constexpr std::string_view StageBossSheet(int stageNo, bool stagePictures) {
    if (stageNo == 3 && stagePictures) return "203";
    if (stageNo == 1 || stageNo == 3) return ShownBossSheet("200", stagePictures);
    if (stageNo == 2) return ShownBossSheet("201", stagePictures);
    return "";
}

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
