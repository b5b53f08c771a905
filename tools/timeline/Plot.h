// The timeline as a picture: one panel a stage, one column group a second. Bars are the bullets
// fired in the second, the line the most bullets in flight at once (the table's size at the top),
// red where the table was full, grey where a boss fought; ticks above show the enemies appearing.
#pragma once

#include <filesystem>
#include <vector>

#include "playbot/Record.h"

// Writes the PNG; false (with nothing written) if it cannot.
bool WriteTimelinePng(const std::filesystem::path& file, const playbot::GameRecord& game,
                      const std::vector<playbot::StageRecord>& stages);
