// The three game data tables and their files: appearance tables (stages), enemy types and movement
// patterns. Files are whole tables, little-endian and packed, no header.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "core/Records.h"
#include "core/StagePlan.h"

// The appearance file that belongs to a start mode: 0 STAGE1, 2 STAGE2, 3 STAGE3, 4 Attack.
// Any other mode has none (empty string).
std::string StageFileName(StartKind startMode);

// Whole-table reads. A missing or short file reads what is there, zeros the rest and says so on
// stderr; the result tells how many bytes were found (-1 when the file could not be opened).
long ReadStageTable(const std::filesystem::path& file, StageTable& table);
long ReadEnemyTypeTable(const std::filesystem::path& file, EnemyTypeTable& table);
long ReadEneMoveTable(const std::filesystem::path& file, EneMoveTable& table);

// Whole-table writes, atomic; bytes past the table in an existing file are kept. On failure the old
// file stays whole, the reason goes to stderr and into *error, and false is returned.
bool WriteStageTable(const std::filesystem::path& file, const StageTable& table, std::string* error = nullptr);
bool WriteEnemyTypeTable(const std::filesystem::path& file, const EnemyTypeTable& table, std::string* error = nullptr);
bool WriteEneMoveTable(const std::filesystem::path& file, const EneMoveTable& table, std::string* error = nullptr);

// The tables as the exact bytes of their files, and back. Decoding copies bits, never converts: a NaN
// payload or a negative zero comes back as it went in. Bytes missing from a short input read as zero;
// bytes past the table are ignored.
std::vector<uint8_t> StageTableBytes(const StageTable& table);
std::vector<uint8_t> EnemyTypeTableBytes(const EnemyTypeTable& table);
std::vector<uint8_t> EneMoveTableBytes(const EneMoveTable& table);
void StageTableFromBytes(std::span<const uint8_t> bytes, StageTable& table);
void EnemyTypeTableFromBytes(std::span<const uint8_t> bytes, EnemyTypeTable& table);
void EneMoveTableFromBytes(std::span<const uint8_t> bytes, EneMoveTable& table);

// Replaces the first bytes of a file with `head`, atomically, keeping whatever lay beyond them in a
// longer existing file. The tables' writes are built on it; so is the content compiler.
bool ReplaceFileHead(const std::filesystem::path& file, std::span<const uint8_t> head, std::string* error = nullptr);
