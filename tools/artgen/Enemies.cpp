// The enemy designs of sheet 250. Enemies fly down the screen, so their noses and guns point down
// and their engines burn at the top. Each design draws one animation frame into a frame-sized
// canvas; the sheet routine places frames and masks where sprites.txt says.
#include <cmath>
#include <functional>
#include <map>

#include "Sheets.h"
#include "Style.h"

namespace art {

using namespace style;

namespace {

constexpr float kPi = 3.14159265f;

// Half the width is the line between the two middle columns, 16 on a 32-pixel canvas, so a shape
// at x has its mirror image at 32 - x. The designs use this as their axis but write most other
// coordinates as plain numbers, so each one fits only the canvas size named in its section
// heading.
float Cx(const Canvas& c) {
    return static_cast<float>(c.Width()) / 2;
}

// Orange engine flame at (x, y) pointing up, flickering with the frame.
void Flame(Canvas& c, float x, float y, float r, int frame, float boost = 1.0f) {
    // Odd frames shrink the flame to three quarters, and boost multiplies on top of that. The
    // centre offset shrinks along with the height, so the flame stays rooted near y: its outer
    // ellipse runs from 2.7 * r * k above y to 1.1 * r * k below it.
    float k = (frame % 2 == 0 ? 1.0f : 0.75f) * boost;
    c.GlowEllipse(x, y - r * 0.8f * k, r, r * 1.9f * k, EngineOrange(), 1.5f);
    c.GlowEllipse(x, y - r * 0.4f * k, r * 0.5f, r * 0.9f * k, Hex(0xFFF0A0), 1.6f);
}

// A glowing eye or cockpit.
void Eye(Canvas& c, float x, float y, float rx, float ry, const Ramp& ramp = EyeRed()) {
    Material m = Mat(ramp, std::min(rx, ry), Relief::Dome, 1.0f);
    m.lift = 0.1f;
    c.Body(Ellipse(x, y, rx, ry), m);
}

// Designs call this once, after their last Body. Glows drawn later, such as muzzle flashes and the
// flames of the heavy ships, come on top of the finished outline.
void Finish(Canvas& c) {
    c.Outline(EnemyOutline());
}

// Aim angles of turrets: down, down-left, down-right, down (firing).
float AimAngle(int frame) {
    // With y growing downwards, kPi / 2 points straight down. Adding 0.55 makes the cosine
    // negative and so turns the aim left; subtracting it turns right. Frames 0 and 3 share the
    // default, so the firing frame differs from the resting one only by what the caller adds.
    switch (frame % 4) {
        case 1:
            return kPi / 2 + 0.55f;
        case 2:
            return kPi / 2 - 0.55f;
        default:
            return kPi / 2;
    }
}

// The pivot (x, y) is one end of the capsule, and the turret dome is drawn over it afterwards. The
// rounded tip reaches r beyond len.
void Barrel(Canvas& c, float x, float y, float angle, float len, float r, const Material& m) {
    c.Body(Capsule(x, y, x + std::cos(angle) * len, y + std::sin(angle) * len, r), m);
}

void MuzzleFlash(Canvas& c, float x, float y, float angle, float len, float size) {
    float mx = x + std::cos(angle) * (len + size * 0.6f), my = y + std::sin(angle) * (len + size * 0.6f);
    c.Glow(mx, my, size, Hex(0xFFC040), 1.8f);
    c.Glow(mx, my, size * 0.5f, Hex(0xFFFFFF), 1.6f);
}

using Design = std::function<void(Canvas&, int frame, int frames)>;

// ---- small craft, 32 x 32 ----

void Dart(Canvas& c, int f, int) {
    float a = Cx(c);
    Flame(c, a, 5, 2.6f, f);
    // Only the left half of the outline is listed, starting and ending on the axis x = a; the wing
    // point at x 2 below appears again at 30. The flame comes first so that the hull covers its
    // root.
    c.Body(MirrorPoly({{a, 31}, {13.5f, 22}, {12.5f, 9}, {14, 4}, {a, 4}}, a), Mat(HullGreen(), 2.0f));
    c.Body(MirrorPoly({{13, 10}, {2, 4}, {1.5f, 9}, {10, 21}, {13.5f, 23}}, a), Mat(HullGrey(), 1.5f));
    c.Body(MirrorPoly({{2, 4}, {1.5f, 9}, {4, 12}, {4, 5}}, a), Mat(HullOrange(), 1.0f));
    c.Groove(a, 8, a, 18, Hex(0x10240C), Hex(0x90C070));
    Eye(c, a, 22, 2.2f, 3.2f);
    Finish(c);
}

void Wasp(Canvas& c, int f, int) {
    float a = Cx(c);
    // The absolute sine gives spreads of 0.15, 0.645, 0.85 and 0.645 for frames 0 to 3 and then
    // repeats, so the wings open and close once in four frames whatever frame count is passed.
    float spread = 0.15f + 0.7f * std::fabs(std::sin(static_cast<float>(f) * kPi / 4));
    Material wing = Mat(MakeRamp({0x203040, 0x406078, 0x70A0B8, 0xB0E0F0, 0xE8FFFF}), 2.0f, Relief::Dome, 0.9f);
    for (int s : {-1, 1}) {
        // Using s in the offset, the pivot and the turn keeps the two wings mirror images. They
        // are drawn before the body, which then hides their roots.
        Sdf w = Rotated(Ellipse(a + s * 8.5f, 13, 7.5f, 3.0f), a + s * 2, 15, -s * spread);
        c.Body(w, wing);
    }
    Material shell = Mat(HullOrange(), 3.0f, Relief::Dome, 0.7f);
    c.Body(Ellipse(a, 8.5f, 5.0f, 7.0f), shell);
    for (float y : {5.0f, 8.5f, 12.0f}) c.Groove(a - 4, y, a + 4, y, Hex(0x301004), Hex(0xFFC070));
    c.Body(Circle(a, 18.5f, 4.2f), Mat(HullGrey(), 2.0f, Relief::Dome));
    c.Body(Circle(a, 24.5f, 3.8f), shell);
    c.Body(Mirror(Capsule(a - 2, 27, a - 3.5f, 30.5f, 0.9f), a), Mat(DarkMetal(), 0.8f));
    Eye(c, a - 2, 24.5f, 1.4f, 1.8f), Eye(c, a + 2, 24.5f, 1.4f, 1.8f);
    Finish(c);
}

void Scout(Canvas& c, int f, int frames) {
    float a = Cx(c);
    c.Body(Ellipse(a, 17, 14.5f, 8.5f), Mat(HullGrey(), 4.0f, Relief::Bevel, 0.8f));
    c.Body(Ellipse(a, 17, 10.5f, 5.5f), Mat(HullGreen(), 2.0f));
    c.Groove(a - 13, 17, a + 13, 17, Hex(0x141814), Hex(0xB0B4B8));
    Eye(c, a, 15, 4.5f, 4.0f, Glass());
    for (int i = 0; i < 6; ++i) {
        // Over the whole animation the lamps move on by one sixth of a turn, which is their
        // spacing, so lamp i ends where lamp i + 1 began and the positions loop without a jump.
        // With four frames each step is 15 degrees.
        float ang =
            static_cast<float>(i) / 6 * 2 * kPi + static_cast<float>(f) * 2 * kPi / (6 * static_cast<float>(frames));
        float lx = a + std::cos(ang) * 12.5f, ly = 17 + std::sin(ang) * 6.8f;
        bool lit = i % 2 == f % 2;
        c.Dot(static_cast<int>(lx), static_cast<int>(ly), lit ? Hex(0xFFE040) : Hex(0x604010));
        if (lit) c.Glow(lx, ly, 2.2f, Hex(0xFFA020), 1.0f, 40.0f);
    }
    Finish(c);
}

void Mine(Canvas& c, int f, int frames) {
    float a = Cx(c);
    // The full animation turns the mine by kPi / 4, exactly the angle between two spikes, so the
    // ring of spikes looks the same when it starts over.
    float spin = static_cast<float>(f) * kPi / 4 / static_cast<float>(frames);
    Material spike = Mat(HullGrey(), 1.2f, Relief::Bevel, 0.8f);
    for (int i = 0; i < 8; ++i) {
        float ang = spin + static_cast<float>(i) * kPi / 4;
        // Every spike starts at the centre, and the ball of radius 9 drawn next hides the inner
        // part. Only the stretch from 9 to 15.6, tip rounding included, stays visible, which just
        // fits the 32-pixel frame.
        c.Body(Capsule(a, 16, a + std::cos(ang) * 14, 16 + std::sin(ang) * 14, 1.6f), spike);
    }
    c.Body(Circle(a, 16, 9.0f), Mat(HullOlive(), 6.0f, Relief::Dome, 0.8f));
    for (int i = 0; i < 4; ++i) {
        float ang = spin + static_cast<float>(i) * kPi / 2 + kPi / 4;
        c.Body(Circle(a + std::cos(ang) * 6, 16 + std::sin(ang) * 6, 1.5f), Mat(DarkMetal(), 1.0f, Relief::Dome));
    }
    // The bright eye and the glow below share the same even-frame test, so both must change
    // together to keep the blink in step.
    Eye(c, a, 16, 3.2f, 3.2f, f % 2 == 0 ? EyeRed() : MakeRamp({0x200404, 0x400808, 0x701010, 0xA02020}));
    if (f % 2 == 0) c.Glow(a, 16, 6, Hex(0xFF3010), 0.9f, 60.0f);
    Finish(c);
}

void Pod(Canvas& c, int f, int frames) {
    float a = Cx(c);
    Flame(c, a, 5, 2.4f, f);
    Sdf body = Ellipse(a, 17, 9.5f, 12.5f);
    c.Body(body, Mat(HullGreen(), 5.0f, Relief::Dome, 0.8f));
    // A band of lights that runs round the pod as it spins.
    float phase = static_cast<float>(f) / static_cast<float>(frames);
    for (int i = 0; i < 3; ++i) {
        // Here u is a light's place on the visible side, 0 at the left edge and 1 at the right.
        // The sine bunches positions towards the edges, as on a turning cylinder. In frame 1 of 4
        // the three values are 0.25, 0.583 and 0.917: the first two land at x 10.3 and 18.1, and
        // the third is skipped because it is too close to the rim.
        float u = std::fmod(phase + static_cast<float>(i) / 3.0f, 1.0f);
        float x = a + std::sin((u - 0.5f) * kPi) * 8.0f;
        if (u < 0.1f || u > 0.9f) continue;
        c.Body(Box(x, 17, 1.6f, 5.5f, 1.0f), Mat(HullOrange(), 1.0f));
    }
    c.Groove(a - 9, 11, a + 9, 11, Hex(0x0C1A10), Hex(0x9CD07C));
    c.Groove(a - 9, 23, a + 9, 23, Hex(0x0C1A10), Hex(0x9CD07C));
    Eye(c, a, 27, 2.4f, 1.8f);
    Finish(c);
}

void Hornet(Canvas& c, int f, int) {
    float a = Cx(c);
    Flame(c, a - 3, 6, 2.0f, f);
    // Passing f + 1 puts this engine half a flicker cycle off its neighbour, so one flame is long
    // while the other is short.
    Flame(c, a + 3, 6, 2.0f, f + 1);
    // Forward-swept wings: their tips reach towards the nose.
    c.Body(MirrorPoly({{13, 8}, {3, 22}, {2, 28}, {6, 27}, {13, 18}}, a), Mat(HullGrey(), 1.5f, Relief::Bevel, 0.7f));
    c.Body(MirrorPoly({{3, 22}, {2, 28}, {6, 27}, {5.5f, 22}}, a), Mat(HullGreen(), 1.0f));
    c.Body(MirrorPoly({{a, 30}, {13, 22}, {12, 7}, {14, 5}, {a, 5}}, a), Mat(HullGreen(), 2.0f, Relief::Bevel, 0.6f));
    c.Body(MirrorPoly({{12, 9}, {8, 6}, {8, 10}, {12, 13}}, a), Mat(HullOrange(), 1.0f));
    Eye(c, a, 20, 2.0f, 3.6f, EyeAmber());
    c.Groove(a - 3, 12, a + 3, 12, Hex(0x102010), Hex(0x9CC880));
    Finish(c);
}

void Orb(Canvas& c, int f, int frames) {
    float a = Cx(c);
    // This runs from 0 towards kPi over the animation and is doubled inside the sine below, so the
    // ring rocks through one full swing of up to 0.6 radians each way and returns to level.
    float tilt = static_cast<float>(f) * kPi / static_cast<float>(frames);
    Material ring = Mat(HullOrange(), 1.5f, Relief::Bevel, 0.7f);
    // The back half of the ring, then the sphere, then the front half over it.
    Sdf band = Cut(Ellipse(a, 16, 15.5f, 5.5f), Ellipse(a, 16, 11.0f, 2.4f));
    Sdf tilted = Rotated(band, a, 16, 0.6f * std::sin(tilt * 2));
    c.Body(tilted, ring);
    c.Body(Circle(a, 16, 9.5f), Mat(HullGreen(), 9.0f, Relief::Dome, 0.9f));
    // The box spans the canvas from y 16 down, so it keeps the lower half of the same tilted ring.
    // Drawing that piece again over the sphere makes the ring seem to pass in front; it must use
    // the shape drawn before, or the halves would not meet.
    c.Body(Intersect(tilted, Box(a, 24, 16, 8)), ring);
    Eye(c, a, 17, 3.0f, 3.0f, EyeAmber());
    Finish(c);
}

void Turret(Canvas& c, int f, int) {
    float a = Cx(c);
    float ang = AimAngle(f);
    Material base = Mat(HullGrey(), 2.5f, Relief::Bevel, 0.6f);
    std::vector<Pt> oct;
    for (int i = 0; i < 8; ++i) {
        // The extra kPi / 8 turns the octagon so that flat sides, not corners, face down and
        // sideways. The bolts below sit at odd multiples of kPi / 4, in the middle of the slanted
        // sides.
        float t = static_cast<float>(i) * kPi / 4 + kPi / 8;
        oct.push_back({a + std::cos(t) * 14.5f, 15 + std::sin(t) * 14.5f});
    }
    c.Body(Poly(oct), base);
    for (int i = 0; i < 4; ++i) {
        float t = static_cast<float>(i) * kPi / 2 + kPi / 4;
        c.Body(Circle(a + std::cos(t) * 10.5f, 15 + std::sin(t) * 10.5f, 1.3f), Mat(DarkMetal(), 1.0f, Relief::Dome));
    }
    Barrel(c, a, 15, ang, 15, 2.3f, Mat(DarkMetal(), 1.5f, Relief::Dome, 0.8f));
    c.Body(Circle(a, 15, 7.0f), Mat(HullGreen(), 5.0f, Relief::Dome, 0.8f));
    // The eye slides three pixels from the pivot along the aim, so it looks where the barrel
    // points.
    Eye(c, a + std::cos(ang) * 3, 15 + std::sin(ang) * 3, 2.0f, 2.0f);
    Finish(c);
    // Tests f itself, while AimAngle wraps at four, so in a longer animation only frame 3 would
    // fire. The flash follows Finish and so lies over the outline.
    if (f == 3) MuzzleFlash(c, a, 15, ang, 15, 4.0f);
}

void Twinboom(Canvas& c, int f, int) {
    float a = Cx(c);
    Flame(c, 7, 5, 2.2f, f);
    // The right engine is placed by hand at 32 - 7 = 25 to match the mirrored boom. The two
    // grooves at the end are paired in the same way, 3 to 11 with 21 to 29.
    Flame(c, 25, 5, 2.2f, f + 1);
    c.Body(Box(a, 15, 13, 3.0f, 1.0f), Mat(HullGrey(), 1.5f));
    c.Body(Mirror(Capsule(7, 5, 7, 25, 3.2f), a), Mat(HullOlive(), 2.0f, Relief::Dome, 0.7f));
    c.Body(Mirror(Poly({{7, 22}, {3, 28}, {7, 31}, {11, 28}}), a), Mat(HullOrange(), 1.2f));
    c.Body(Ellipse(a, 18, 4.5f, 9.5f), Mat(HullGreen(), 3.0f, Relief::Dome, 0.8f));
    Eye(c, a, 22, 2.0f, 3.0f);
    c.Groove(3, 15, 11, 15, Hex(0x1A1A08), Hex(0xD0D080));
    c.Groove(21, 15, 29, 15, Hex(0x1A1A08), Hex(0xD0D080));
    Finish(c);
}

void Needle(Canvas& c, int f, int) {
    float a = Cx(c);
    // A boost of 1.3 stretches the flame without widening it, since Flame applies it only to
    // heights and offsets: the factors become 1.3 on even frames and 0.975 on odd ones.
    Flame(c, a, 4, 2.2f, f, 1.3f);
    c.Body(MirrorPoly({{a - 4, 3}, {7, 10}, {7, 14}, {a - 2, 12}}, a), Mat(HullOrange(), 1.0f));
    c.Body(MirrorPoly({{a, 31}, {a - 2, 24}, {a - 3, 6}, {a - 2, 3}, {a, 3}}, a),
           Mat(HullGrey(), 1.5f, Relief::Bevel, 0.9f));
    c.Body(MirrorPoly({{a - 2, 18}, {9, 24}, {10, 26}, {a - 2, 23}}, a), Mat(HullGreen(), 1.0f));
    Eye(c, a, 19, 1.3f, 3.0f, EyeAmber());
    Finish(c);
}

// ---- medium craft, 48 x 48 ----

void Raven(Canvas& c, int f, int) {
    float a = Cx(c);
    // Frame 1 banks one way, frame 2 the other, and frames 0 and 3 fly level. Frame 3 differs from
    // 0 by its stronger engines.
    int roll = f == 1 ? -1 : (f == 2 ? 1 : 0);
    if (roll != 0) {
        float lk = roll < 0 ? 0.65f : 0.88f, rk = roll > 0 ? 0.65f : 0.88f;
        // Columns within 8 of the axis are left alone, so the fuselage keeps its shape; further
        // out the distance is stretched by 1 / k. On the 0.65 side a distance of 10 becomes 8 + 2
        // / 0.65 = 11.1. Read as a lookup from canvas to design, this draws the wings narrower,
        // more on one side than on the other. The two formulas agree at 8, so no seam appears
        // there.
        c.WarpX = [=](float x) {
            float d = x - a, k = d < 0 ? lk : rk, m = std::fabs(d);
            float u = m <= 8 ? m : 8 + (m - 8) / k;
            return a + (d < 0 ? -u : u);
        };
    }
    // Shifts the light with the bank: x is -1.0 in frame 1, -0.1 in frame 2 and -0.55 when level.
    c.Lamp.x = -0.55f + 0.45f * static_cast<float>(roll);
    float boost = f == 3 ? 1.8f : 1.0f;
    c.Body(MirrorPoly({{19, 10}, {3, 24}, {2, 32}, {8, 33}, {19, 30}}, a), Mat(HullGrey(), 2.0f, Relief::Bevel, 0.7f));
    c.Body(MirrorPoly({{3, 24}, {2, 32}, {8, 33}, {8, 26}}, a), Mat(HullOrange(), 1.2f));
    c.Body(MirrorPoly({{17, 5}, {11, 3}, {11, 10}, {17, 14}}, a), Mat(HullGreen(), 1.2f));
    c.Body(MirrorPoly({{a, 46}, {20, 36}, {19, 12}, {21, 5}, {a, 5}}, a), Mat(HullGreen(), 2.5f, Relief::Bevel, 0.6f));
    c.Body(Mirror(Box(17, 20, 2.6f, 9, 1.5f), a), Mat(DarkMetal(), 1.5f));
    Eye(c, a, 31, 2.6f, 5.0f);
    c.Groove(a - 4, 18, a + 4, 18, Hex(0x0C1A10), Hex(0x9CD07C));
    c.Groove(a - 11, 24, a - 19, 28, Hex(0x202228), Hex(0xC8CCD4));
    c.Groove(a + 11, 24, a + 19, 28, Hex(0x202228), Hex(0xC8CCD4));
    // The warp belongs to the canvas, not to a single shape, so it is removed before the outline
    // and flames are drawn, and before anyone else draws on this canvas. The lamp is put back at
    // the end for the same reason.
    c.WarpX = nullptr;
    Finish(c);
    // In frame 3 the boost of 1.8 meets Flame's own 0.75 for odd frames, so the real factor is
    // 1.35.
    Flame(c, a - 4, 5, 2.6f, f, boost);
    Flame(c, a + 4, 5, 2.6f, f, boost);
    c.Lamp = Light{};
}

void Beetle(Canvas& c, int f, int) {
    float a = Cx(c);
    float open = static_cast<float>(f % 3) * 0.22f;
    Material claw = Mat(HullOrange(), 1.8f, Relief::Bevel, 0.7f);
    for (int s : {-1, 1}) {
        float bx = a + static_cast<float>(s) * 10, by = 33;
        // For the left claw s is -1, so the angle grows past kPi / 2 and points down and outwards;
        // the right claw mirrors it. The opening angle steps through 0, 0.22 and 0.44 and snaps
        // shut on every third frame.
        float ang = kPi / 2 - static_cast<float>(s) * (0.35f + open);
        c.Body(Capsule(bx, by, bx + std::cos(ang) * 10, by + std::sin(ang) * 10, 2.6f), claw);
        float tx = bx + std::cos(ang) * 10, ty = by + std::sin(ang) * 10;
        // The third corner leans back towards the axis, which gives the claw its inward hook.
        c.Body(Poly({{tx - 2.5f, ty}, {tx + 2.5f, ty}, {tx - static_cast<float>(s) * 3.5f, ty + 5}}), claw);
    }
    for (int i = 0; i < 3; ++i) {
        float y = 14 + static_cast<float>(i) * 7;
        // Neighbouring legs swing in opposite directions, and each frame swaps them. The legs
        // start under the shell, which is drawn later and hides the joints.
        float swing = (i + f) % 2 == 0 ? 1.5f : -1.5f;
        c.Body(Mirror(Capsule(a - 10, y, 3, y + swing, 1.5f), a), Mat(DarkMetal(), 1.0f));
    }
    c.Body(Ellipse(a, 22, 14.0f, 17.0f), Mat(HullGreen(), 7.0f, Relief::Dome, 0.9f));
    c.Groove(a, 7, a, 36, Hex(0x0C1A10), Hex(0xB8E08C));
    c.Groove(a - 12, 18, a - 3, 14, Hex(0x0C1A10), Hex(0xB8E08C));
    c.Groove(a + 12, 18, a + 3, 14, Hex(0x0C1A10), Hex(0xB8E08C));
    c.Body(Ellipse(a, 37, 7.5f, 5.0f), Mat(HullGrey(), 3.0f, Relief::Dome));
    Eye(c, a - 3, 38.5f, 1.8f, 1.8f), Eye(c, a + 3, 38.5f, 1.8f, 1.8f);
    Finish(c);
}

void Saucer(Canvas& c, int f, int frames) {
    float a = Cx(c);
    c.Body(Ellipse(a, 26, 22.5f, 10.5f), Mat(HullGrey(), 5.0f, Relief::Bevel, 0.9f));
    c.Body(Ellipse(a, 27, 17.5f, 6.5f), Mat(HullOrange(), 3.0f, Relief::Bevel, 0.6f));
    c.Body(Ellipse(a, 21, 9.5f, 9.0f), Mat(Glass(), 8.0f, Relief::Dome, 1.0f));
    c.Groove(a - 21, 26, a + 21, 26, Hex(0x202228), Hex(0xDCDEE2));
    for (int i = 0; i < 8; ++i) {
        float ang =
            static_cast<float>(i) / 8 * 2 * kPi + static_cast<float>(f) * 2 * kPi / (8 * static_cast<float>(frames));
        float lx = a + std::cos(ang) * 20.5f, ly = 27 + std::sin(ang) * 8.5f;
        // A negative sine means the upper, far side of the rim, where lamps are left out. In frame
        // 0 that drops lamps 5, 6 and 7. Of the lit ones, 0, 3 and 6, only 0 and 3 are then drawn.
        if (std::sin(ang) < -0.2f) continue;
        bool lit = (i + f) % 3 == 0;
        c.Body(Circle(lx, ly, 1.5f), Mat(lit ? EyeAmber() : DarkMetal(), 1.0f, Relief::Dome));
        if (lit) c.Glow(lx, ly, 3.5f, Hex(0xFFA020), 1.0f, 40.0f);
    }
    Eye(c, a, 34.5f, 3.0f, 1.6f);
    Finish(c);
}

void Cannon(Canvas& c, int f, int) {
    float a = Cx(c);
    float ang = AimAngle(f);
    // An angular armoured bunker with vented side skirts.
    c.Body(MirrorPoly({{a, 2}, {a - 13, 2}, {a - 22, 10}, {a - 22, 34}, {a - 13, 44}, {a, 44}}, a),
           Mat(HullGrey(), 3.0f, Relief::Bevel, 0.6f));
    c.Body(MirrorPoly({{a, 7}, {a - 10, 7}, {a - 16, 13}, {a - 16, 31}, {a - 10, 38}, {a, 38}}, a),
           Mat(HullOlive(), 2.0f));
    for (float x : {a - 19.5f, a + 19.5f}) {
        c.Body(Box(x, 22, 2.2f, 9, 1), Mat(DarkMetal(), 1.0f));
        for (float y : {16.0f, 20.0f, 24.0f, 28.0f}) c.Groove(x - 1.5f, y, x + 1.5f, y, Hex(0x000000), Hex(0x6A707A));
    }
    for (float x : {a - 11, a + 11})
        for (float y : {6.0f, 40.0f}) c.Body(Circle(x, y, 1.4f), Mat(DarkMetal(), 1.0f, Relief::Dome));
    // A four-pixel step at right angles to the aim. Adding it for one gun and subtracting it for
    // the other keeps the barrels parallel and 8 pixels apart at any angle; aimed straight down
    // they sit at x 20 and 28.
    float px = std::cos(ang + kPi / 2) * 4.0f, py = std::sin(ang + kPi / 2) * 4.0f;
    Material gun = Mat(DarkMetal(), 1.8f, Relief::Dome, 0.9f);
    Barrel(c, a + px, 22 + py, ang, 21, 2.4f, gun);
    Barrel(c, a - px, 22 - py, ang, 21, 2.4f, gun);
    c.Body(Circle(a, 22, 10.5f), Mat(HullGreen(), 7.0f, Relief::Dome, 0.8f));
    c.Groove(a - 9, 22, a + 9, 22, Hex(0x0C1A10), Hex(0xB8E08C));
    Eye(c, a + std::cos(ang) * 5, 22 + std::sin(ang) * 5, 2.6f, 2.6f);
    Finish(c);
    if (f == 3) {
        // The pivots and the length 21 repeat those of the two Barrel calls and must stay equal to
        // them, or the flashes leave the muzzles.
        MuzzleFlash(c, a + px, 22 + py, ang, 21, 4.5f);
        MuzzleFlash(c, a - px, 22 - py, ang, 21, 4.5f);
    }
}

void Manta(Canvas& c, int f, int) {
    float a = Cx(c);
    // Gives 0, 3, 0 and -3 over four frames. Only the two wing-tip points use it, so the tips beat
    // while the body stays still.
    float flap = std::sin(static_cast<float>(f) * kPi / 2) * 3.0f;
    Material skin = Mat(Organic(), 4.0f, Relief::Dome, 0.7f);
    c.Body(MirrorPoly({{a, 6}, {12, 10}, {2, 18 + flap}, {3, 24 + flap}, {14, 28}, {a - 6, 38}, {a, 40}}, a), skin);
    c.Body(MirrorPoly({{a - 3, 38}, {a - 5, 47}, {a - 2, 46}, {a, 40}}, a), skin);
    c.Body(Ellipse(a, 22, 7.0f, 12.0f), Mat(HullGreen(), 5.0f, Relief::Dome, 0.9f));
    // The outer end of each groove moves with flap as the wing tip does; without it the line would
    // slide across the skin. The right one starts at 48 - 8 = 40.
    c.Groove(8, 20 + flap, a - 7, 22, Hex(0x2C1434), Hex(0xD490B8));
    c.Groove(40, 20 + flap, a + 7, 22, Hex(0x2C1434), Hex(0xD490B8));
    Eye(c, a - 3, 30, 1.6f, 2.2f, EyeAmber()), Eye(c, a + 3, 30, 1.6f, 2.2f, EyeAmber());
    Finish(c);
    c.Glow(a, 14, 4.5f, Hex(0x60FF80), f % 2 ? 0.8f : 1.3f, 40.0f);
}

void Sentinel(Canvas& c, int f, int) {
    float a = Cx(c);
    Material pod = Mat(HullOrange(), 2.0f, Relief::Dome, 0.7f);
    for (int i = 0; i < 4; ++i) {
        float t = static_cast<float>(i) * kPi / 2 + kPi / 4;
        c.Body(Capsule(a, 24, a + std::cos(t) * 17, 24 + std::sin(t) * 17, 3.0f), Mat(DarkMetal(), 1.5f));
        c.Body(Circle(a + std::cos(t) * 18, 24 + std::sin(t) * 18, 4.6f), pod);
    }
    std::vector<Pt> oct;
    for (int i = 0; i < 8; ++i) {
        float t = static_cast<float>(i) * kPi / 4 + kPi / 8;
        oct.push_back({a + std::cos(t) * 14, 24 + std::sin(t) * 14});
    }
    c.Body(Poly(oct), Mat(HullGrey(), 3.0f, Relief::Bevel, 0.8f));
    c.Body(Circle(a, 24, 8.5f), Mat(HullGreen(), 3.0f));
    // The glow is the only part that changes between frames. Its radius grows from 5 by 1.25 per
    // frame, reaching 8.75 in frame 3, and drops back when the animation restarts.
    float pulse = 1.0f + 0.25f * static_cast<float>(f);
    Eye(c, a, 24, 4.0f, 4.0f);
    c.Glow(a, 24, 5.0f * pulse, Hex(0xFF4020), 0.7f, 60.0f);
    Finish(c);
}

void Drone(Canvas& c, int f, int frames) {
    float a = Cx(c);
    // A third of a turn over the animation carries each arm to the place of the next, so the loop
    // closes. The kPi / 2 added below makes the first arm point straight down in frame 0.
    float spin = static_cast<float>(f) * (2 * kPi / 3) / static_cast<float>(frames);
    Material arm = Mat(HullGrey(), 2.0f, Relief::Bevel, 0.8f);
    for (int i = 0; i < 3; ++i) {
        float t = spin + static_cast<float>(i) * 2 * kPi / 3 + kPi / 2;
        float ex = a + std::cos(t) * 18, ey = 24 + std::sin(t) * 18;
        c.Body(Capsule(a, 24, ex, ey, 3.2f), arm);
        c.Body(Circle(ex, ey, 4.5f), Mat(HullOrange(), 3.0f, Relief::Dome, 0.8f));
        c.Glow(ex, ey, 2.2f, Hex(0xFFD060), 1.0f, 50.0f);
    }
    c.Body(Circle(a, 24, 9.5f), Mat(HullGreen(), 7.0f, Relief::Dome, 0.9f));
    c.Body(Cut(Circle(a, 24, 6.5f), Circle(a, 24, 4.5f)), Mat(DarkMetal(), 1.0f));
    Eye(c, a, 24, 3.0f, 3.0f, EyeAmber());
    Finish(c);
}

void Squid(Canvas& c, int f, int) {
    float a = Cx(c);
    Material skin = Mat(Organic(), 2.0f, Relief::Dome, 0.6f);
    for (int i = 0; i < 4; ++i) {
        float bx = a - 9 + static_cast<float>(i) * 6;
        float px = bx, py = 24.0f;
        for (int k = 0; k < 4; ++k) {
            // The phase depends on f + i, so each tentacle takes over in the next frame the wave
            // its right-hand neighbour has now. The term with k makes the bend travel along the
            // tentacle.
            float wave = std::sin(static_cast<float>(k) * 1.2f + static_cast<float>(f + i) * 2.1f) * 2.5f;
            // Besides the wave, each joint moves further from the axis: the outer roots are 9
            // pixels out, and by the last joint 9 * 0.25 * 3 = 6.75 is added, so the tentacles fan
            // out.
            float nx = bx + wave + (bx - a) * 0.25f * static_cast<float>(k), ny = py + 5.5f;
            c.Body(Capsule(px, py, nx, ny, 2.6f - 0.45f * static_cast<float>(k)), skin);
            // The next segment starts where this one ended, so the chain has no gaps while its
            // radius falls from 2.6 to 1.25. The four steps of 5.5 take it from y 24 to 46.
            px = nx, py = ny;
        }
    }
    c.Body(Ellipse(a, 17, 13.0f, 14.0f), Mat(Organic(), 7.0f, Relief::Dome, 0.9f));
    c.Body(Ellipse(a, 11, 7.0f, 6.0f), Mat(HullGreen(), 4.0f, Relief::Dome, 0.9f));
    Eye(c, a - 5, 22, 2.4f, 2.4f, EyeAmber()), Eye(c, a + 5, 22, 2.4f, 2.4f, EyeAmber());
    c.Groove(a - 10, 15, a - 4, 19, Hex(0x2C1434), Hex(0xD490B8));
    c.Groove(a + 10, 15, a + 4, 19, Hex(0x2C1434), Hex(0xD490B8));
    Finish(c);
}

// ---- heavy craft, 64 x 64 ----

void Gunship(Canvas& c, int f, int) {
    float a = Cx(c);
    // Frame 1 is the boosted one, but Flame also shortens odd frames to 0.75. The result is 1.5 *
    // 0.75 = 1.125 against 1.0 in frame 0, so a boost below 1.34 would make the flame shorter, not
    // longer. Frigate, Bomber and Carrier work the same way.
    float boost = f == 1 ? 1.5f : 1.0f;
    Material hull = Mat(HullGrey(), 3.0f, Relief::Bevel, 0.7f);
    c.Body(MirrorPoly({{a - 6, 4}, {8, 18}, {6, 40}, {14, 46}, {22, 44}, {a - 5, 58}, {a, 60}, {a, 4}}, a), hull);
    c.Body(MirrorPoly({{a - 4, 8}, {16, 20}, {16, 36}, {a - 4, 52}, {a, 54}, {a, 8}}, a), Mat(HullGreen(), 2.5f));
    Material gun = Mat(DarkMetal(), 1.5f, Relief::Dome, 0.9f);
    c.Body(Mirror(Box(9, 32, 4.5f, 10, 2), a), Mat(HullOrange(), 2.0f));
    c.Body(Mirror(Capsule(9, 38, 9, 50, 1.8f), a), gun);
    c.Body(Mirror(Capsule(a - 3, 52, a - 3, 62, 1.5f), a), gun);
    c.Body(Box(a, 24, 5, 8, 2), Mat(Glass(), 3.0f, Relief::Dome, 1.0f));
    for (float y : {16.0f, 36.0f, 44.0f}) c.Groove(a - 14, y, a + 14, y, Hex(0x0C1A10), Hex(0x9CD07C));
    c.Groove(a, 34, a, 52, Hex(0x0C1A10), Hex(0x9CD07C));
    Eye(c, a, 46, 3.0f, 3.0f);
    Finish(c);
    Flame(c, a - 8, 7, 3.4f, f, boost);
    Flame(c, a + 8, 7, 3.4f, f, boost);
    if (f == 1) {
        c.Glow(9, 32, 2.5f, Hex(0xFFE060), 1.0f, 40.0f);
        // The mirror of x 9 on the 64-pixel canvas, so both side pods light up together.
        c.Glow(55, 32, 2.5f, Hex(0xFFE060), 1.0f, 40.0f);
    }
}

void Frigate(Canvas& c, int f, int) {
    float a = Cx(c);
    float boost = f == 1 ? 1.5f : 1.0f;
    c.Body(MirrorPoly({{4, 14}, {2, 36}, {10, 48}, {24, 52}, {a - 4, 62}, {a, 62}, {a, 6}, {20, 6}}, a),
           Mat(HullOrange(), 3.0f, Relief::Bevel, 0.6f));
    c.Body(MirrorPoly({{10, 16}, {9, 34}, {16, 42}, {a, 46}, {a, 12}, {20, 12}}, a), Mat(HullGrey(), 2.5f));
    c.Body(Box(a, 22, 7, 6, 2), Mat(DarkMetal(), 2.0f));
    c.Body(Box(a, 21, 5, 2, 1), Mat(Glass(), 1.5f, Relief::Bevel, 1.0f));
    Material gun = Mat(DarkMetal(), 1.5f, Relief::Dome, 0.9f);
    for (float x : {a - 13, a + 13}) {
        c.Body(Capsule(x, 34, x, 46, 1.8f), gun);
        // Drawn after its barrel, so the dome covers the breech: it reaches down to 36.5 while the
        // barrel starts at 34.
        c.Body(Circle(x, 32, 4.5f), Mat(HullGreen(), 3.0f, Relief::Dome, 0.8f));
    }
    c.Groove(6, 30, 58, 30, Hex(0x2A1004), Hex(0xFFD890));
    c.Groove(a, 30, a, 58, Hex(0x2A1004), Hex(0xFFD890));
    for (float y : {14.0f, 40.0f}) c.Groove(10, y, 54, y, Hex(0x30323C), Hex(0xDCDEE2));
    Eye(c, a, 54, 2.4f, 3.2f);
    Finish(c);
    for (float x : {a - 14, a, a + 14}) Flame(c, x, 6, 2.8f, f, boost);
}

void Bomber(Canvas& c, int f, int) {
    float a = Cx(c);
    float boost = f == 1 ? 1.5f : 1.0f;
    c.Body(MirrorPoly({{a, 10}, {2, 26}, {1, 34}, {8, 38}, {20, 36}, {a - 4, 46}, {a, 48}}, a),
           Mat(HullOlive(), 3.0f, Relief::Bevel, 0.6f));
    c.Body(MirrorPoly({{2, 26}, {1, 34}, {8, 38}, {8, 28}}, a), Mat(HullOrange(), 1.5f));
    c.Body(Ellipse(a, 28, 7.5f, 20.0f), Mat(HullGrey(), 5.0f, Relief::Dome, 0.8f));
    c.Body(Box(a, 32, 4, 6, 1), Mat(DarkMetal(), 1.5f));
    for (float y : {28.0f, 32.0f, 36.0f}) c.Groove(a - 3, y, a + 3, y, Hex(0x000000), Hex(0x585E68));
    c.Body(Mirror(Ellipse(16, 22, 3.5f, 6.5f), a), Mat(HullGrey(), 2.5f, Relief::Dome, 0.7f));
    c.Body(Mirror(Ellipse(24, 18, 3.0f, 6.0f), a), Mat(HullGrey(), 2.5f, Relief::Dome, 0.7f));
    Eye(c, a, 42, 2.5f, 2.5f);
    c.Groove(6, 30, 24, 33, Hex(0x1A1A08), Hex(0xDCDC88));
    c.Groove(58, 30, 40, 33, Hex(0x1A1A08), Hex(0xDCDC88));
    Finish(c);
    // The outer engines start lower than the inner ones because their nacelles do: the tops are at
    // 22 - 6.5 = 15.5 and 18 - 6 = 12. Moving a nacelle means changing these heights as well.
    for (float x : {16.0f, 24.0f, 40.0f, 48.0f}) Flame(c, x, x < 20 || x > 44 ? 16.0f : 12.0f, 2.4f, f, boost);
}

void Carrier(Canvas& c, int f, int) {
    float a = Cx(c);
    float boost = f == 1 ? 1.5f : 1.0f;
    c.Body(MirrorPoly({{a, 3}, {a - 16, 3}, {a - 27, 13}, {a - 28, 46}, {a - 19, 60}, {a, 62}}, a),
           Mat(HullRust(), 3.0f, Relief::Bevel, 0.6f));
    c.Body(Mirror(Poly({{a - 28, 20}, {a - 31, 24}, {a - 31, 40}, {a - 28, 44}}), a), Mat(HullGrey(), 1.5f));
    // The hangar opens at the bow, where its fighters drop out.
    c.Body(MirrorPoly({{a, 33}, {a - 14, 33}, {a - 14, 50}, {a - 8, 58}, {a, 58}}, a), Mat(DarkMetal(), 2.0f));
    // A flat, nearly black shape set inside the metal one, which leaves a frame around the
    // opening.
    c.Flat(MirrorPoly({{a, 37}, {a - 10, 37}, {a - 10, 49}, {a - 6, 54}, {a, 54}}, a), Hex(0x060608));
    for (int i = 0; i < 4; ++i) {
        // Neighbouring lights alternate, and the pattern shifts by one each frame, so they seem to
        // run along the hangar.
        bool lit = (i + f) % 2 == 0;
        float y = 37 + static_cast<float>(i) * 4;
        c.Dot(static_cast<int>(a - 11), static_cast<int>(y), lit ? Hex(0x80FF60) : Hex(0x204018));
        // Uses a + 10 and not a + 11 because a dot names a whole pixel: the mirror of column 21 on
        // a 64-pixel canvas is 63 - 21 = 42.
        c.Dot(static_cast<int>(a + 10), static_cast<int>(y), lit ? Hex(0x80FF60) : Hex(0x204018));
    }
    c.Body(Mirror(Box(10, 26, 4, 10, 1.5f), a), Mat(HullGrey(), 2.0f));
    c.Body(Box(a, 15, 8, 6, 2), Mat(HullGrey(), 2.0f, Relief::Bevel, 0.8f));
    c.Body(Box(a, 14, 5, 2, 1), Mat(Glass(), 1.5f, Relief::Bevel, 1.0f));
    for (float y : {24.0f, 30.0f}) c.Groove(6, y, 58, y, Hex(0x1E0C08), Hex(0xE0A47C));
    Finish(c);
    Flame(c, a - 12, 5, 3.2f, f, boost);
    Flame(c, a + 12, 5, 3.2f, f, boost);
}

void Fortress(Canvas& c, int f, int) {
    float a = Cx(c);
    std::vector<Pt> oct;
    for (int i = 0; i < 8; ++i) {
        float t = static_cast<float>(i) * kPi / 4 + kPi / 8;
        oct.push_back({a + std::cos(t) * 29, 32 + std::sin(t) * 29});
    }
    c.Body(Poly(oct), Mat(HullGrey(), 4.0f, Relief::Bevel, 0.7f));
    std::vector<Pt> inner;
    // Shrinks every corner towards the centre (a, 32), so the inner deck keeps the shape of the
    // outer wall at 72 percent.
    for (const Pt& p : oct) inner.push_back({a + (p.x - a) * 0.72f, 32 + (p.y - 32) * 0.72f});
    c.Body(Poly(inner), Mat(HullOlive(), 2.5f));
    Material gun = Mat(DarkMetal(), 1.5f, Relief::Dome, 0.9f);
    for (int i = 0; i < 4; ++i) {
        float t = static_cast<float>(i) * kPi / 2 + kPi / 4;
        float tx = a + std::cos(t) * 19, ty = 32 + std::sin(t) * 19;
        // Aims away from the point (a, 16) above the centre, not from the centre itself, so all
        // four barrels point at least slightly downwards. The lower right one stands about 65
        // degrees below horizontal and the upper right one about 11.
        float aim = std::atan2(ty - 16, tx - a);
        Barrel(c, tx, ty, aim, 8, 1.6f, gun);
        c.Body(Circle(tx, ty, 5.0f), Mat(HullGreen(), 3.5f, Relief::Dome, 0.8f));
        c.Body(Circle(tx, ty, 1.5f), Mat(DarkMetal(), 1.0f));
    }
    Eye(c, a, 32, 7.0f, 7.0f);
    c.Glow(a, 32, f == 1 ? 11.0f : 8.0f, Hex(0xFF3010), 0.9f, 60.0f);
    Finish(c);
}

// ---- more small craft ----

void Spinner(Canvas& c, int f, int frames) {
    float a = Cx(c);
    // Covers 120 degrees over the animation, the distance between blades, so the last frame leads
    // back into the first.
    float spin = static_cast<float>(f) * (2 * kPi / 3) / static_cast<float>(frames);
    Material blade = Mat(HullOrange(), 1.5f, Relief::Bevel, 0.9f);
    for (int i = 0; i < 3; ++i) {
        float t = spin + static_cast<float>(i) * 2 * kPi / 3;
        // A triangle from the hub to a tip at radius 15 and a second corner 0.9 radians further
        // round at radius 8. The uneven shape gives the blades a direction of turn; the hub drawn
        // afterwards hides where they meet.
        Sdf b = Poly({{a, 16},
                      {a + std::cos(t) * 15, 16 + std::sin(t) * 15},
                      {a + std::cos(t + 0.9f) * 8, 16 + std::sin(t + 0.9f) * 8}});
        c.Body(b, blade);
    }
    c.Body(Circle(a, 16, 6.0f), Mat(HullGrey(), 4.0f, Relief::Dome, 0.9f));
    Eye(c, a, 16, 2.4f, 2.4f);
    Finish(c);
}

void Seeker(Canvas& c, int f, int) {
    float a = Cx(c);
    c.Body(Cut(Circle(a, 16, 14.5f), Circle(a, 16, 10.0f)), Mat(HullGrey(), 2.5f, Relief::Bevel, 0.8f));
    for (int i = 0; i < 4; ++i) {
        float t = static_cast<float>(i) * kPi / 2;
        c.Body(Circle(a + std::cos(t) * 12.2f, 16 + std::sin(t) * 12.2f, 2.2f), Mat(HullGreen(), 1.5f, Relief::Dome));
    }
    Material white = Mat(MakeRamp({0x403838, 0x807070, 0xC0B0A8, 0xF0E8E0, 0xFFFFFF}), 8.0f, Relief::Dome, 0.8f);
    c.Body(Circle(a, 16, 9.5f), white);
    // Pupil offsets per frame: down, down-left, down-right, then almost centred. The longest is
    // about 3.6, and with the iris radius of 4.5 it reaches 8.1, still inside the white of radius
    // 9.5. Larger offsets would push the iris over the rim.
    float look[4][2] = {{0, 3}, {-3, 2}, {3, 2}, {0, 1}};
    float lx = a + look[f % 4][0], ly = 16 + look[f % 4][1];
    c.Body(Circle(lx, ly, 4.5f), Mat(EyeRed(), 4.0f, Relief::Dome, 1.0f));
    c.Flat(Circle(lx, ly, 1.8f), Hex(0x100000));
    c.Dot(static_cast<int>(lx - 2), static_cast<int>(ly - 2), Hex(0xFFFFFF));
    Finish(c);
}

void Larva(Canvas& c, int f, int) {
    float a = Cx(c);
    Material seg = Mat(HullGreen(), 3.0f, Relief::Dome, 0.8f);
    Material plate = Mat(HullOlive(), 2.0f, Relief::Dome, 0.6f);
    // Runs from the head at y 27 up to the tail at y 5, so each segment overlaps the one below it.
    for (int i = 4; i >= 0; --i) {
        float y = 5 + static_cast<float>(i) * 5.5f;
        // The sideways wave moves on by a quarter cycle per frame and therefore repeats after four
        // frames.
        float x = a + std::sin(static_cast<float>(i) * 1.1f + static_cast<float>(f) * kPi / 2) * 3.0f;
        float r = 5.5f - std::fabs(static_cast<float>(i) - 2.5f) * 0.6f;
        c.Body(Ellipse(x, y, r + 1.5f, r), i % 2 ? plate : seg);
        // Mirrored about the segment's own x and not the canvas axis, so the feet follow the body
        // as it sways.
        c.Body(Mirror(Capsule(x - r, y, x - r - 3, y + 1.5f, 0.9f), x), Mat(DarkMetal(), 0.8f));
    }
    // Repeats the sway of segment 4, the head, so that the eyes stay on it. A change to the
    // formula in the loop has to be made here too.
    float hx = a + std::sin(4 * 1.1f + static_cast<float>(f) * kPi / 2) * 3.0f;
    Eye(c, hx - 2, 28, 1.4f, 1.4f, EyeAmber()), Eye(c, hx + 2, 28, 1.4f, 1.4f, EyeAmber());
    Finish(c);
}

void Shard(Canvas& c, int f, int frames) {
    float a = Cx(c);
    Ramp crystal = MakeRamp({0x082018, 0x105038, 0x209060, 0x50D090, 0xA0FFC8, 0xFFFFFF});
    float turn = static_cast<float>(f) / static_cast<float>(frames);
    // The outline never changes; the moving light alone suggests a turning crystal. With four
    // frames x takes the values -0.9, -0.45, 0 and 0.45, and the next step starts again from the
    // left.
    c.Lamp.x = -0.9f + 1.8f * turn;
    c.Body(Poly({{a, 1}, {a + 9, 14}, {a, 31}, {a - 9, 14}}), Mat(crystal, 3.0f, Relief::Bevel, 1.0f));
    // A flat grey diamond slightly larger than the crystal drawn over it, so only a thin rim shows
    // and separates the inner facet from the outer one.
    c.Body(Poly({{a, 5}, {a + 4.5f, 14}, {a, 25}, {a - 4.5f, 14}}), Mat(HullGrey(), 1.0f, Relief::Flat, 0.0f));
    c.Body(Poly({{a, 6}, {a + 3.5f, 14}, {a, 24}, {a - 3.5f, 14}}), Mat(crystal, 3.0f, Relief::Bevel, 1.0f));
    c.Lamp = Light{};
    Finish(c);
    c.Glow(a, 14, 3.0f, Hex(0xA0FFD0), 1.2f + 0.4f * static_cast<float>(f % 2), 40.0f);
}

void Comet(Canvas& c, int f, int) {
    float a = Cx(c);
    // The tail streams up behind the rock as it falls.
    for (int i = 0; i < 5; ++i) {
        // Each puff lies 3.2 higher than the last, from y 15 to 2.2, while its radius falls from
        // 6.5 to 2.5 and its strength from 1.3 to 0.58, so the tail thins out upwards.
        float y = 15 - static_cast<float>(i) * 3.2f;
        float x = a + std::sin(static_cast<float>(i + f) * 1.7f) * 1.5f;
        c.Glow(x, y, 6.5f - static_cast<float>(i), EngineOrange(), 1.3f - 0.18f * static_cast<float>(i), 30.0f);
    }
    Sdf rock = Poly({{a - 7, 18},
                     {a - 4, 13},
                     {a + 3, 12.5f},
                     {a + 8, 17},
                     {a + 7.5f, 24},
                     {a + 2, 29},
                     {a - 5, 28},
                     {a - 8.5f, 23}});
    c.Body(rock, Mat(HullRust(), 3.5f, Relief::Dome, 0.5f));
    c.Body(Circle(a - 2, 22, 2.0f), Mat(DarkMetal(), 1.5f, Relief::Dome));
    c.Body(Circle(a + 3.5f, 19, 1.4f), Mat(DarkMetal(), 1.2f, Relief::Dome));
    Eye(c, a + 1, 25, 1.6f, 1.2f, EyeAmber());
    Finish(c);
    c.Glow(a, 14, 4.5f, Hex(0xFFF0A0), 0.9f + 0.3f * static_cast<float>(f % 2), 40.0f);
}

// The table is built on the first call and shared by both lookups below. A design function can be
// reached from outside only through its entry here, under a key that is matched exactly, including
// case.
const std::map<std::string, Design>& Designs() {
    static const std::map<std::string, Design> designs = {
        {"Dart", Dart},         {"Wasp", Wasp},       {"Scout", Scout},       {"Mine", Mine},
        {"Pod", Pod},           {"Hornet", Hornet},   {"Orb", Orb},           {"Turret", Turret},
        {"Twinboom", Twinboom}, {"Needle", Needle},   {"Raven", Raven},       {"Beetle", Beetle},
        {"Saucer", Saucer},     {"Cannon", Cannon},   {"Manta", Manta},       {"Sentinel", Sentinel},
        {"Drone", Drone},       {"Squid", Squid},     {"Gunship", Gunship},   {"Frigate", Frigate},
        {"Bomber", Bomber},     {"Carrier", Carrier}, {"Fortress", Fortress}, {"Spinner", Spinner},
        {"Seeker", Seeker},     {"Larva", Larva},     {"Shard", Shard},       {"Comet", Comet},
    };
    return designs;
}

}  // namespace

bool HasEnemyDesign(const std::string& name) {
    return Designs().count(name) != 0;
}

// Returns false for an unknown name and leaves the canvas untouched. Frames count from 0, as the
// designs test for frames such as 1 and 3 directly. The frame count must be at least 1, because
// several designs divide by it to spread their motion over the loop.
bool DrawEnemyDesign(const std::string& name, Canvas& c, int frame, int frames) {
    auto it = Designs().find(name);
    if (it == Designs().end()) return false;
    it->second(c, frame, frames);
    return true;
}

}  // namespace art
