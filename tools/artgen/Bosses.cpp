// The four boss machines. Their guns are placed where the boss volleys leave the hull, measured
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
    c.Body(Box(x, (fromY + muzzleY) / 2, r, (muzzleY - fromY) / 2, r * 0.6f),
           Mat(DarkMetal(), r * 0.8f, Relief::Dome, 1.0f));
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

void Eye(Canvas& c, float x, float y, float rx, float ry) {
    c.Body(Ellipse(x, y, rx, ry), Mat(EyeAmber(), std::min(rx, ry), Relief::Dome, 1.0f));
}

void Core(Canvas& c, float x, float y, float r, int frame) {
    c.Body(Circle(x, y, r + 4.0f), Mat(HullGrey(), 3.0f, Relief::Bevel, 0.9f));
    c.Body(Cut(Circle(x, y, r + 2.0f), Circle(x, y, r)), Mat(DarkMetal(), 1.0f));
    Material glow = Mat(EyeRed(), r, Relief::Dome, 1.0f);
    glow.lift = frame % 2 ? 0.25f : 0.0f;
    c.Body(Circle(x, y, r), glow);
    c.Glow(x - r * 0.3f, y - r * 0.3f, r * 0.6f, Hex(0xFFE0C0), 1.2f);
}

// Armour plating: seams every `dy` rows; each band of plates is split at a few joints, placed
// differently from band to band so the hull reads as panels rather than bricks.
// With an axis, the same plates are drawn mirrored on the other side too.
void Plating(Canvas& c, float x0, float y0, float x1, float y1, float dx, float dy, Rgb dark, Rgb lip,
             float axis = -1) {
    auto groove = [&](float ax, float ay, float bx, float by) {
        c.Groove(ax, ay, bx, by, dark, lip);
        if (axis > 0) c.Groove(2 * axis - ax, ay, 2 * axis - bx, by, dark, lip);
    };
    int row = 0;
    for (float y = y0; y <= y1 + 0.01f; y += dy, ++row) {
        groove(x0, y, x1, y);
        if (y + dy > y1 + 0.01f) break;
        float shift = static_cast<float>(row % 3) * dx * 0.37f;
        for (float x = x0 + dx * 1.4f + shift; x < x1 - dx * 0.5f; x += dx * 2.1f) groove(x, y + 1, x, y + dy - 1);
    }
}

// A pipe along a path of points.
void Pipe(Canvas& c, std::initializer_list<Pt> pts, float r) {
    Material m = Mat(DarkMetal(), r, Relief::Dome, 1.0f);
    const Pt* prev = nullptr;
    for (const Pt& p : pts) {
        if (prev) c.Body(Capsule(prev->x, prev->y, p.x, p.y, r), m);
        prev = &p;
    }
}

// A small domed turret seen from above, its barrel pointing down.
void Dome(Canvas& c, float x, float y, float r, const Ramp& ramp) {
    c.Body(Box(x, y + r * 0.9f, r * 0.22f, r * 0.8f, r * 0.15f), Mat(DarkMetal(), 1.0f, Relief::Dome, 0.9f));
    c.Body(Circle(x, y, r), Mat(ramp, r * 0.8f, Relief::Dome, 0.9f));
    c.Body(Circle(x, y, r * 0.35f), Mat(DarkMetal(), 1.0f, Relief::Dome, 0.6f));
}

void Light(Canvas& c, float x, float y, bool on, Rgb colour) {
    c.Body(Circle(x, y, 1.6f), Mat(on ? EyeAmber() : DarkMetal(), 1.2f, Relief::Dome, 1.0f));
    if (on) c.Glow(x, y, 4.0f, colour, 1.1f, 30.0f);
}

// ---- Bastion: the stage 1 fortress, 210 x 150 ----

