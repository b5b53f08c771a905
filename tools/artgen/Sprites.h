// The sprite geometry of the enemy and boss sheets, read from content/art/sprites.txt: one sprite a
// line, "<sheet> <name> <x> <y> <width> <height> <frames>", '#' starts a comment. Frame f of a
// sprite lies at (x + f * width, y), its mask directly below at (x + f * width, y + height).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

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
// Width and height of a sheet by its resource number; {0, 0} for an unknown one.
std::pair<int, int> SheetSize(int sheet);

}  // namespace art
