// The three game data tables as the game holds them: appearance tables (stages), enemy types and
// movement patterns, their sizes and the names of their files.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

struct StageRec {
    float X = 0;
    float Y = 0;
    int16_t No = 0;
    int16_t Counter = 0;
    uint8_t Power = 0;
};

struct EnemyTypeRec {
    int16_t X = 0;
    int16_t Y = 0;
    int16_t Width = 0;
    int16_t Height = 0;
    uint8_t BomType = 0;
    uint8_t MoveNo = 0;
    uint8_t Score = 0;
};

struct EneMoveRec {
    float XInc = 0;
    float YInc = 0;
    uint8_t AnimFrame = 0;
    uint8_t Flag = 0;
};

constexpr int kStageRecords = 513;
constexpr int kEnemyTypes = 50;
constexpr int kPatterns = 50;
constexpr int kPatternSteps = 256;

constexpr std::size_t kStageRecSize = 13;
constexpr std::size_t kEnemyTypeRecSize = 11;
constexpr std::size_t kEneMoveRecSize = 10;
constexpr std::size_t kStageFileSize = kStageRecords * kStageRecSize;                  // 6669
constexpr std::size_t kEnemyTypeFileSize = kEnemyTypes * kEnemyTypeRecSize;            // 550
constexpr std::size_t kEneMoveFileSize = kPatterns * kPatternSteps * kEneMoveRecSize;  // 128000

using StageTable = std::array<StageRec, kStageRecords>;
using EnemyTypeTable = std::array<EnemyTypeRec, kEnemyTypes>;

// Element (p, s) lives at linear position p + 50 * s, the order of the file.
struct EneMoveTable {
    std::array<EneMoveRec, kPatterns * kPatternSteps> Linear{};
    EneMoveRec& operator()(int p, int s) { return Linear[static_cast<std::size_t>(p + kPatterns * s)]; }
    const EneMoveRec& operator()(int p, int s) const { return Linear[static_cast<std::size_t>(p + kPatterns * s)]; }
};

// File names, with their case.
inline constexpr const char* kStage1File = "STAGE1.DAT";
inline constexpr const char* kStage2File = "STAGE2.DAT";
inline constexpr const char* kStage3File = "STAGE3.DAT";
inline constexpr const char* kAttackFile = "Attack.DAT";
inline constexpr const char* kEnemyDataFile = "EnemyData.DAT";
inline constexpr const char* kEneMoveFile = "EneMove.DAT";