void Bastion(Canvas& c, int f, int) {
    const float a = 105, H = 150;
    Material grey = Mat(HullGrey(), 3.5f, Relief::Bevel, 0.7f);
    Material green = Mat(HullGreen(), 3.0f, Relief::Bevel, 0.6f);
    Material orange = Mat(HullOrange(), 2.5f, Relief::Bevel, 0.6f);
    Material dark = Mat(DarkMetal(), 2.5f, Relief::Bevel, 0.9f);
    // Engine housing across the back.
    c.Body(Box(a, 12, 62, 9, 3), dark);
    // Swept wings holding the seeker pods.
    c.Body(MirrorPoly({{a - 30, 14}, {8, 58}, {3, 100}, {16, 116}, {a - 44, 100}, {a - 30, 104}}, a), grey);
    Plating(c, 14, 66, a - 36, 98, 22, 11, kGroove, kLip, a);
    c.Body(MirrorPoly({{8, 58}, {3, 100}, {9, 106}, {13, 64}}, a), orange);
    Pipe(c, {{22, 60}, {60, 38}, {a - 34, 38}}, 1.6f);
    Pipe(c, {{188, 60}, {150, 38}, {a + 34, 38}}, 1.6f);
    Dome(c, 40, 76, 6.0f, HullGreen()), Dome(c, 170, 76, 6.0f, HullGreen());
    // Central hull.
    c.Body(MirrorPoly({{a - 26, 6}, {a - 38, 28}, {a - 40, 96}, {a - 30, 124}, {a - 12, 136}, {a, 138}}, a), green);
    c.Body(MirrorPoly({{a, 20}, {a - 20, 20}, {a - 28, 38}, {a - 28, 84}, {a - 20, 96}, {a, 98}}, a), grey);
    Plating(c, a - 27, 26, a + 27, 94, 24, 17, kGroove, kLip);
    Vents(c, a - 17, 32, 6, 7, 4), Vents(c, a + 17, 32, 6, 7, 4);
    Rivets(c, a - 34, 40, a - 34, 92, 7), Rivets(c, a + 34, 40, a + 34, 92, 7);
    Core(c, a, 70, 11, f);
    // Centre battery: three cannons whose bolts leave at the middle and 16 px to either side.
    c.Body(MirrorPoly({{a, 98}, {a - 30, 98}, {a - 26, 112}, {a, 114}}, a), orange);
    c.Groove(a - 28, 104, a + 28, 104, Hex(0x2A1004), Hex(0xFFD890));
    for (float x : {a - 16, a, a + 18}) DownGun(c, x, 106, 122, 3.4f);
    // Seeker pods under the wings, one pair on each side.
    for (float px : {45.5f, 170.5f}) {
        c.Body(Box(px, 112, 15, 13, 4), green);
        c.Body(Box(px, 107, 11, 5, 2), grey);
        c.Groove(px - 13, 117, px + 13, 117, kGroove, kLip);
    }
    for (float x : {38.0f, 53.0f, 163.0f, 178.0f}) DownGun(c, x, 119, 131, 3.0f);
    // Missile racks on the bottom edge, hung from the left pod and the battery.
    c.Body(Box(40, 137, 5, 8, 2), dark);
    c.Body(Box(130, 128, 3, 12, 1), dark);
    c.Body(Box(130, 139, 6, 7, 2), dark);
    for (float x : {40.0f, 130.0f}) Tube(c, x, H - 6, 3.5f, f % 2 == 0);
    // Bridge.
    c.Body(Box(a, 48, 9, 5, 2), Mat(Glass(), 2.0f, Relief::Bevel, 1.0f));
    for (float x : {a - 50, a - 28, a + 28, a + 50}) Nozzle(c, x, 10, 6, 1.0f, f);
    c.Outline(EnemyOutline());
    for (float x : {12.0f, 198.0f}) Light(c, x, 100, f % 2 == 0, Hex(0x30FF60));
    Light(c, a - 36, 26, f % 2 == 1, Hex(0xFF4020)), Light(c, a + 36, 26, f % 2 == 1, Hex(0xFF4020));
}

