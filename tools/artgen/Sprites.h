// The sprite geometry of the enemy and boss sheets, read from content/art/sprites.txt: one sprite a
// line, "<sheet> <name> <x> <y> <width> <height> <frames>", '#' starts a comment. Frame f of a
// sprite lies at (x + f * width, y), its mask directly below at (x + f * width, y + height).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/Vocabulary.h"

namespace art {

struct SpriteDef {
    int sheet = 0;
    std::string name;
    int x = 0, y = 0, width = 0, height = 0, frames = 0;
    int line = 0;
};

// Reads and checks the file: known sheets, unique names, every cell and mask on its sheet, no two
// sprites overlapping. False with a one-line reason in `error`.
bool ReadSprites(const std::filesystem::path& file, std::vector<SpriteDef>& out, std::string& error);
// The stage pictures' boss sheets (203 to 206) hold, below each boss's cells, kBossWearRows rows of
// the same cells worn by battle: row d at (x + f * width, y + 2 * d * height), its mask under it.
// The sheet whose sprites a worn sheet shows: 200, 201 and 202 for 204, 205 and 206; stage 3's own
// sheet 203 carries its own. 0 for a sheet without rows of wear.
int CarriedSheet(int sheet);
// Width and height of a sheet by its resource number; {0, 0} for an unknown one.
std::pair<int, int> SheetSize(int sheet);

}  // namespace art
