// The full-canvas pictures (the stage background, the title, the credits), the logo and the sheet
// of stage messages.
#include <algorithm>
#include <cmath>

#include "Lettering.h"
#include "Sheets.h"
#include "Style.h"
#include "core/Font.h"

namespace art {

using namespace style;

namespace {

uint32_t Pack(Rgb c) {
    auto q = [](float v) { return static_cast<uint32_t>(std::clamp(std::lround(v), 0l, 255l)); };
    return q(c.r) | (q(c.g) << 8) | (q(c.b) << 16);
}
Rgb Unpack(uint32_t v) {
    return {static_cast<float>(v & 0xFF), static_cast<float>((v >> 8) & 0xFF), static_cast<float>((v >> 16) & 0xFF)};
}

// The colours of a stretch of space: the black between the clouds, the cloud's two tones (mixed
// by a second noise) and the dust in it. The default is the violet nebula of the first stages.
struct SpaceTint {
    uint32_t deep = 0x03040C, cloudA = 0x2A1040, cloudB = 0x0C2448, dust = 0x0A0814;
    float cloudiness = 0.45f;  // the noise level where clouds begin: higher, fewer clouds
};

// Deep space: a faint nebula and stars. `bright` scales everything: the stage background stays
// very dark so that what is ORed over it keeps its colours; the title may glow more.
void PaintSpace(Picture& pic, uint32_t seed, float bright, bool wrapRows, const SpaceTint& tint = {}) {
    const int w = pic.width, h = pic.height;
    // The noise repeats every 480 rows (8 cells of 60), so the picture joins its own top.
    const int period = wrapRows ? h / 60 : 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float u = static_cast<float>(x) / 60.0f, v = static_cast<float>(y) / 60.0f;
            // Warped noise: wisps and lanes instead of round blobs. The warp repeats with the picture.
            // (Half the frequency: the warp repeats every period / 2 of its own cells.)
            float wu = Fbm(u * 0.5f + 3.1f, v * 0.5f, seed + 31, 3, period / 2);
            float wv = Fbm(u * 0.5f, v * 0.5f + 7.7f, seed + 37, 3, period / 2);
            float n = Fbm(u + 2.2f * wu, v + 2.2f * wv, seed, 5, period);
            float m = Fbm(u + 11.3f + wv, v + wu, seed + 17, 4, period);
            float cloud = std::clamp((n - tint.cloudiness) * 2.4f, 0.0f, 1.0f);
            cloud = cloud * cloud;
            Rgb deep = Hex(tint.deep);
            Rgb violet = Mix(Hex(tint.cloudA), Hex(tint.cloudB), m);
            Rgb c = Add(deep, Scaled(violet, cloud * 0.9f));
            // Finely dithered dust keeps the gradient from banding.
            float grain = Noise(static_cast<float>(x) * 0.9f, static_cast<float>(y), seed + 5, wrapRows ? h : 0);
            c = Add(c, Scaled(Hex(tint.dust), cloud * grain));
            pic.At(x, y) = Pack(Scaled(c, bright));
        }
    Rng rng(seed);
    // Star field: many faint, a few bright with small cross flares.
    int stars = w * h / 220;
    for (int i = 0; i < stars; ++i) {
        int x = rng.Int(0, w - 1), y = rng.Int(0, h - 1);
        float k = rng.Unit();
        Rgb tint = Mix(Hex(0xA0B8FF), Hex(0xFFE8C0), rng.Unit());
        float level = 0.18f + 0.5f * k * k;
        Rgb c = Scaled(tint, level * bright);
        auto add = [&](int px, int py, float a) {
            px = (px + w) % w;
            py = (py + h) % h;
            pic.At(px, py) = Pack(Add(Unpack(pic.At(px, py)), Scaled(c, a)));
        };
        add(x, y, 1.0f);
        if (k > 0.93f) {
            add(x + 1, y, 0.45f), add(x - 1, y, 0.45f), add(x, y + 1, 0.45f), add(x, y - 1, 0.45f);
        }
    }
}

// A banded gas giant lit from the upper left, with a thin atmosphere glowing on its lit limb.
void PaintPlanet(Picture& pic, float cx, float cy, float r, uint32_t seed, float bright) {
    const Ramp bands = MakeRamp({0x06040E, 0x140C28, 0x281848, 0x40306C, 0x6A5090, 0x9C80B8, 0xD0B8E0});
    const float lx = -0.62f, ly = -0.48f, lz = 0.62f;
    constexpr float kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x) {
            float dx = (static_cast<float>(x) + 0.5f - cx) / r, dy = (static_cast<float>(y) + 0.5f - cy) / r;
            float d2 = dx * dx + dy * dy;
            Rgb c = Unpack(pic.At(x, y));
            if (d2 >= 1.0f) {
                float rim = std::sqrt(d2) - 1.0f;
                float facing = std::max(0.0f, -(dx * 0.62f + dy * 0.48f) / std::sqrt(d2));
                if (rim < 0.06f) c = Add(c, Scaled(Hex(0x50A0FF), (1 - rim / 0.06f) * facing * 0.7f * bright));
                pic.At(x, y) = Pack(c);
                continue;
            }
            float dz = std::sqrt(1.0f - d2);
            float light = std::max(0.0f, dx * lx + dy * ly + dz * lz);
            // Latitude bands, stirred by turbulence.
            float lat = dy + 0.08f * (Fbm(dx * 3.0f, dy * 9.0f, seed, 3) - 0.5f);
            float band = 0.5f + 0.5f * std::sin(lat * 19.0f) * (0.6f + 0.4f * Fbm(dx * 2.0f, lat * 6.0f, seed + 9, 2));
            float level = std::clamp(light * (0.55f + 0.45f * band) * 1.05f, 0.0f, 1.0f);
            float f = level * static_cast<float>(bands.tones.size() - 1);
            int lo = static_cast<int>(f);
            int idx = lo + ((f - static_cast<float>(lo)) > (kBayer[y & 3][x & 3] + 0.5f) / 16.0f ? 1 : 0);
            idx = std::clamp(idx, 0, static_cast<int>(bands.tones.size()) - 1);
            Rgb p = Scaled(bands.tones[static_cast<size_t>(idx)], bright);
            // The atmosphere brightens the lit edge.
            float edge = std::pow(1.0f - dz, 3.0f) * light;
            p = Add(p, Scaled(Hex(0x3070E0), edge * 0.8f * bright));
            pic.At(x, y) = Pack(p);
        }
}