// ---- Warden: stage 3's gatekeeper, on stage 3's own sheet, 210 x 150 ----
// Bastion's cell and guns, a machine of its own: a ring hull round a great eye, two claws reaching
// forward with the seeker pods, in the purple and rust of the enemy's home fleet.

void Warden(Canvas& c, int f, int) {
    const float a = 105, H = 150;
    Material purple = Mat(Organic(), 4.0f, Relief::Bevel, 0.7f);
    Material rust = Mat(HullRust(), 3.0f, Relief::Bevel, 0.6f);
    Material grey = Mat(HullGrey(), 3.0f, Relief::Bevel, 0.8f);
    Material dark = Mat(DarkMetal(), 2.5f, Relief::Bevel, 0.9f);
    // Engines on a spine across the back.
    c.Body(Box(a, 10, 40, 7, 3), dark);
    for (float x : {a - 30, a, a + 30}) Nozzle(c, x, 8, 6, 1.1f, f);
    // Claws: long curved arms ending in the seeker pods.
    c.Body(MirrorPoly({{a - 40, 30}, {14, 40}, {2, 76}, {20, 118}, {36, 104}, {26, 78}, {a - 48, 66}}, a), rust);
    c.Body(MirrorPoly({{4, 78}, {2, 96}, {12, 112}, {10, 84}}, a), grey);
    Plating(c, 16, 50, 40, 96, 14, 12, Hex(0x1E0C08), Hex(0xE0A47C), a);
    for (float px : {45.5f, 170.5f}) {
        c.Body(Box(px, 114, 14, 12, 5), purple);
        c.Body(Box(px, 108, 9, 4, 2), grey);
        c.Groove(px - 12, 118, px + 12, 118, kGroove, kLip);
    }
    for (float x : {38.0f, 53.0f, 163.0f, 178.0f}) DownGun(c, x, 119, 131, 3.0f);
    // The ring hull and the eye in it.
    c.Body(Cut(Circle(a, 64, 50), Circle(a, 64, 30)), purple);
    for (int i = 0; i < 12; ++i) {
        float t = static_cast<float>(i) / 12.0f * 2 * kPi;
        c.Groove(a + std::cos(t) * 32, 64 + std::sin(t) * 32, a + std::cos(t) * 48, 64 + std::sin(t) * 48, kGroove,
                 Hex(0xD490B8));
    }
    c.Body(Circle(a, 64, 30), dark);
    c.Body(Circle(a, 64, 25), Mat(HullRust(), 2.0f, Relief::Dome, 0.5f));
    Eye(c, a, 64, 24, 18);
    c.Body(Ellipse(a, 64, 6, 15), Mat(DarkMetal(), 3.0f, Relief::Dome, 0.4f));
    c.Glow(a - 8, 56, 5.0f, Hex(0xFFF0C0), 1.2f);
    for (float x : {a - 40, a + 40}) Dome(c, x, 40, 6.0f, HullOrange());
    Rivets(c, a - 46, 84, a - 30, 106, 5), Rivets(c, a + 46, 84, a + 30, 106, 5);
    // Jaw under the ring: the centre battery, and the racks for the missile tubes.
    c.Body(MirrorPoly({{a, 100}, {a - 32, 100}, {a - 24, 122}, {a, 128}}, a), grey);
    Plating(c, a - 26, 106, a + 26, 118, 13, 12, kGroove, kLip);
    for (float x : {a - 16, a, a + 16}) DownGun(c, x, 114, 132, 3.2f);
    c.Body(Box(40, 136, 5, 9, 2), dark);
    c.Body(Box(130, 130, 3, 12, 1), dark);
    c.Body(Box(130, 140, 6, 7, 2), dark);
    for (float x : {40.0f, 130.0f}) Tube(c, x, H - 6, 3.5f, f % 2 == 0);
    c.Outline(EnemyOutline());
    Light(c, a - 60, 28, f % 2 == 0, Hex(0xFF4020)), Light(c, a + 60, 28, f % 2 == 0, Hex(0xFF4020));
}

