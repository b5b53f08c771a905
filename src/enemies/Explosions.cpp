// Explosions: a destroyed enemy's slot plays the explosion its type names, drifting down, and is
// freed after the last frame. One tick, shared by every exploding slot, paces them all.
#include <algorithm>
#include <cmath>

#include "core/DrawList.h"
#include "core/Numeric.h"
#include "enemies/Enemies.h"

namespace {

constexpr int16_t kBomFrames = 7;  // six cells, then one frame of nothing
constexpr float kBomDrift = 8;

// The floor of a drawing position worked out in double precision, kept far outside any surface.
int32_t DrawCoordWide(double v) {
    constexpr double kLimit = 1 << 28;
    if (std::isnan(v)) return -static_cast<int32_t>(kLimit);
    return static_cast<int32_t>(std::clamp(std::floor(v), -kLimit, kLimit));
}

void DrawExplosion(const TableState& tables, SurfaceState& g, const EnemyInstance& e) {
    if (e.Kind >= kEnemyTypes) return;
    const EnemyTypeRec& t = tables.EnemyType[e.Kind];
    int frame = e.BomFrame;
    switch (t.BomType) {
        case 0:
            BitBlt(g.Crt, DrawCoord(e.X), DrawCoord(e.Y), 32, 32, g.BomPic, frame * 32, 0, Rop::Or);
            break;
        case 1:
            BitBlt(g.Crt, DrawCoord(e.X), DrawCoord(e.Y), 64, 64, g.BomPic64, frame * 64, 0, Rop::Or);
            break;
        case 2: {
            // The large one is centred across the enemy.
            int x = DrawCoordWide((t.Width - 128.5) / 2 + static_cast<double>(e.X));
            BitBlt(g.Crt, x, DrawCoord(e.Y), 128, 128, g.BomPic128, frame * 128, 0, Rop::Or);
            break;
        }
        default:
            break;  // no picture, but the explosion runs its course
    }
}

}  // namespace

void DrawExplosions(const PlayState& g, const TableState& tables, SurfaceState& surfaces) {
    int last = std::min<int>(g.EnemyMax, static_cast<int>(g.Enemy.size()) - 1);
    for (int i = 0; i <= last; ++i) {
        const EnemyInstance& e = g.Enemy[static_cast<std::size_t>(i)];
        if (e.Mode != EnemyMode::Exploding) continue;
        const DrawingOf marked(surfaces.Crt, {Drawn::Bom, static_cast<uint8_t>(i)});
        DrawExplosion(tables, surfaces, e);
    }
}

void AdvanceExplosions(PlayState& g) {
    int last = std::min<int>(g.EnemyMax, static_cast<int>(g.Enemy.size()) - 1);
    for (int i = 0; i <= last; ++i) {
        EnemyInstance& e = g.Enemy[static_cast<std::size_t>(i)];
        if (e.Mode != EnemyMode::Exploding) continue;
        e.Y = e.Y + kBomDrift;
        if (g.BomCount >= 2) {
            g.BomCount = 0;
            e.BomFrame = Sat16(e.BomFrame + 1);
            // A frame left beyond the last by the slot's earlier life ends the explosion too.
            if (e.BomFrame >= kBomFrames) {
                e.Mode = EnemyMode::Free;
                e.BomFrame = 0;
            }
        } else {
            g.BomCount = static_cast<int16_t>(g.BomCount + 1);
        }
    }
}

void DrawBom(PlayState& g, const TableState& tables, SurfaceState& surfaces) {
    // Each explosion is drawn where it stands before it drifts: drawing them all first and then
    // moving them all on is the same frame.
    DrawExplosions(g, tables, surfaces);
    AdvanceExplosions(g);
}
