// Mock-ups of play for the contact sheet: the pictures combined the way the game draws them (masks
// with AND, sprites and effects with OR), so a reviewer sees bullets over hulls and explosions.
#pragma once

#include <string>
#include <vector>

#include "Paint.h"
#include "Sprites.h"

namespace art {
std::vector<Picture> MockScenes(const std::vector<Picture>& pictures, const std::vector<SpriteDef>& sprites);

// The ending as the roll climbs past its last lines with the logo following them, printed in the
// game's own font from the staff file's text.
Picture MockEnding(const std::vector<Picture>& pictures, const std::string& staffText);
}  // namespace art
