// The player's ship: a white and blue twin-engine fighter. Its fuselage, intakes and wing roots fill
// the rows 24..42 between columns 16 and 48, the box where bullets hit it, so what can be hit is
// what the player sees.
#include <cmath>

#include "Sheets.h"
#include "Style.h"

namespace art {

using namespace style;

void DrawShip(Canvas& c, int roll) {
    const float ax = 32.0f;
    // Banking foreshortens the outer wings; the body between the intakes keeps its width.
    float nearK = roll == 0 ? 1.0f : 0.5f, farK = roll == 0 ? 1.0f : 0.9f;
    float leftK = roll < 0 ? nearK : farK, rightK = roll > 0 ? nearK : farK;
    if (roll != 0) {
        c.WarpX = [=](float x) {
            float d = x - ax, k = d < 0 ? leftK : rightK, a = std::fabs(d);
            float u = a <= 16 ? a : 16 + (a - 16) / k;
            return ax + (d < 0 ? -u : u);
        };
    }
    Light saved = c.Lamp;
    c.Lamp.x += 0.8f * static_cast<float>(roll);

    Material white = Mat(ShipWhite(), 2.0f, Relief::Bevel, 0.7f);
    Material blue = Mat(ShipBlue(), 1.5f, Relief::Bevel, 0.6f);
    Material dark = Mat(DarkMetal(), 1.2f);
    Material glass = Mat(Glass(), 3.0f, Relief::Dome, 1.0f);
    const Rgb groove = Hex(0x3A4870), lip = Hex(0xC0CCE8);

    // Main wings: swept deltas, white with a blue leading edge and blue tip fins.
    Sdf wing = MirrorPoly({{27, 19}, {4, 41}, {2, 47}, {6, 50}, {16, 47.5f}, {26, 50}}, ax);
    c.Body(wing, white);
    c.Body(Intersect(wing, Mirror(Capsule(27, 18, 3, 41.5f, 2.6f), ax)), blue);
    c.Groove(8, 46, 19, 36, groove, lip);
    c.Groove(56, 46, 45, 36, groove, lip);
    c.Body(MirrorPoly({{1.5f, 37}, {3.5f, 35}, {5.5f, 41}, {5.5f, 52}, {2, 52}}, ax), blue);
    // Engine pods, their intakes at the front and nozzles at the back.
    c.Body(Mirror(Capsule(20, 24, 20, 47, 4.3f), ax), white);
    c.Body(Mirror(Box(20, 21.8f, 3.4f, 2.2f, 1.2f), ax), blue);
    c.Flat(Mirror(Box(20, 21.2f, 2.2f, 0.9f, 0.4f), ax), Hex(0x0A1030));
    c.Groove(17, 33, 23, 33, groove, lip);
    c.Groove(41, 33, 47, 33, groove, lip);
    c.Body(Mirror(Box(20, 51, 3.0f, 2.3f, 1), ax), dark);
    // Fuselage with a blue spine.
    Sdf body = MirrorPoly({{32, 2}, {30, 9}, {28.2f, 18}, {27.2f, 30}, {27.6f, 46}, {29, 56}, {32, 58}}, ax);
    c.Body(body, white);
    c.Body(Intersect(body, Box(32, 5.5f, 4, 3.5f)), blue);
    c.Body(MirrorPoly({{32, 30}, {30.2f, 32}, {30.2f, 50}, {32, 52.5f}}, ax), blue);
    c.Groove(28, 28, 36, 28, groove, lip);
    c.Groove(28.5f, 44, 35.5f, 44, groove, lip);
    // Canards.
    c.Body(MirrorPoly({{28.5f, 14}, {22.5f, 19.5f}, {22.5f, 22}, {28.5f, 19.5f}}, ax), blue);
    // Canopy.
    c.Body(Ellipse(32, 19.5f, 2.8f, 6.2f), glass);
    c.Flat(Ellipse(31.3f, 17.2f, 0.8f, 2.0f), Hex(0xE8FFFF));
    c.WarpX = nullptr;
    c.Outline(ShipOutline());
    // Engine flames: white-hot cores in a blue glow.
    for (float ex : {20.0f, 44.0f}) {
        float x = ex;
        c.GlowEllipse(x, 56, 3.6f, 6.5f, EngineBlue(), 1.8f);
        c.GlowEllipse(x, 54.5f, 1.8f, 3.2f, Hex(0xFFFFFF), 1.6f);
    }
    c.Lamp = saved;
}

Picture MakeChr() {
    Picture pic = MakePicture("Chr", 128, 192);
    for (int f = 0; f < 3; ++f) {
        Canvas c(64, 64);
        c.ShadowDepth = 1.0f;
        DrawShip(c, f == 0 ? 0 : (f == 1 ? -1 : 1));
        PlaceMasked(pic, c, 0, 64 * f, 64, 64 * f);
    }
    return pic;
}

Picture MakeMyShotPic() {
    // The ship's shot: a pale blue-white energy bolt, drawn with OR, so bright over dark.
    Picture pic = MakePicture("MyShotPic", 16, 32);
    Canvas c(16, 32);
    c.GlowEllipse(8, 16, 7.5f, 15.8f, Hex(0x2050FF), 1.5f, 10.0f);
    c.GlowEllipse(8, 14, 4.2f, 13.0f, Hex(0x60C0FF), 1.8f, 10.0f);
    c.GlowEllipse(8, 12, 2.2f, 9.5f, Hex(0xFFFFFF), 2.4f, 10.0f);
    Place(pic, c, 0, 0);
    return pic;
}

}  // namespace art
