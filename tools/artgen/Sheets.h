// Every image of the resource set, each drawn by its own routine.
#pragma once

#include <string>
#include <vector>

#include "Paint.h"
#include "Sprites.h"

namespace art {

// The player's ship in its own 64-unit frame; roll -1 banks left, +1 right. Drawn at any scale by
// setting the canvas's Scale and Offset.
void DrawShip(Canvas& c, int roll);

Picture MakeChr();
Picture MakeMyShotPic();
Picture MakeEneShotPic();
// A six-frame explosion row of the given cell size.
Picture MakeExplosions(const std::string& name, int cell, uint32_t seed);
// The sheets of sprites.txt; they throw std::runtime_error for a name with no design.
Picture MakeEnemySheet(const std::vector<SpriteDef>& sprites);
Picture MakeBossSheet(int sheet, const std::vector<SpriteDef>& sprites);
Picture MakeSpace();
// The stages' own backgrounds, shown with the stage pictures chosen: 104, 105 and 106 for stages 1
// to 3, 107 for the score attack.
std::vector<Picture> MakeStageBackdrops();
Picture MakeTitle();
Picture MakeCredits(const std::vector<std::string>& lines);
Picture MakeMessages();
Picture MakeLogoPic();

// Battle wear on a drawn machine, level 1 or 2 (0 leaves it whole): soot on the hull, torn plates
// glowing at their edges and, worse worn, fires in the tears. Only drawn pixels change, so the
// sprite keeps its mask; the same seed tears the same places at both levels.
void Wear(Canvas& c, int level, uint32_t seed);

// Draws one enemy or boss design by its name into a frame-sized canvas; false for an unknown name.
bool DrawDesign(const std::string& name, Canvas& c, int frame, int frames);
bool HasDesign(const std::string& name);
bool HasEnemyDesign(const std::string& name);
bool HasBossDesign(const std::string& name);
bool DrawEnemyDesign(const std::string& name, Canvas& c, int frame, int frames);
bool DrawBossDesign(const std::string& name, Canvas& c, int frame, int frames);
// The game's logo lettering, centred on cx with its glow's top at `top`, about `width` pixels wide.
void DrawLogo(Canvas& c, float cx, float top, float width);

}  // namespace art
