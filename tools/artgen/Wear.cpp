// Battle wear, drawn over a finished boss design for the rows a boss is shown in as it weakens.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Sheets.h"

namespace art {
namespace {

constexpr float kPi = 3.14159265f;

// A tear in the plating: two short strokes meeting at a bend, (x1, y1), where a fire takes hold.
struct Tear {
    float x0, y0, x1, y1, x2, y2;
};

float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
    const float vx = bx - ax, vy = by - ay;
    const float len2 = vx * vx + vy * vy;
    const float t = len2 > 0 ? std::clamp(((px - ax) * vx + (py - ay) * vy) / len2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(px - (ax + t * vx), py - (ay + t * vy));
}

// Well inside the hull: a tear on an edge or across a gap would read as a notch, not a wound.
bool Inside(const Canvas& c, int x, int y, int margin) {
    for (int dy = -margin; dy <= margin; ++dy)
        for (int dx = -margin; dx <= margin; ++dx) {
            const int px = x + dx, py = y + dy;
            if (px < 0 || py < 0 || px >= c.Width() || py >= c.Height() || !c.Solid(px, py)) return false;
        }
    return true;
}

std::vector<Tear> ChooseTears(const Canvas& c, uint32_t seed, std::size_t count) {
    const int w = c.Width(), h = c.Height();
    const float size = static_cast<float>(std::min(w, h));
    Rng rng(seed);
    std::vector<Tear> tears;
    for (int tries = 0; tries < 600 && tears.size() < count; ++tries) {
        const int x = rng.Int(w / 10, w - 1 - w / 10), y = rng.Int(h / 10, h - 1 - h / 8);
        const float len = size * rng.Range(0.08f, 0.15f), a = rng.Range(0, 2 * kPi), bend = rng.Range(-0.9f, 0.9f);
        if (!Inside(c, x, y, 3)) continue;
        const float fx = static_cast<float>(x), fy = static_cast<float>(y);
        // Spread over the hull, not heaped in one place.
        bool crowded = false;
        for (const Tear& t : tears) crowded = crowded || std::hypot(fx - t.x1, fy - t.y1) < size * 0.2f;
        if (crowded) continue;
        tears.push_back({fx - std::cos(a) * len / 2, fy - std::sin(a) * len / 2, fx, fy,
                         fx + std::cos(a + bend) * len / 2, fy + std::sin(a + bend) * len / 2});
    }
    return tears;
}

}  // namespace

void Wear(Canvas& c, int level, uint32_t seed) {
    if (level <= 0) return;
    // Chosen once for the worst wear; the lighter shows the first few of the same tears.
    std::vector<Tear> tears = ChooseTears(c, seed, 9);
    if (level == 1) tears.resize(std::min<std::size_t>(tears.size(), 4));
    const float size = static_cast<float>(std::min(c.Width(), c.Height()));
    const float sootFrom = level == 1 ? 0.55f : 0.45f;
    const float sootScale = size / 6.0f;
    const float tearWidth = level == 1 ? 1.0f : 1.5f, rimWidth = 1.7f;
    const float fireRadius = size * 0.065f;
    const Rgb soot = Hex(0x0E0A08), rent = Hex(0x060302), rim = Hex(0xFF6A18), fire = Hex(0xD8400C),
              flame = Hex(0xFF9C28);
    for (int y = 0; y < c.Height(); ++y)
        for (int x = 0; x < c.Width(); ++x) {
            if (!c.Solid(x, y)) continue;
            const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            Rgb col = c.At(x, y);
            const float n = Fbm(px / sootScale, py / sootScale, seed, 3);
            if (n > sootFrom) col = Mix(col, soot, std::min(0.8f, (n - sootFrom) * 5.0f));
            float d = 1e9f;
            for (const Tear& t : tears)
                d = std::min({d, SegmentDistance(px, py, t.x0, t.y0, t.x1, t.y1),
                              SegmentDistance(px, py, t.x1, t.y1, t.x2, t.y2)});
            if (d < tearWidth)
                col = rent;
            else if (d < tearWidth + rimWidth)
                col = Mix(col, rim, 0.8f);
            if (level >= 2) {
                // Every other tear has caught fire: ragged tongues of flame licking up from it, deep
                // orange with no white heart, so a fire never reads as a bullet.
                for (std::size_t i = 0; i < tears.size(); i += 2) {
                    const float dx = (px - tears[i].x1) / fireRadius, dy = (py - tears[i].y1) / fireRadius;
                    const float reach = dy < 0 ? 1.9f : 0.8f;  // taller above the tear than below it
                    const float ragged = 0.75f + 0.5f * Noise(px / 3.0f, py / 2.0f, seed + 7u);
                    const float r = std::hypot(dx, dy / reach) / ragged;
                    if (r >= 1.0f) continue;
                    const float heat = 1.0f - r;
                    col = Mix(col, heat > 0.55f ? flame : fire, 0.5f + 0.5f * heat);
                }
            }
            c.Set(x, y, col, true);
        }
}

}  // namespace art