// A shaded lettering body with an outer glow, from a text shape placed at (x, y) of the canvas.
void PaintWord(Canvas& c, const TextShape& t, float x, float y, const Material& m, Rgb rim, Rgb glow, float glowR) {
    Sdf s = t.At(x, y);
    if (glowR > 0) {
        for (int py = 0; py < c.Height(); ++py)
            for (int px = 0; px < c.Width(); ++px) {
                float d = s(static_cast<float>(px) + 0.5f, static_cast<float>(py) + 0.5f);
                if (d <= 0 || d >= glowR) continue;
                float k = 1.0f - d / glowR;
                Rgb g = Scaled(glow, k * k);
                if (Luma(g) < 3.0f) continue;
                c.AddAt(px, py, g);
            }
    }
    c.Flat(Grow(s, 1.6f), rim);
    c.Body(s, m);
}

Material RedLetters() {
    Material m = Mat(MakeRamp({0x400000, 0x880808, 0xC81410, 0xF03820, 0xFF7050, 0xFFC8B0}), 3.0f, Relief::Bevel, 0.6f);
    return m;
}

// One red word centred in a block of the message sheet, as large as fits (up to `scale`); nothing
// spills out of the block, glow included.
void MessageBlock(Picture& pic, std::string_view text, int bx, int by, int bw, int bh, float scale, float slant) {
    const float glowR = 8.0f, pad = 3.0f;
    TextShape t;
    for (;; scale -= 0.1f) {
        t = MakeText(text, scale, slant, 1, glowR + pad, scale * 0.28f);
        if (t.width <= bw + 2 * glowR || scale < 1.5f) break;
    }
    // Content height: the margins hold only the glow.
    Canvas c(bw, bh);
    float x = std::floor((static_cast<float>(bw) - static_cast<float>(t.width)) / 2);
    float y = std::floor((static_cast<float>(bh) - static_cast<float>(t.height)) / 2);
    Material m = RedLetters();
    m.bevel = std::max(2.0f, scale * 0.6f);
    PaintWord(c, t, x, y, m, Hex(0x280000), Hex(0xE02010), glowR);
    // The glow fades out towards the block's edges instead of stopping at a straight line.
    Sdf shape = t.At(x, y);
    for (int py = 0; py < bh; ++py)
        for (int px = 0; px < bw; ++px) {
            int e = std::min(std::min(px, py), std::min(bw - 1 - px, bh - 1 - py));
            if (e >= 5 || !c.Solid(px, py) ||
                shape(static_cast<float>(px) + 0.5f, static_cast<float>(py) + 0.5f) < 1.6f)
                continue;
            Rgb faded = Scaled(c.At(px, py), static_cast<float>(e) / 5.0f);
            c.Set(px, py, faded, Luma(faded) >= 3.0f);
        }
    Place(pic, c, bx, by);
}

