// The three boss machines. Their guns are placed where the boss volleys leave the hull, measured
// from the sprite's left edge: the seeker launchers at 30 and 45 (and 155 and 170) px, 25 px above
// the bottom; the centre battery at the middle, 30 to 50 px above the bottom; the outer missile
// tubes at 32 and 122 px on the bottom edge. Bullet centres lie 8 px right of those offsets.
#include <cmath>
#include <functional>
#include <map>

#include "Sheets.h"
#include "Style.h"

namespace art {

using namespace style;

namespace {

constexpr float kPi = 3.14159265f;

const Rgb kGroove = Hex(0x101116), kLip = Hex(0xB8BCC4);

void Rivets(Canvas& c, float x0, float y0, float x1, float y1, int n) {
    Material m = Mat(DarkMetal(), 0.8f, Relief::Dome, 0.9f);
    for (int i = 0; i < n; ++i) {
        float t = n == 1 ? 0.5f : static_cast<float>(i) / static_cast<float>(n - 1);
        c.Body(Circle(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, 1.2f), m);
    }
}

void Vents(Canvas& c, float cx, float cy, float hw, float hh, int slats) {
    c.Body(Box(cx, cy, hw, hh, 1.0f), Mat(DarkMetal(), 1.0f));
    for (int i = 0; i < slats; ++i) {
        float y = cy - hh + 2 + (2 * hh - 4) * static_cast<float>(i) / static_cast<float>(std::max(1, slats - 1));
        c.Groove(cx - hw + 1.5f, y, cx + hw - 1.5f, y, Hex(0x000000), Hex(0x6A707A));
    }
}

// A gun barrel pointing down, its muzzle at (x, muzzleY).
void DownGun(Canvas& c, float x, float fromY, float muzzleY, float r) {
    c.Body(Box(x, (fromY + muzzleY) / 2, r, (muzzleY - fromY) / 2, r * 0.6f), Mat(DarkMetal(), r * 0.8f, Relief::Dome, 1.0f));
    c.Body(Box(x, muzzleY - 1.5f, r + 1.0f, 1.8f, 0.8f), Mat(HullGrey(), 1.0f, Relief::Bevel, 0.9f));
    c.Flat(Box(x, muzzleY - 0.5f, r * 0.5f, 0.8f), Hex(0x050505), true);
}

// A missile tube opening downwards, with an amber warning light inside.
void Tube(Canvas& c, float x, float y, float r, bool lit) {
    c.Body(Circle(x, y, r + 2.0f), Mat(HullGrey(), 1.5f, Relief::Bevel, 0.8f));
    c.Body(Circle(x, y, r), Mat(DarkMetal(), r, Relief::Dome, 0.3f));
    c.Body(Circle(x, y + 0.5f, r * 0.45f), Mat(lit ? EyeAmber() : EyeRed(), r * 0.45f, Relief::Dome, 1.0f));
}

void Nozzle(Canvas& c, float x, float y, float r, float flame, int frame) {
    c.Body(Box(x, y, r, r * 0.9f, r * 0.4f), Mat(DarkMetal(), r * 0.6f, Relief::Bevel, 0.9f));
    c.Flat(Box(x, y - r * 0.2f, r * 0.6f, r * 0.5f), Hex(0x200C04), true);
    float k = flame * (frame % 2 ? 1.35f : 1.0f);
    c.GlowEllipse(x, y - r * 1.2f * k, r * 1.1f, r * 2.4f * k, EngineOrange(), 1.5f);
    c.GlowEllipse(x, y - r * 0.8f * k, r * 0.5f, r * 1.2f * k, Hex(0xFFF4B0), 1.6f);
}

void Core(Canvas& c, float x, float y, float r, int frame) {
    c.Body(Circle(x, y, r + 4.0f), Mat(HullGrey(), 3.0f, Relief::Bevel, 0.9f));
    c.Body(Cut(Circle(x, y, r + 2.0f), Circle(x, y, r)), Mat(DarkMetal(), 1.0f));
    Material glow = Mat(EyeRed(), r, Relief::Dome, 1.0f);
    glow.lift = frame % 2 ? 0.25f : 0.0f;
    c.Body(Circle(x, y, r), glow);
    c.Glow(x - r * 0.3f, y - r * 0.3f, r * 0.6f, Hex(0xFFE0C0), 1.2f);
}

// ---- Bastion: the stage 1 fortress, 210 x 150 ----

void Bastion(Canvas& c, int f, int) {
    const float a = 105, H = 150;
    Material grey = Mat(HullGrey(), 3.5f, Relief::Bevel, 0.7f);
    Material green = Mat(HullGreen(), 3.0f, Relief::Bevel, 0.6f);
    Material orange = Mat(HullOrange(), 2.5f, Relief::Bevel, 0.6f);
    // Engines at the back (top).
    for (float x : {a - 50, a - 28, a + 28, a + 50}) Nozzle(c, x, 10, 6, 1.0f, f);
    // Swept wings holding the seeker pods.
    c.Body(MirrorPoly({{a - 30, 16}, {6, 62}, {2, 104}, {20, 118}, {a - 40, 96}, {a - 28, 100}}, a), grey);
    c.Body(MirrorPoly({{6, 62}, {2, 104}, {10, 110}, {12, 70}}, a), orange);
    for (float y : {60.0f, 80.0f})
        c.Groove(14, y + 20, a - 34, y, kGroove, kLip), c.Groove(210 - 14, y + 20, a + 34, y, kGroove, kLip);
    // Central hull.
    Sdf hull = MirrorPoly({{a - 26, 8}, {a - 38, 30}, {a - 40, 96}, {a - 30, 126}, {a - 12, 136}, {a, 138}}, a);
    c.Body(hull, green);
    c.Body(MirrorPoly({{a - 20, 22}, {a - 28, 40}, {a - 28, 84}, {a - 20, 96}, {a, 98}, {a, 22}}, a), grey);
    c.Groove(a - 28, 60, a + 28, 60, kGroove, kLip);
    c.Groove(a, 22, a, 44, kGroove, kLip);
    Vents(c, a - 17, 32, 6, 7, 4), Vents(c, a + 17, 32, 6, 7, 4);
    Rivets(c, a - 25, 46, a - 25, 86, 6), Rivets(c, a + 25, 46, a + 25, 86, 6);
    Core(c, a, 72, 10, f);
    // Centre battery: three cannons whose bolts leave at the middle and 16 px to either side.
    c.Body(Box(a, 104, 26, 8, 3), orange);
    for (float x : {a - 16, a, a + 18}) DownGun(c, x, 104, 121, 3.2f);
    // Seeker pods under the wings, one pair on each side.
    for (float px : {45.5f, 170.5f}) {
        c.Body(Box(px, 112, 14, 12, 4), green);
        c.Body(Box(px, 108, 10, 5, 2), grey);
        c.Groove(px - 12, 116, px + 12, 116, kGroove, kLip);
    }
    for (float x : {38.0f, 53.0f, 163.0f, 178.0f}) DownGun(c, x, 118, 130, 3.0f);
    // Missile tubes on the bottom edge.
    for (float x : {40.0f, 130.0f}) Tube(c, x, H - 6, 3.5f, f % 2 == 0);
    // Bridge.
    c.Body(Box(a, 48, 8, 5, 2), Mat(Glass(), 2.0f, Relief::Bevel, 1.0f));
    c.Outline(EnemyOutline());
    for (float x : {20.0f, 190.0f}) c.Glow(x, 108, 3.0f, f % 2 ? Hex(0xFF3020) : Hex(0x30FF60), 1.2f, 40.0f);
}

// ---- Reaver: the stage 2 crab machine, 160 x 160 ----

void Reaver(Canvas& c, int f, int) {
    const float a = 80, H = 160;
    Material rust = Mat(HullRust(), 3.0f, Relief::Bevel, 0.6f);
    Material grey = Mat(HullGrey(), 3.0f, Relief::Bevel, 0.8f);
    Material olive = Mat(HullOlive(), 4.0f, Relief::Dome, 0.7f);
    for (float x : {a - 22, a + 22}) Nozzle(c, x, 9, 7, 1.1f, f);
    // Arms: the left carries the seeker pair, the right the missile tube.
    c.Body(Capsule(a - 30, 70, 45, 124, 8.0f), grey);
    c.Body(Capsule(a + 30, 70, 128, 128, 8.0f), grey);
    c.Body(Box(45.5f, 128, 16, 11, 4), rust);
    c.Body(Box(128, 134, 12, 12, 4), rust);
    c.Groove(31, 128, 60, 128, kGroove, kLip);
    for (float x : {38.0f, 53.0f}) DownGun(c, x, 130, 141, 3.0f);
    c.Body(Box(130, 150, 8, 6, 3), grey);
    Tube(c, 130, H - 5, 3.5f, f % 2 == 0);
    Tube(c, 40, H - 11, 3.0f, f % 2 == 1);
    // Carapace.
    Sdf shell = MirrorPoly({{a - 20, 6}, {a - 44, 24}, {a - 52, 60}, {a - 44, 96}, {a - 24, 120}, {a, 126}}, a);
    c.Body(shell, olive);
    c.Body(MirrorPoly({{a - 14, 16}, {a - 34, 30}, {a - 38, 58}, {a - 30, 84}, {a, 92}, {a, 16}}, a), rust);
    for (float y : {36.0f, 56.0f, 76.0f}) c.Groove(a - 36, y, a + 36, y, kGroove, Hex(0xE0A47C));
    c.Groove(a, 16, a, 92, kGroove, Hex(0xE0A47C));
    Vents(c, a - 22, 46, 7, 6, 3), Vents(c, a + 22, 46, 7, 6, 3);
    Rivets(c, a - 40, 64, a - 30, 96, 5), Rivets(c, a + 40, 64, a + 30, 96, 5);
    Core(c, a, 66, 9, f);
    // Mandible battery.
    c.Body(MirrorPoly({{a - 30, 100}, {a - 26, 124}, {a - 10, 128}, {a, 128}, {a, 100}}, a), grey);
    for (float x : {64.0f, 80.0f, 98.0f}) DownGun(c, x, 112, 131, 3.0f);
    c.Body(Mirror(Ellipse(a - 14, 104, 4.0f, 3.0f), a), Mat(EyeAmber(), 3.0f, Relief::Dome, 1.0f));
    c.Outline(EnemyOutline());
}

// ---- Leviathan: the final battleship, 300 x 200 ----

void Leviathan(Canvas& c, int f, int) {
    const float a = 150, H = 200;
    Material grey = Mat(HullGrey(), 4.0f, Relief::Bevel, 0.8f);
    Material dark = Mat(DarkMetal(), 3.0f, Relief::Bevel, 0.9f);
    Material green = Mat(HullGreen(), 3.5f, Relief::Bevel, 0.6f);
    Material orange = Mat(HullOrange(), 3.0f, Relief::Bevel, 0.6f);
    Material purple = Mat(Organic(), 4.0f, Relief::Bevel, 0.7f);
    // Engine bank.
    for (float x : {a - 96, a - 64, a - 30, a + 30, a + 64, a + 96}) Nozzle(c, x, 11, 7, 1.2f, f);
    // Outer wings with the seeker pods, mirrored.
    c.Body(MirrorPoly({{a - 50, 14}, {10, 50}, {2, 120}, {14, 160}, {36, 170}, {70, 150}, {a - 56, 120}}, a), grey);
    c.Body(MirrorPoly({{10, 50}, {2, 120}, {14, 160}, {18, 60}}, a), orange);
    c.Body(MirrorPoly({{36, 60}, {30, 120}, {60, 134}, {88, 110}, {90, 58}}, a), green);
    for (float y : {70.0f, 92.0f, 114.0f}) {
        c.Groove(32, y + 8, 88, y, kGroove, kLip);
        c.Groove(300 - 32, y + 8, 300 - 88, y, kGroove, kLip);
    }
    Vents(c, 62, 84, 9, 10, 5), Vents(c, 238, 84, 9, 10, 5);
    Rivets(c, 20, 70, 20, 140, 8), Rivets(c, 280, 70, 280, 140, 8);
    // Pods under the wings: the left pair fires, its twin on the right answers it.
    for (float px : {45.5f, 254.5f}) {
        c.Body(Box(px, 162, 18, 14, 5), dark);
        c.Body(Box(px, 156, 13, 6, 2), orange);
        c.Groove(px - 15, 168, px + 15, 168, Hex(0x000000), Hex(0x6A707A));
    }
    for (float x : {38.0f, 53.0f, 247.0f, 262.0f}) DownGun(c, x, 166, 180, 3.2f);
    Tube(c, 40, H - 6, 3.5f, f == 0);
    Tube(c, 260, H - 6, 3.5f, f == 1);
    // Central hull.
    Sdf hull = MirrorPoly({{a - 40, 6}, {a - 58, 40}, {a - 62, 140}, {a - 48, 176}, {a - 20, 190}, {a, 192}}, a);
    c.Body(hull, purple);
    c.Body(MirrorPoly({{a - 30, 20}, {a - 46, 48}, {a - 48, 120}, {a - 34, 146}, {a, 152}, {a, 20}}, a), grey);
    c.Body(MirrorPoly({{a - 18, 30}, {a - 30, 50}, {a - 30, 96}, {a, 104}, {a, 30}}, a), green);
    for (float y : {46.0f, 112.0f, 132.0f}) c.Groove(a - 44, y, a + 44, y, kGroove, kLip);
    c.Groove(a, 104, a, 150, kGroove, kLip);
    Vents(c, a - 36, 70, 6, 16, 6), Vents(c, a + 36, 70, 6, 16, 6);
    Rivets(c, a - 42, 118, a - 30, 144, 5), Rivets(c, a + 42, 118, a + 30, 144, 5);
    Core(c, a, 70, 16, f);
    for (int i = 0; i < 6; ++i) {
        float t = static_cast<float>(i) * kPi / 3 + (f ? kPi / 6 : 0);
        c.Glow(a + std::cos(t) * 24, 70 + std::sin(t) * 24, 2.5f, Hex(0xFF4020), 1.2f, 40.0f);
    }
    // The heavy battery: five barrels, the middle three throw the laser bolts, the outer right
    // pair and its mirror image the seekers.
    c.Body(Box(a, 150, 36, 12, 4), dark);
    c.Body(Box(a, 146, 32, 5, 2), orange);
    for (float x : {a - 28, a - 16, a, a + 16, a + 28}) DownGun(c, x, 150, x == a ? 172.0f : 176.0f, 3.4f);
    Tube(c, 130, H - 14, 3.0f, f == 1);
    Tube(c, 170, H - 14, 3.0f, f == 0);
    // Bridge towers.
    c.Body(Box(a, 36, 10, 6, 2), Mat(Glass(), 2.5f, Relief::Bevel, 1.0f));
    c.Outline(EnemyOutline());
    for (float x : {8.0f, 292.0f}) c.Glow(x, 118, 3.5f, f ? Hex(0xFF3020) : Hex(0x30FF60), 1.3f, 40.0f);
}

using Design = std::function<void(Canvas&, int, int)>;
const std::map<std::string, Design>& Bosses() {
    static const std::map<std::string, Design> bosses = {
        {"Bastion", Bastion}, {"Reaver", Reaver}, {"Leviathan", Leviathan}};
    return bosses;
}

}  // namespace

bool HasBossDesign(const std::string& name) { return Bosses().count(name) != 0; }

bool DrawBossDesign(const std::string& name, Canvas& c, int frame, int frames) {
    auto it = Bosses().find(name);
    if (it == Bosses().end()) return false;
    it->second(c, frame, frames);
    return true;
}

}  // namespace art
