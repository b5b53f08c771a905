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

// A seed of the design's own, so every frame and every build of a boss shows the same wounds.
uint32_t WearSeed(const std::string& name) {
    uint32_t h = 2166136261u;
    for (unsigned char ch : name) h = (h ^ ch) * 16777619u;
    return h;
}

// The sheet's sprites, each frame drawn with its mask below it. A worn sheet draws the sprites of
// the sheet it carries, and under each cell its rows of wear, worse from row to row.
Picture SheetOf(int sheet, const std::vector<SpriteDef>& sprites) {
    auto [w, h] = SheetSize(sheet);
    Picture pic = MakePicture(std::to_string(sheet), w, h);
    const int carried = CarriedSheet(sheet);
    const int rows = carried != 0 ? 1 + kBossWearRows : 1;
    for (const SpriteDef& d : sprites) {
        if (d.sheet != (carried != 0 ? carried : sheet)) continue;
        for (int f = 0; f < d.frames; ++f) {
            Canvas whole(d.width, d.height);
            whole.ShadowDepth = std::clamp(static_cast<float>(std::min(d.width, d.height)) / 24.0f, 1.0f, 3.0f);
            if (!DrawDesign(d.name, whole, f, d.frames))
                throw std::runtime_error("sprites.txt line " + std::to_string(d.line) + ": no design is called " +
                                         d.name);
            // The frame is drawn once; each row of wear works on a copy of it.
            for (int wear = 0; wear < rows; ++wear) {
                Canvas c = whole;
                Wear(c, wear, WearSeed(d.name));
                int x = d.x + f * d.width, y = d.y + 2 * wear * d.height;
                PlaceMasked(pic, c, x, y, x, y + d.height);
            }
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