// ---- Reaver: the stage 2 crab machine, 160 x 160 ----

void Reaver(Canvas& c, int f, int) {
    const float a = 80, H = 160;
    Material rust = Mat(HullRust(), 3.0f, Relief::Bevel, 0.6f);
    Material grey = Mat(HullGrey(), 3.0f, Relief::Bevel, 0.8f);
    Material olive = Mat(HullOlive(), 6.0f, Relief::Dome, 0.8f);
    Material dark = Mat(DarkMetal(), 2.0f, Relief::Bevel, 0.9f);
    c.Body(Box(a, 12, 34, 8, 3), dark);
    // Jointed arms reaching out of the shell: the left ends in the seeker pair, the right in a
    // missile tube.
    Material arm = Mat(HullGrey(), 2.5f, Relief::Dome, 0.9f);
    c.Body(Capsule(34, 64, 12, 98, 6.0f), arm);
    c.Body(Capsule(12, 98, 42, 124, 5.5f), arm);
    c.Body(Capsule(126, 64, 148, 98, 6.0f), arm);
    c.Body(Capsule(148, 98, 126, 126, 5.5f), arm);
    for (Pt j : {Pt{12, 98}, Pt{148, 98}}) {
        c.Body(Circle(j.x, j.y, 6.5f), rust);
        c.Body(Circle(j.x, j.y, 2.5f), Mat(DarkMetal(), 1.5f, Relief::Dome));
    }
    Pipe(c, {{30, 70}, {8, 96}, {34, 118}}, 1.4f);
    Pipe(c, {{130, 70}, {152, 96}, {126, 120}}, 1.4f);
    // Claws around the gun pods.
    for (int side : {-1, 1}) {
        float px = side < 0 ? 45.5f : 128.0f, py = side < 0 ? 128.0f : 134.0f;
        c.Body(Poly({{px - 18, py - 6}, {px - 22, py + 10}, {px - 16, py + 20}, {px - 14, py + 6}}), rust);
        c.Body(Poly({{px + 18, py - 6}, {px + 22, py + 10}, {px + 16, py + 20}, {px + 14, py + 6}}), rust);
    }
    c.Body(Box(45.5f, 128, 15, 11, 4), rust);
    c.Groove(32, 124, 59, 124, kGroove, Hex(0xE0A47C));
    for (float x : {38.0f, 53.0f}) DownGun(c, x, 130, 141, 3.0f);
    c.Body(Box(128, 134, 12, 12, 4), rust);
    c.Body(Box(130, 149, 7, 8, 3), dark);
    Tube(c, 130, H - 5, 3.5f, f % 2 == 0);
    c.Body(Box(40, 146, 5, 8, 2), dark);
    Tube(c, 40, H - 8, 3.0f, f % 2 == 1);
    // Carapace: a domed shell over a ribbed armour plate.
    c.Body(MirrorPoly({{a - 20, 5}, {a - 44, 22}, {a - 52, 58}, {a - 44, 94}, {a - 24, 118}, {a, 124}}, a), olive);
    for (float y : {30.0f, 52.0f, 74.0f, 96.0f}) c.Groove(a - 48, y, a + 48, y + 0.01f, Hex(0x1A1A08), Hex(0xDCDC88));
    c.Body(MirrorPoly({{a, 18}, {a - 14, 18}, {a - 32, 32}, {a - 36, 58}, {a - 28, 84}, {a, 94}}, a), grey);
    for (int i = 0; i < 10; ++i) {
        float t = static_cast<float>(i) / 10.0f * 2 * kPi;
        c.Groove(a + std::cos(t) * 15, 60 + std::sin(t) * 15, a + std::cos(t) * 34, 60 + std::sin(t) * 30, kGroove,
                 kLip);
    }
    Vents(c, a - 20, 32, 6, 5, 3), Vents(c, a + 20, 32, 6, 5, 3);
    Rivets(c, a - 46, 56, a - 36, 96, 6), Rivets(c, a + 46, 56, a + 36, 96, 6);
    Dome(c, a - 42, 36, 5.0f, HullOrange()), Dome(c, a + 42, 36, 5.0f, HullOrange());
    Core(c, a, 60, 11, f);
    // Mandibles and the battery between them.
    c.Body(MirrorPoly({{a - 16, 96}, {a - 32, 104}, {a - 30, 126}, {a - 22, 134}, {a - 20, 116}}, a), rust);
    c.Body(MirrorPoly({{a, 98}, {a - 22, 98}, {a - 22, 122}, {a - 10, 128}, {a, 128}}, a), grey);
    Plating(c, a - 20, 106, a + 20, 122, 12, 8, kGroove, kLip);
    for (float x : {64.0f, 80.0f, 98.0f}) DownGun(c, x, 112, 131, 3.0f);
    Eye(c, a - 12, 102, 3.5f, 2.6f), Eye(c, a + 12, 102, 3.5f, 2.6f);
    for (float x : {a - 22, a + 22}) Nozzle(c, x, 9, 7, 1.1f, f);
    c.Outline(EnemyOutline());
    Light(c, a - 50, 70, f % 2 == 0, Hex(0xFF4020)), Light(c, a + 50, 70, f % 2 == 0, Hex(0xFF4020));
}

