// The words the tables speak: the commands an appearance record can hold in place of an enemy
// type, the flags of a movement step, the enemy kinds with their own sheets, and the names the
// tables' text form gives the commands. The game, the text sources, the dump, the editors and the
// tests all read them from here.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "core/Records.h"

enum class StageCommand : int16_t {
    Pause = 240,         // a pure wait, as the designers write one
    StageClear = 247,    // clear bonus and the clear banner
    NextStage = 248,     // on to the next stage, the title or the ending
    BossMusicEnd = 249,  // wait for the boss's death, then stop the music
    BossEntrance = 250,  // boss music and the boss sheet
    WaitBoss = 251,      // wait for the boss's death
    Restart = 255,       // back to the first record
    Repeat = 256,        // jump back to record X, Y times, reloading Y from Power
};

// From here on a record spawns nothing: any number the script does not know is a pure wait.
constexpr int16_t kFirstCommand = 239;
// An appearance X of exactly this asks for a random column.
constexpr float kRandomColumn = 700.0f;

// Enemy kinds: 0..36 are drawn from the enemy sheet, 37..40 are bosses from a boss sheet of their
// own, 41..49 are not drawn at all.
constexpr int16_t kFirstBossKind = 37;
constexpr int16_t kLastBossKind = 40;
// The last battle's boss: it clears the scene for itself.
constexpr int16_t kFinalBossKind = 39;

// The picture resources the enemies are drawn from.
constexpr int kEnemySheet = 250;
constexpr int kFirstBossSheet = 200;  // 200, 201, 202: the bosses of stage 1, stage 2 and the last battle
constexpr int kLastBossSheet = 203;   // 203: stage 3's own, shown with the stage pictures
// With the stage pictures a boss sheet also shows each boss worn by battle: below the boss's cells
// lie this many rows of the same cells, worse from row to row (row d at y + 2 * d * height).
constexpr int kBossWearRows = 2;

// What a movement step's Flag tells the interpreter. 1..11 fire the volley of that number;
// 0 and 12..252 are plain steps.
namespace MoveFlag {
constexpr uint8_t FirstVolley = 1;
constexpr uint8_t LastVolley = 11;
constexpr uint8_t Jump = 253;
constexpr uint8_t Repeat = 254;
constexpr uint8_t End = 255;
}  // namespace MoveFlag

// The stage commands by the words of the tables' text form.
struct StageCommandWord {
    StageCommand Command;
    std::string_view Word;
};
inline constexpr StageCommandWord kStageCommandWords[] = {
    {StageCommand::Pause, "pause"},       {StageCommand::StageClear, "clear"},
    {StageCommand::NextStage, "next"},    {StageCommand::BossMusicEnd, "bosswait"},
    {StageCommand::BossEntrance, "boss"}, {StageCommand::WaitBoss, "bosswait2"},
    {StageCommand::Restart, "restart"},   {StageCommand::Repeat, "repeat"},
};

constexpr int16_t CommandNo(StageCommand c) {
    return static_cast<int16_t>(c);
}
constexpr bool IsBossKind(int no) {
    return no >= kFirstBossKind && no <= kLastBossKind;
}
// The word of a command record, if the text form has one for it.
constexpr std::optional<std::string_view> CommandWord(int16_t no) {
    for (const StageCommandWord& w : kStageCommandWords)
        if (CommandNo(w.Command) == no) return w.Word;
    return std::nullopt;
}
constexpr std::optional<StageCommand> CommandByWord(std::string_view word) {
    for (const StageCommandWord& w : kStageCommandWords)
        if (w.Word == word) return w.Command;
    return std::nullopt;
}