Material Chrome() {
    return Mat(MakeRamp({0x101840, 0x28408C, 0x5078C8, 0x90B0F0, 0xD0E0FF, 0xFFFFFF}), 3.5f, Relief::Bevel, 0.9f);
}

// Crisp pixel lettering for small text: the font's pixels as scale x scale blocks, shaded from a
// light top to a darker bottom, in a dark rim.
void PixelText(Canvas& c, std::string_view text, float cx, float cy, int scale, Rgb top, Rgb bottom, Rgb rim) {
    const int w = (static_cast<int>(text.size()) * kGlyphAdvance - 1) * scale + 4, h = kGlyphHeight * scale + 4;
    Canvas t(w, h);
    for (size_t i = 0; i < text.size(); ++i) {
        const auto& g = Glyph(static_cast<unsigned char>(text[i]));
        for (int row = 0; row < kGlyphHeight; ++row)
            for (int col = 0; col < kGlyphWidth; ++col) {
                if (!((g[static_cast<size_t>(row)] >> (kGlyphWidth - 1 - col)) & 1)) continue;
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx) {
                        float k = static_cast<float>(row * scale + dy) / static_cast<float>(kGlyphHeight * scale - 1);
                        Rgb col2 = Mix(top, bottom, k);
                        if (dx == 0 && dy == 0 && scale > 1) col2 = Mix(col2, Hex(0xFFFFFF), 0.4f);
                        t.Dot(2 + (static_cast<int>(i) * kGlyphAdvance + col) * scale + dx, 2 + row * scale + dy, col2);
                    }
            }
    }
    t.Outline(rim);
    c.Stamp(t, static_cast<int>(std::floor(cx - static_cast<float>(w) / 2)),
            static_cast<int>(std::floor(cy - static_cast<float>(h) / 2)));
}

void CanvasOnto(Picture& pic, const Canvas& c) {
    std::vector<uint32_t> px = c.Pixels();
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x) {
            if (!c.Solid(x, y)) continue;
            pic.At(x, y) = px[static_cast<size_t>(y) * pic.width + x];
        }
}

}  // namespace

