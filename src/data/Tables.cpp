// Placeholder until this routine is built.
#include "data/Tables.h"

std::string StageFileName(int) { return {}; }
long ReadStageTable(const std::filesystem::path&, StageTable&) { return -1; }
long ReadEnemyTypeTable(const std::filesystem::path&, EnemyTypeTable&) { return -1; }
long ReadEneMoveTable(const std::filesystem::path&, EneMoveTable&) { return -1; }
bool WriteStageTable(const std::filesystem::path&, const StageTable&, std::string*) { return false; }
bool WriteEnemyTypeTable(const std::filesystem::path&, const EnemyTypeTable&, std::string*) { return false; }
bool WriteEneMoveTable(const std::filesystem::path&, const EneMoveTable&, std::string*) { return false; }
