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

    // Main wings: swept deltas with blue leading edges.
    Sdf wing = MirrorPoly({{27, 18}, {3, 40}, {1, 47}, {4, 49}, {14, 47}, {24, 50}, {28, 50}}, ax);
    c.Body(wing, white);
    c.Body(Intersect(wing, MirrorPoly({{27, 18}, {3, 40}, {1, 47}, {4, 49}, {6, 44}, {27, 24}}, ax)), blue);
    c.Groove(6, 45, 15, 37, Hex(0x4A5A88), Hex(0xF0F4FF));
    c.Groove(58, 45, 49, 37, Hex(0x4A5A88), Hex(0xF0F4FF));
    // Wingtip fins.
    c.Body(MirrorPoly({{1, 38}, {3, 36}, {5, 42}, {5, 53}, {2, 53}}, ax), blue);
    // Intakes and engine pods under the body.
    Sdf pods = Mirror(Capsule(20, 22, 20, 48, 4.4f), ax);
    c.Body(pods, white);
    c.Body(Mirror(Box(20, 50.5f, 3.2f, 2.4f, 1), ax), dark);
    // Fuselage.
    Sdf body = MirrorPoly({{32, 2}, {29.5f, 10}, {27, 20}, {26, 30}, {26.5f, 46}, {28.5f, 56}, {32, 57}}, ax);
    c.Body(body, white);
    // Blue spine stripe and nose cone.
    c.Body(Intersect(body, MirrorPoly({{32, 2}, {30.5f, 8}, {30, 9}, {32, 9}}, ax)), blue);
    c.Body(MirrorPoly({{32, 34}, {30, 36}, {30, 52}, {32, 54}}, ax), blue);
    // Canards.
    c.Body(MirrorPoly({{28, 15}, {21, 21}, {21, 24}, {28, 21}}, ax), blue);
    // Canopy.
    c.Body(Ellipse(32, 20, 3.0f, 6.5f), glass);
    c.Flat(Ellipse(31.2f, 17.5f, 0.9f, 2.2f), Hex(0xE8FFFF));
    // Panel lines.
    Rgb groove = Hex(0x4A5A88), lip = Hex(0xF0F4FF);
    c.Groove(26, 30, 38, 30, groove, lip);
    c.Groove(27, 40, 37, 40, groove, lip);
    c.Groove(14, 42, 24, 38, groove, lip);
    c.Groove(50, 42, 40, 38, groove, lip);
    c.Groove(20, 26, 20, 44, groove, lip);
    c.Groove(44, 26, 44, 44, groove, lip);
    // Intake mouths.
    c.Flat(Mirror(Box(20, 22.5f, 2.4f, 1.2f, 0.5f), ax), Hex(0x0A1030));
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