// ---- Leviathan: the final battleship, 300 x 200 ----

void Leviathan(Canvas& c, int f, int) {
    const float a = 150, H = 200;
    Material grey = Mat(HullGrey(), 4.0f, Relief::Bevel, 0.8f);
    Material dark = Mat(DarkMetal(), 3.0f, Relief::Bevel, 0.9f);
    Material green = Mat(HullGreen(), 3.5f, Relief::Bevel, 0.6f);
    Material orange = Mat(HullOrange(), 3.0f, Relief::Bevel, 0.6f);
    Material purple = Mat(Organic(), 4.0f, Relief::Bevel, 0.7f);
    // Engine block across the stern.
    c.Body(MirrorPoly({{a, 2}, {40, 2}, {30, 12}, {40, 22}, {a, 22}}, a), dark);
    // Outer wings with the seeker pods, mirrored.
    c.Body(MirrorPoly({{a - 50, 14}, {10, 48}, {2, 120}, {14, 158}, {36, 168}, {70, 150}, {a - 56, 122}}, a), grey);
    c.Body(MirrorPoly({{10, 48}, {2, 120}, {14, 158}, {19, 58}}, a), orange);
    // Wingtip blades sweeping down like claws, and horns at the shoulders.
    c.Body(MirrorPoly({{2, 110}, {0.5f, 150}, {9, 197}, {18, 166}, {24, 136}}, a),
           Mat(HullGrey(), 3.0f, Relief::Bevel, 0.9f));
    c.Body(MirrorPoly({{3, 120}, {2.5f, 150}, {9, 188}, {8, 150}}, a), orange);
    c.Body(MirrorPoly({{30, 30}, {14, 8}, {18, 6}, {42, 24}}, a), Mat(HullGrey(), 2.0f, Relief::Bevel, 0.9f));
    Plating(c, 22, 36, 90, 140, 26, 21, kGroove, kLip, a);
    c.Body(MirrorPoly({{40, 62}, {34, 118}, {60, 130}, {86, 110}, {88, 60}}, a), green);
    Plating(c, 38, 72, 86, 116, 20, 15, Hex(0x0C1A10), Hex(0x9CD07C), a);
    Vents(c, 62, 84, 9, 10, 5), Vents(c, 238, 84, 9, 10, 5);
    Rivets(c, 20, 66, 20, 140, 9), Rivets(c, 280, 66, 280, 140, 9);
    Pipe(c, {{26, 52}, {60, 34}, {a - 60, 34}}, 2.0f);
    Pipe(c, {{274, 52}, {240, 34}, {a + 60, 34}}, 2.0f);
    Dome(c, 40, 140, 6.5f, HullOrange()), Dome(c, 260, 140, 6.5f, HullOrange());
    Dome(c, 86, 136, 5.5f, HullGreen()), Dome(c, 214, 136, 5.5f, HullGreen());
    // Pods under the wings: the left pair fires, its twin on the right answers it.
    for (float px : {45.5f, 254.5f}) {
        c.Body(Box(px, 164, 19, 14, 5), dark);
        c.Body(Box(px, 157, 14, 6, 2), orange);
        c.Groove(px - 16, 170, px + 16, 170, Hex(0x000000), Hex(0x6A707A));
    }
    for (float x : {38.0f, 53.0f, 247.0f, 262.0f}) DownGun(c, x, 168, 181, 3.2f);
    for (float x : {40.0f, 260.0f}) c.Body(Box(x, 186, 6, 10, 2), dark);
    Tube(c, 40, H - 6, 3.8f, f == 0);
    Tube(c, 260, H - 6, 3.8f, f == 1);
    // Central hull.
    c.Body(MirrorPoly({{a - 40, 5}, {a - 58, 40}, {a - 62, 140}, {a - 48, 176}, {a - 20, 190}, {a, 192}}, a), purple);
    c.Body(MirrorPoly({{a, 20}, {a - 30, 20}, {a - 46, 48}, {a - 48, 120}, {a - 34, 146}, {a, 152}}, a), grey);
    Plating(c, a - 46, 30, a + 46, 140, 30, 22, kGroove, kLip);
    c.Body(MirrorPoly({{a, 30}, {a - 18, 30}, {a - 30, 50}, {a - 30, 96}, {a, 106}}, a), green);
    Vents(c, a - 38, 70, 6, 18, 7), Vents(c, a + 38, 70, 6, 18, 7);
    Rivets(c, a - 56, 60, a - 56, 140, 9), Rivets(c, a + 56, 60, a + 56, 140, 9);
    Core(c, a, 68, 17, f);
    for (int i = 0; i < 6; ++i) {
        float t = static_cast<float>(i) * kPi / 3 + kPi / 6;
        Light(c, a + std::cos(t) * 25, 68 + std::sin(t) * 25, (i + f) % 2 == 0, Hex(0xFF4020));
    }
    // The heavy battery: five barrels; the middle three throw the laser bolts, the right pair and
    // its mirror image the seekers.
    c.Body(MirrorPoly({{a, 138}, {a - 40, 138}, {a - 36, 160}, {a, 164}}, a), dark);
    c.Body(Box(a, 146, 34, 5, 2), orange);
    for (float x : {a - 28, a - 16, a, a + 16, a + 28}) DownGun(c, x, 150, x == a ? 172.0f : 177.0f, 3.4f);
    c.Body(Box(130, 186, 4, 8, 1), dark);
    Tube(c, 130, H - 8, 3.2f, f == 1);
    // Bridge.
    c.Body(Box(a, 38, 11, 6, 2), Mat(Glass(), 2.5f, Relief::Bevel, 1.0f));
    for (float x : {a - 96, a - 64, a - 30, a + 30, a + 64, a + 96}) Nozzle(c, x, 12, 7, 1.2f, f);
    c.Outline(EnemyOutline());
    for (float x : {8.0f, 292.0f}) Light(c, x, 118, f == 1, Hex(0xFF3020));
}

using Design = std::function<void(Canvas&, int, int)>;
const std::map<std::string, Design>& Bosses() {
    static const std::map<std::string, Design> bosses = {
        {"Bastion", Bastion}, {"Warden", Warden}, {"Reaver", Reaver}, {"Leviathan", Leviathan}};
    return bosses;
}

}  // namespace

bool HasBossDesign(const std::string& name) {
    return Bosses().count(name) != 0;
}

bool DrawBossDesign(const std::string& name, Canvas& c, int frame, int frames) {
    auto it = Bosses().find(name);
    if (it == Bosses().end()) return false;
    it->second(c, frame, frames);
    return true;
}

}  // namespace art