void DrawLogo(Canvas& c, float cx, float top, float width) {
    float scale = width / 58.0f;
    TextShape t = MakeText("QUILMARE", scale, 0.22f, 1, scale * 2.2f + 2, scale * 0.3f);
    float x = std::floor(cx - static_cast<float>(t.width) / 2);
    Sdf s = t.At(x, top);
    // A red streak behind the letters, the game's signature.
    float y0 = top + t.margin + scale * 4.0f;
    for (int py = 0; py < c.Height(); ++py)
        for (int px = 0; px < c.Width(); ++px) {
            float fy = static_cast<float>(py) - y0;
            float half = scale * 1.1f;
            if (std::fabs(fy) > half) continue;
            float fx = (static_cast<float>(px) - cx) / (width * 0.56f);
            if (std::fabs(fx) > 1) continue;
            float k = (1 - fx * fx) * (1 - std::fabs(fy) / half);
            c.AddAt(px, py, Scaled(Hex(0xE02010), k * 1.4f));
        }
    Material chrome = Chrome();
    chrome.bevel = std::max(2.0f, scale * 0.7f);
    PaintWord(c, t, x, top, chrome, Hex(0x060A28), Hex(0x2050E0), scale * 2.2f);
    // Chrome: sky above a bright horizon line, dark ground below it, laid over the shading.
    const float y0l = top + t.margin, hl = 7.0f * scale;
    for (int py = 0; py < c.Height(); ++py)
        for (int px = 0; px < c.Width(); ++px) {
            float d = s(static_cast<float>(px) + 0.5f, static_cast<float>(py) + 0.5f);
            if (d >= -1.0f) continue;
            float k = (static_cast<float>(py) + 0.5f - y0l) / hl;
            Rgb g;
            if (k < 0.48f)
                g = Mix(Hex(0xF4FAFF), Hex(0x6C9CEC), k / 0.48f);
            else if (k < 0.56f)
                g = Hex(0xFFFFFF);
            else
                g = Mix(Hex(0x14308C), Hex(0x8CB8FF), std::clamp((k - 0.56f) / 0.44f, 0.0f, 1.0f));
            c.Set(px, py, Mix(g, c.At(px, py), 0.3f), true);
        }
}

Picture MakeSpace() {
    Picture pic = MakePicture("101", 320, 480);
    PaintSpace(pic, 101, 1.0f, true);
    return pic;
}

// Rocks drifting through the dust of stage 2: dim, lit from the upper left, each drawn again a
// picture's height above and below so that the picture still joins its own top.
void PaintRocks(Picture& pic, uint32_t seed, int count) {
    Rng rng(seed);
    const int w = pic.width, h = pic.height;
    for (int i = 0; i < count; ++i) {
        const float cx = static_cast<float>(rng.Int(0, w - 1)), cy = static_cast<float>(rng.Int(0, h - 1));
        const float r = 3.0f + 11.0f * rng.Unit() * rng.Unit();
        const uint32_t lumps = seed + static_cast<uint32_t>(i) * 13;
        for (float copy : {-1.0f, 0.0f, 1.0f})
            for (int y = static_cast<int>(cy + copy * h - r - 2); y <= static_cast<int>(cy + copy * h + r + 2); ++y)
                for (int x = static_cast<int>(cx - r - 2); x <= static_cast<int>(cx + r + 2); ++x) {
                    if (x < 0 || x >= w || y < 0 || y >= h) continue;
                    const float dx = (static_cast<float>(x) - cx) / r, dy = (static_cast<float>(y) - cy - copy * h) / r;
                    const float edge = 0.8f + 0.35f * Fbm(dx * 2.0f + 5.0f, dy * 2.0f, lumps, 2);
                    const float d2 = dx * dx + dy * dy;
                    if (d2 >= edge * edge) continue;
                    const float light = std::clamp(0.55f - 0.45f * (dx + dy) / edge, 0.1f, 1.0f);
                    const Rgb rock = Mix(Hex(0x1A120C), Hex(0x3A2C20), light);
                    pic.At(x, y) = Pack(Mix(Unpack(pic.At(x, y)), rock, 0.9f));
                }
    }
}

// A faint target grid over the score attack's green haze: a line every 40 pixels each way (480 rows
// hold twelve, so the grid joins its own top), a brighter dot where they cross.
void PaintGrid(Picture& pic) {
    for (int y = 0; y < pic.height; ++y)
        for (int x = 0; x < pic.width; ++x) {
            const bool across = y % 40 == 20, down = x % 40 == 20;
            if (!across && !down) continue;
            const Rgb line = across && down ? Hex(0x0E3420) : Hex(0x061C10);
            pic.At(x, y) = Pack(Add(Unpack(pic.At(x, y)), line));
        }
}

