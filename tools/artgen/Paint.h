// A small software painter for the game's pixel art. Shapes are signed distance functions in a
// design's own units (negative inside); the canvas maps them to pixels through Scale and Offset, so
// one design draws at any size. Bodies are lit from the upper left and quantised onto colour ramps
// with ordered dithering, which gives the shaded metal look of hand-drawn sprites.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace art {

struct Rgb {
    float r = 0, g = 0, b = 0;
};
Rgb Hex(uint32_t rrggbb);
Rgb Mix(Rgb a, Rgb b, float t);
Rgb Scaled(Rgb a, float k);
Rgb Add(Rgb a, Rgb b);
float Luma(Rgb a);

// Seeded generator: the same seed draws the same picture on every build.
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint32_t Next();
    float Unit();  // [0, 1)
    float Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }
    int Int(int lo, int hi);  // lo..hi inclusive

private:
    uint64_t state_;
};

// Smooth value noise that repeats every `period` units along both axes (0 = no repeat).
float Noise(float x, float y, uint32_t seed, int period = 0);
float Fbm(float x, float y, uint32_t seed, int octaves, int period = 0);

using Sdf = std::function<float(float, float)>;
struct Pt {
    float x, y;
};
Sdf Circle(float cx, float cy, float r);
Sdf Ellipse(float cx, float cy, float rx, float ry);
Sdf Box(float cx, float cy, float hw, float hh, float round = 0);
Sdf Capsule(float x0, float y0, float x1, float y1, float r);
Sdf Poly(std::vector<Pt> pts);
// A shape drawn for the left half (x <= axis) made whole by reflection.
Sdf Mirror(Sdf s, float axis);
// A polygon given by its left half, mirrored about x = axis; a half that touches the axis makes one
// shape across it, one that does not makes two mirrored copies.
Sdf MirrorPoly(std::vector<Pt> leftHalf, float axis);
Sdf Union(Sdf a, Sdf b);
Sdf Cut(Sdf a, Sdf b);
Sdf Intersect(Sdf a, Sdf b);
Sdf Grow(Sdf a, float by);
Sdf Rotated(Sdf a, float cx, float cy, float radians);
Sdf Moved(Sdf a, float dx, float dy);

// Colour ramp from deepest shadow to highlight.
struct Ramp {
    std::vector<Rgb> tones;
    Rgb At(float t) const;  // t in 0..1, no dithering
};
Ramp MakeRamp(std::initializer_list<uint32_t> hexes);

enum class Relief { Bevel, Dome, Flat };
struct Material {
    Ramp ramp;
    Relief relief = Relief::Bevel;
    float bevel = 2.5f;  // pixels of rounded edge
    float shine = 0.5f;  // specular strength
    bool edgeLine = true;
    float lift = 0.0f;      // brightens the whole body (lit parts, glass)
    float gradient = 0.3f;  // light falling off across the canvas, away from the lamp
};

struct Light {
    float x = -0.55f, y = -0.75f, z = 0.85f;
};

class Canvas {
public:
    Canvas(int width, int height);
    int Width() const { return w_; }
    int Height() const { return h_; }

    // Design units to pixels: pixel = unit * Scale + Offset.
    float Scale = 1.0f;
    float OffX = 0.0f, OffY = 0.0f;
    Light Lamp;
    // Horizontal warp applied to design coordinates before a shape is evaluated (banking ships).
    std::function<float(float)> WarpX;
    // Pixels of shadow that each new body casts down and to the right onto what lies under it.
    float ShadowDepth = 0.0f;

    void Body(const Sdf& s, const Material& m);
    void Flat(const Sdf& s, Rgb c, bool onlyOnSolid = false);
    // A panel line: dark groove with a lit lip below it, drawn only over the body.
    void Groove(float x0, float y0, float x1, float y1, Rgb dark, Rgb lip);
    void Line(float x0, float y0, float x1, float y1, Rgb c, bool onlyOnSolid = false);
    // Additive light, e.g. engine flames and cores; pixels it lights up become part of the sprite.
    void Glow(float cx, float cy, float radius, Rgb c, float strength = 1.0f, float threshold = 14.0f);
    void GlowEllipse(float cx, float cy, float rx, float ry, Rgb c, float strength = 1.0f, float threshold = 14.0f);
    // Dark rim around everything painted so far.
    void Outline(Rgb c);
    void Dot(int x, int y, Rgb c);
    void Put(int x, int y, Rgb c) { Dot(x, y, c); }
    void AddAt(int x, int y, Rgb c);

    bool Solid(int x, int y) const;
    Rgb At(int x, int y) const;
    void Set(int x, int y, Rgb c, bool solid);
    // Copies another canvas onto this one at pixel (dx, dy): its solid pixels only.
    void Stamp(const Canvas& src, int dx, int dy);
    // 0x00BBGGRR pixels; solid pixels are never pure black, everything else is.
    std::vector<uint32_t> Pixels() const;

private:
    float Eval(const Sdf& s, float px, float py) const;  // pixel-space distance at a pixel centre
    int w_, h_;
    std::vector<Rgb> c_;
    std::vector<uint8_t> solid_;
};

// A finished image of the resource set.
struct Picture {
    std::string name;
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // 0x00BBGGRR
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    uint32_t& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
};
Picture MakePicture(std::string name, int w, int h);
// Copies a canvas into the picture at (x, y) and, if maskX/maskY are given, writes its mask there:
// black where the sprite is drawn, white elsewhere.
void Place(Picture& pic, const Canvas& c, int x, int y);
void PlaceMasked(Picture& pic, const Canvas& c, int x, int y, int maskX, int maskY);
// The mask rule of every masked cell: black under any non-black sprite pixel, white elsewhere.
void DeriveMask(Picture& pic, int x, int y, int w, int h, int maskX, int maskY);

}  // namespace art
