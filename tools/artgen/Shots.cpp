// Enemy bullets. Every kind has a white-hot core in magenta or yellow; the masked kinds also wear a
// black rim so they read over bright explosions and hulls, and the kinds drawn with OR alone keep a
// bright coloured halo instead, since OR cannot darken.
#include <cmath>

#include "Sheets.h"
#include "Style.h"

namespace art {

namespace {

constexpr uint32_t kMagenta = 0xFF30D0, kPink = 0xFF90F0, kYellow = 0xFFE030, kOrange = 0xFF8020;
const Rgb kRim = Hex(0x100008);

Ramp Plasma(uint32_t deep, uint32_t mid, uint32_t hot) {
    return MakeRamp({deep, mid, hot, 0xFFF0FF, 0xFFFFFF});
}

// A round bullet: coloured body, hot core, dark rim.
Canvas Orb(int size, uint32_t deep, uint32_t mid, uint32_t hot, float radius) {
    Canvas c(size, size);
    float m = static_cast<float>(size) / 2;
    Material body = style::Mat(Plasma(deep, mid, hot), radius, Relief::Dome, 0.0f);
    body.edgeLine = false;
    body.lift = 0.25f;
    c.Body(Circle(m, m, radius), body);
    c.Glow(m - radius * 0.2f, m - radius * 0.2f, radius * 0.75f, Hex(0xFFFFFF), 1.4f);
    c.Outline(kRim);
    return c;
}

}  // namespace

Picture MakeEneShotPic() {
    Picture pic = MakePicture("EneShotPic", 96, 80);

    // Kind 2: a falling needle, yellow with an orange sheath.
    {
        Canvas c(8, 16);
        Material sheath = style::Mat(Plasma(0x802000, kOrange, kYellow), 2.0f, Relief::Dome, 0.0f);
        sheath.edgeLine = false;
        sheath.lift = 0.2f;
        c.Body(Union(Ellipse(4, 9, 2.6f, 6.2f), Poly({{4, 15.6f}, {2.2f, 10}, {5.8f, 10}})), sheath);
        c.GlowEllipse(4, 9, 1.2f, 4.2f, Hex(0xFFFFFF), 1.1f);
        c.Outline(kRim);
        PlaceMasked(pic, c, 0, 0, 8, 0);
    }
    // Kind 1: a small spark drawn with OR: white core in a magenta halo.
    {
        Canvas c(8, 8);
        c.Glow(4, 4, 5.6f, Hex(kMagenta), 2.6f, 20.0f);
        c.Glow(4, 4, 2.9f, Hex(0xFFFFFF), 2.4f, 20.0f);
        Place(pic, c, 16, 8);
    }
    // Kind 3: the magenta burst orb.
    PlaceMasked(pic, Orb(16, 0x600050, kMagenta, kPink, 5.6f), 32, 0, 48, 0);
    // Kind 4: the big bouncing ball, a plasma sphere with a bright ring.
    {
        Canvas c(32, 32);
        Material body =
            style::Mat(MakeRamp({0x400050, 0x9010B0, kMagenta, kPink, 0xFFE0FF, 0xFFFFFF}), 12.0f, Relief::Dome, 0.9f);
        body.edgeLine = false;
        body.lift = 0.15f;
        c.Body(Circle(16, 16, 13.2f), body);
        c.Flat(Cut(Circle(16, 16, 11.8f), Circle(16, 16, 10.6f)), Hex(0xFFB0FF), true);
        c.Glow(14, 14, 7.5f, Hex(0xFFFFFF), 1.5f);
        c.Outline(kRim);
        c.Outline(Hex(0x2A0020));
        PlaceMasked(pic, c, 0, 16, 0, 48);
    }
    // Kind 5: a yellow ring bullet.
    {
        Canvas c(16, 16);
        Material ring = style::Mat(Plasma(0x604000, 0xE0A000, kYellow), 2.0f, Relief::Bevel, 0.0f);
        ring.edgeLine = false;
        ring.lift = 0.25f;
        c.Body(Circle(8, 8, 6.0f), ring);
        c.Flat(Circle(8, 8, 3.0f), Hex(0xFF6010));
        c.Glow(8, 8, 3.2f, Hex(0xFFFFFF), 1.8f);
        c.Outline(kRim);
        PlaceMasked(pic, c, 32, 16, 48, 16);
    }
    // Kinds 6, 7, 9, 11: the seeker head, a yellow star-orb with a cross flare.
    {
        Canvas c(16, 16);
        Material body = style::Mat(Plasma(0x603000, kOrange, kYellow), 5.0f, Relief::Dome, 0.0f);
        body.edgeLine = false;
        body.lift = 0.25f;
        c.Body(Union(Circle(8, 8, 4.6f), Union(Box(8, 8, 7.0f, 1.0f), Box(8, 8, 1.0f, 7.0f))), body);
        c.Glow(8, 8, 3.4f, Hex(0xFFFFFF), 2.0f);
        c.Outline(kRim);
        PlaceMasked(pic, c, 32, 32, 48, 32);
    }
    // Kinds 8, 10: the boss laser bolt, OR-drawn: pink sheath, white core.
    {
        Canvas c(16, 32);
        c.GlowEllipse(8, 16, 6.5f, 16.0f, Hex(kMagenta), 1.6f, 24.0f);
        c.GlowEllipse(8, 17, 3.2f, 13.0f, Hex(kPink), 1.6f, 24.0f);
        c.GlowEllipse(8, 18, 1.6f, 10.0f, Hex(0xFFFFFF), 2.2f, 24.0f);
        Place(pic, c, 32, 48);
    }
    // Trail of the seekers, newest (j = 0) to oldest, drawn with OR: shrinking amber puffs.
    for (int j = 0; j < 5; ++j) {
        Canvas c(16, 16);
        float k = 1.0f - 0.13f * static_cast<float>(j);
        c.Glow(8, 8, 7.0f * k, Scaled(Hex(kOrange), k), 1.8f, 14.0f);
        c.Glow(8, 8, 3.8f * k, Scaled(Hex(kYellow), k), 1.6f, 14.0f);
        if (j < 2) c.Glow(8, 8, 1.8f, Hex(0xFFFFFF), 1.2f, 18.0f);
        Place(pic, c, 64, 16 * j);
    }
    return pic;
}

}  // namespace art