Picture MakeTitle() {
    Picture pic = MakePicture("102", 320, 480);
    PaintSpace(pic, 102, 1.9f, false);
    PaintPlanet(pic, 300, 330, 120, 7, 1.0f);
    Canvas c(320, 480);
    DrawLogo(c, 160, 30, 290.0f);
    Canvas ship(320, 480);
    ship.Scale = 2.6f;
    ship.OffX = 160 - 32 * 2.6f;
    ship.OffY = 170;
    DrawShip(ship, 0);
    c.Stamp(ship, 0, 0);
    PixelText(c, "PUSH SPACE KEY", 160, 400, 3, Hex(0xFFF8B0), Hex(0xFF9010), Hex(0x200800));
    PixelText(c, "QUILMARE TEAM", 160, 456, 1, Hex(0xC0C8D8), Hex(0x8090A8), Hex(0x04060A));
    CanvasOnto(pic, c);
    return pic;
}

std::vector<Picture> MakeStageBackdrops() {
    std::vector<Picture> out;
    // Stage 1: the cold blue-green clouds at the edge of the home system, a small moon far off.
    Picture first = MakePicture("104", 320, 480);
    PaintSpace(first, 104, 1.0f, true, {0x02050A, 0x08303A, 0x0A2044, 0x061014, 0.42f});
    PaintPlanet(first, 246, 150, 30, 11, 0.2f);
    out.push_back(std::move(first));
    // Stage 2: brown dust and drifting rocks.
    Picture second = MakePicture("105", 320, 480);
    PaintSpace(second, 105, 1.0f, true, {0x050403, 0x2A1A0C, 0x1C1C10, 0x100C06, 0.5f});
    PaintRocks(second, 105, 26);
    out.push_back(std::move(second));
    // Stage 3: the red nebula round the enemy's home, thicker than any before.
    Picture third = MakePicture("106", 320, 480);
    PaintSpace(third, 106, 1.0f, true, {0x070204, 0x3A0C10, 0x2A1406, 0x140606, 0.36f});
    out.push_back(std::move(third));
    // Score attack: a thin green haze under a target grid.
    Picture attack = MakePicture("107", 320, 480);
    PaintSpace(attack, 107, 0.8f, true, {0x020504, 0x0A2A14, 0x06201E, 0x04100A, 0.55f});
    PaintGrid(attack);
    out.push_back(std::move(attack));
    return out;
}

Picture MakeCredits(const std::vector<std::string>& lines) {
    Picture pic = MakePicture("103", 320, 480);
    Canvas c(320, 480);
    DrawLogo(c, 160, 24, 270.0f);
    float y = 150;
    for (const std::string& line : lines) {
        if (!line.empty()) PixelText(c, line, 160, y, 2, Hex(0xE8F0FF), Hex(0x5078E0), Hex(0x02041A));
        y += 26;
    }
    Canvas ship(320, 480);
    ship.Scale = 1.9f;
    ship.OffX = 160 - 32 * 1.9f;
    ship.OffY = 312;
    DrawShip(ship, 0);
    c.Stamp(ship, 0, 0);
    CanvasOnto(pic, c);
    return pic;
}

Picture MakeMessages() {
    Picture pic = MakePicture("300", 272, 392);
    // STAGE fits the 172 x 48 cut that the score-attack banner takes as well as the 180 x 50 one.
    MessageBlock(pic, "STAGE", 0, 0, 172, 48, 5.2f, 0.12f);
    MessageBlock(pic, "WARNING", 0, 48, 272, 48, 5.0f, 0.12f);
    MessageBlock(pic, "ScoreAttack", 0, 96, 272, 48, 3.8f, 0.12f);
    for (int d = 1; d <= 5; ++d) MessageBlock(pic, std::to_string(d), 48 * (d - 1), 144, 48, 48, 5.2f, 0.12f);
    MessageBlock(pic, "GAME", 0, 200, 180, 45, 5.2f, 0.12f);
    MessageBlock(pic, "OVER", 0, 245, 180, 45, 5.2f, 0.12f);
    MessageBlock(pic, "Nice Clear", 0, 293, 272, 60, 4.2f, 0.12f);
    return pic;
}

Picture MakeLogoPic() {
    Picture pic = MakePicture("LogoPic", 195, 46);
    Canvas c(195, 46);
    // The ending copies the left 192 columns into a roll that shows 200: centred on column 100 and
    // narrow enough that the copy keeps the whole streak.
    DrawLogo(c, 100, -2, 160.0f);
    CanvasOnto(pic, c);
    return pic;
}

}  // namespace art
