/*
 * Draws the numbered sprite sheets from the sprite table. SheetOf renders each frame of a matching
 * entry on its own canvas and places picture and mask at the cells the entry gives, so the table
 * alone decides the layout.
 */
#include <algorithm>
#include <stdexcept>

#include "Sheets.h"

namespace art {

bool DrawDesign(const std::string& name, Canvas& c, int frame, int frames) {
    return DrawEnemyDesign(name, c, frame, frames) || DrawBossDesign(name, c, frame, frames);
}

bool HasDesign(const std::string& name) {
    return HasEnemyDesign(name) || HasBossDesign(name);
}

namespace {

Picture SheetOf(int sheet, const std::vector<SpriteDef>& sprites) {
    auto [w, h] = SheetSize(sheet);
    Picture pic = MakePicture(std::to_string(sheet), w, h);
    for (const SpriteDef& d : sprites) {
        if (d.sheet != sheet) continue;
        for (int f = 0; f < d.frames; ++f) {
            Canvas c(d.width, d.height);
            // Shadow depth grows with the shorter side, held between 1 and 3: a 48 x 64 frame gets
            // 2.
            c.ShadowDepth = std::clamp(static_cast<float>(std::min(d.width, d.height)) / 24.0f, 1.0f, 3.0f);
            if (!DrawDesign(d.name, c, f, d.frames))
                throw std::runtime_error("sprites.txt line " + std::to_string(d.line) + ": no design is called " +
                                         d.name);
            int x = d.x + f * d.width;
            // The mask goes one frame height below its picture, where Enemy in Scene.cpp reads it.
            PlaceMasked(pic, c, x, d.y, x, d.y + d.height);
        }
    }
    return pic;
}

}  // namespace

Picture MakeEnemySheet(const std::vector<SpriteDef>& sprites) {
    return SheetOf(250, sprites);
}
Picture MakeBossSheet(int sheet, const std::vector<SpriteDef>& sprites) {
    return SheetOf(sheet, sprites);
}

}  // namespace art
