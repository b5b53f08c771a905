/*
 * Paints shaded pixel art from signed distance functions, which are negative inside a shape. Small
 * closures describe and combine shapes in design units; Canvas::Eval maps pixel centres into those
 * units, and the painting methods write float colours plus a solid flag per pixel. Details limited
 * to solid pixels, and the outline, depend on what was drawn before them, so the order of calls
 * matters. Pixels then rounds the canvas to packed colours, and Place copies these into a Picture
 * where zero means transparent.
 */
#include "Paint.h"

#include <algorithm>
#include <cmath>

namespace art {

// Takes 0xRRGGBB, the reverse of the packed order Pixels returns: 0xFF9820 becomes (255, 152, 32)
// here and leaves as 0x2098FF.
Rgb Hex(uint32_t v) {
    return {static_cast<float>((v >> 16) & 0xFF), static_cast<float>((v >> 8) & 0xFF), static_cast<float>(v & 0xFF)};
}
Rgb Mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}
Rgb Scaled(Rgb a, float k) {
    return {a.r * k, a.g * k, a.b * k};
}
// Sums may pass 255; they are kept as they are and clamped only in Pixels, so overlapping glows
// add up correctly.
Rgb Add(Rgb a, Rgb b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}
float Luma(Rgb a) {
    return 0.3f * a.r + 0.59f * a.g + 0.11f * a.b;
}

uint32_t Rng::Next() {
    // PCG-style step with an xorshift output: small, fast and the same everywhere.
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    // The mixing works on a copy, so the state's own sequence is untouched. It folds the high bits
    // into the low ones, which are the weak ones in such a generator and the ones returned.
    uint64_t x = state_;
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdull;
    x ^= x >> 33;
    return static_cast<uint32_t>(x);
}
float Rng::Unit() {
    // A float holds 24 bits exactly, so the largest result is 16777215 / 16777216 and 1 is never
    // reached.
    return static_cast<float>(Next() >> 8) / 16777216.0f;
}
int Rng::Int(int lo, int hi) {
    // Both ends are included: Int(2, 5) adds a remainder of 0 to 3 to 2. hi must not be below lo.
    return lo + static_cast<int>(Next() % static_cast<uint32_t>(hi - lo + 1));
}

namespace {
float Hash(int x, int y, uint32_t seed) {
    // Unsigned arithmetic wraps, so negative lattice coordinates are fine and a given point and
    // seed repeat the same value.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return static_cast<float>(h & 0xFFFFFF) / 16777216.0f;
}
float Smooth(float t) {
    // The slope is zero at 0 and 1, which hides the lattice lines where two noise cells meet.
    return t * t * (3 - 2 * t);
}
int Wrap(int v, int period) {
    if (period <= 0) return v;
    // The remainder keeps the sign of v, so -1 with a period of 4 gives -1 and is lifted to 3. A
    // period of 0 or less means no tiling.
    v %= period;
    return v < 0 ? v + period : v;
}
}  // namespace

float Noise(float x, float y, uint32_t seed, int period) {
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = Smooth(x - static_cast<float>(x0)), fy = Smooth(y - static_cast<float>(y0));
    // Wrapping the corners, not x and y, lets the last cell of a period blend into the first
    // without a seam.
    auto h = [&](int ix, int iy) { return Hash(Wrap(ix, period), Wrap(iy, period), seed); };
    float a = h(x0, y0), b = h(x0 + 1, y0), c = h(x0, y0 + 1), d = h(x0 + 1, y0 + 1);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

// Adds octaves of half the strength and twice the detail, then divides by the total strength
// (0.9375 for four) to return to the 0 to 1 range. At least one octave is needed.
float Fbm(float x, float y, uint32_t seed, int octaves, int period) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * Noise(x, y, seed + static_cast<uint32_t>(o) * 101u, period);
        norm += amp;
        x *= 2;
        y *= 2;
        // The coordinates have doubled, so the period must too, or the finer octaves would repeat
        // within the tile.
        if (period > 0) period *= 2;
        amp *= 0.5f;
    }
    return sum / norm;
}

Sdf Circle(float cx, float cy, float r) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}

Sdf Ellipse(float cx, float cy, float rx, float ry) {
    return [=](float x, float y) {
        float dx = (x - cx) / rx, dy = (y - cy) / ry;
        float k = std::hypot(dx, dy);
        // First-order distance: the implicit value over its gradient length.
        float gx = dx / rx, gy = dy / ry;
        // The gradient's length is g / k, hence the k / g below. With radii 4 and 2, a point 6
        // along x has k = 1.5 and g = 0.375, giving 0.5 * 1.5 / 0.375 = 2, its true distance.
        float g = std::hypot(gx, gy);
        // At the centre the gradient vanishes; the shorter radius is the depth there.
        if (g < 1e-6f) return -std::min(rx, ry);
        return (k - 1.0f) * k / g;
    };
}

Sdf Box(float cx, float cy, float hw, float hh, float round) {
    return [=](float x, float y) {
        // The half sizes include the rounding: the box is shrunk by it here and grown back at the
        // end, so round should not exceed hw or hh.
        float qx = std::fabs(x - cx) - (hw - round), qy = std::fabs(y - cy) - (hh - round);
        float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
        return std::hypot(ox, oy) + std::min(std::max(qx, qy), 0.0f) - round;
    };
}

Sdf Capsule(float x0, float y0, float x1, float y1, float r) {
    return [=](float x, float y) {
        float px = x - x0, py = y - y0, bx = x1 - x0, by = y1 - y0;
        float l2 = bx * bx + by * by;
        // Clamping to the segment makes the round ends; a segment of no length becomes a circle.
        float t = l2 > 0 ? std::clamp((px * bx + py * by) / l2, 0.0f, 1.0f) : 0.0f;
        return std::hypot(px - bx * t, py - by * t) - r;
    };
}

Sdf Poly(std::vector<Pt> pts) {
    // The distance comes from the nearest edge, the sign from counting edges crossed by a ray to
    // the right, so the winding direction does not matter. An empty list is outside everywhere.
    return [pts = std::move(pts)](float x, float y) {
        float best = 1e9f;
        bool inside = false;
        size_t n = pts.size();
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            Pt a = pts[j], b = pts[i];
            float ex = b.x - a.x, ey = b.y - a.y, wx = x - a.x, wy = y - a.y;
            float l2 = ex * ex + ey * ey;
            float t = l2 > 0 ? std::clamp((wx * ex + wy * ey) / l2, 0.0f, 1.0f) : 0.0f;
            best = std::min(best, std::hypot(wx - ex * t, wy - ey * t));
            // Comparing both ends with the same strict test counts a shared corner once and skips
            // level edges, which also keeps ey from being zero in the division.
            if ((a.y > y) != (b.y > y) && x < a.x + (y - a.y) * ex / ey) inside = !inside;
        }
        return inside ? -best : best;
    };
}

Sdf Mirror(Sdf s, float axis) {
    // Points right of the axis are folded onto the left, so s must be drawn on the left: with the
    // axis at 32, x = 40 samples 24. Whatever s has on the right is lost.
    return [s = std::move(s), axis](float x, float y) { return s(axis - std::fabs(x - axis), y); };
}

Sdf MirrorPoly(std::vector<Pt> half, float axis) {
    // The half outline runs from the axis round one side and back to it. An edge lying on the axis
    // itself would cut through the whole shape, so start the path just after such an edge.
    auto onAxis = [axis](Pt p) { return std::fabs(p.x - axis) < 1e-4f; };
    // A part that does not reach the axis (a wing, a fin) is two separate mirrored copies.
    if (std::none_of(half.begin(), half.end(), onAxis)) return Mirror(Poly(std::move(half)), axis);
    const size_t n = half.size();
    for (size_t i = 0; i < n; ++i) {
        if (onAxis(half[i]) && onAxis(half[(i + 1) % n])) {
            std::rotate(half.begin(), half.begin() + static_cast<std::ptrdiff_t>((i + 1) % n), half.end());
            break;
        }
    }
    std::vector<Pt> all = half;
    // The copy is walked backwards so the outline continues where the half ended. Points on the
    // axis are already there: (32,0), (20,10), (32,20) about 32 gains only (44,10) and closes as a
    // diamond.
    for (size_t i = half.size(); i-- > 0;) {
        Pt p = half[i];
        if (onAxis(p)) continue;
        all.push_back({2 * axis - p.x, p.y});
    }
    return Poly(std::move(all));
}

// In this and the two combinations below the sign is exact, but the value can be smaller than the
// true distance near joins. Body takes its bevel from that value.
Sdf Union(Sdf a, Sdf b) {
    return [a = std::move(a), b = std::move(b)](float x, float y) { return std::min(a(x, y), b(x, y)); };
}
Sdf Cut(Sdf a, Sdf b) {
    return [a = std::move(a), b = std::move(b)](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}
Sdf Intersect(Sdf a, Sdf b) {
    return [a = std::move(a), b = std::move(b)](float x, float y) { return std::max(a(x, y), b(x, y)); };
}
Sdf Grow(Sdf a, float by) {
    return [a = std::move(a), by](float x, float y) { return a(x, y) - by; };
}
// Turns the sample point back by r radians instead of turning the shape, which comes out clockwise
// as y grows downwards.
Sdf Rotated(Sdf a, float cx, float cy, float r) {
    float c = std::cos(r), s = std::sin(r);
    return [a = std::move(a), cx, cy, c, s](float x, float y) {
        float dx = x - cx, dy = y - cy;
        return a(cx + dx * c + dy * s, cy - dx * s + dy * c);
    };
}
Sdf Moved(Sdf a, float dx, float dy) {
    return [a = std::move(a), dx, dy](float x, float y) { return a(x - dx, y - dy); };
}

Rgb Ramp::At(float t) const {
    t = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(tones.size() - 1);
    // Stops at the last pair so t = 1 has an upper neighbour to mix with; the ramp needs at least
    // two tones.
    size_t i = std::min(static_cast<size_t>(t), tones.size() - 2);
    return Mix(tones[i], tones[i + 1], t - static_cast<float>(i));
}

Ramp MakeRamp(std::initializer_list<uint32_t> hexes) {
    Ramp r;
    for (uint32_t h : hexes) r.tones.push_back(Hex(h));
    return r;
}

Canvas::Canvas(int width, int height)
    : w_(width), h_(height), c_(static_cast<size_t>(width) * height), solid_(static_cast<size_t>(width) * height, 0) {}

// Takes canvas pixels and returns a distance in pixels: the position is brought into design units,
// and the answer is scaled back. WarpX bends only the position, so warped distances are
// approximate.
float Canvas::Eval(const Sdf& s, float px, float py) const {
    float ux = (px - OffX) / Scale, uy = (py - OffY) / Scale;
    if (WarpX) ux = WarpX(ux);
    return s(ux, uy) * Scale;
}

namespace {
// 4 x 4 ordered dither thresholds.
constexpr float kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
float Dither(int x, int y) {
    // Gives 1/32 to 31/32 in a pattern tied to canvas coordinates, so neighbouring bodies share
    // one dither grid.
    return (kBayer[y & 3][x & 3] + 0.5f) / 16.0f;
}
}  // namespace

void Canvas::Body(const Sdf& s, const Material& m) {
    float lx = Lamp.x, ly = Lamp.y, lz = Lamp.z;
    float ll = std::sqrt(lx * lx + ly * ly + lz * lz);
    lx /= ll, ly /= ll, lz /= ll;
    // The highlight direction lies halfway between the lamp and a viewer looking straight down at
    // the canvas.
    float hx = lx, hy = ly, hz = lz + 1.0f;
    float hl = std::sqrt(hx * hx + hy * hy + hz * hz);
    hx /= hl, hy /= hl, hz /= hl;
    const size_t n = m.ramp.tones.size();
    if (ShadowDepth > 0) {
        const float d = ShadowDepth;
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                if (!Solid(x, y)) continue;
                float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
                // Darkens pixels outside the shape whose point d up and to the left is inside it,
                // so the shadow falls down and right, and only onto what is already drawn.
                if (Eval(s, cx, cy) < 0 || Eval(s, cx - d, cy - d) >= 0) continue;
                size_t i = static_cast<size_t>(y) * w_ + x;
                c_[i] = Scaled(c_[i], 0.55f);
            }
    }
    for (int y = 0; y < h_; ++y) {
        for (int x = 0; x < w_; ++x) {
            float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
            float d = -Eval(s, cx, cy);
            if (d <= 0) continue;
            float nx = 0, ny = 0, nz = 1;
            if (m.relief != Relief::Flat) {
                // Differences one pixel wide give the direction in which depth grows; the normal
                // is tilted the opposite way, out over the edge.
                float gx = (-Eval(s, cx + 0.5f, cy) + Eval(s, cx - 0.5f, cy));
                float gy = (-Eval(s, cx, cy + 0.5f) + Eval(s, cx, cy - 0.5f));
                float bevel = std::max(0.5f, m.bevel * Scale);
                float t = std::clamp(d / bevel, 0.0f, 1.0f);
                float slope;
                if (m.relief == Relief::Dome) {
                    float u = 1.0f - t;
                    // The slope of a circle's profile: 0.58 halfway through the bevel and nothing
                    // past it. It would grow without limit at the rim, so it is capped at 3.
                    slope = std::min(3.0f, u / std::sqrt(std::max(1e-3f, 1.0f - u * u)));
                } else {
                    slope = 1.6f * (1.0f - t);
                }
                nx = -slope * gx, ny = -slope * gy, nz = 1.0f;
                float nl = std::sqrt(nx * nx + ny * ny + nz * nz);
                nx /= nl, ny /= nl, nz /= nl;
            }
            float diffuse = std::max(0.0f, nx * lx + ny * ly + nz * lz);
            float specular = std::pow(std::max(0.0f, nx * hx + ny * hy + nz * hz), 28.0f) * m.shine;
            // A broad light across the whole canvas, positive on the lamp's side, so separate
            // parts are shaded as one object.
            float across =
                ((cx / static_cast<float>(w_) - 0.5f) * Lamp.x + (cy / static_cast<float>(h_) - 0.5f) * Lamp.y);
            float level =
                std::clamp(0.08f + 0.92f * diffuse * diffuse * 1.15f + m.lift + across * m.gradient, 0.0f, 1.0f);
            // Quantise onto the ramp with a dither between neighbouring tones.
            float f = level * static_cast<float>(n - 1);
            int lo = static_cast<int>(f);
            // The threshold runs from about 0.29 to 0.71. With nine tones a level of 0.55 gives
            // 4.4, which becomes tone 5 or 4 depending on the pixel, while a fraction of 0.2 stays
            // at the lower tone.
            float frac = f - static_cast<float>(lo);
            // Dither only near the middle between two tones: clean bands, soft transitions.
            int idx = lo + (frac > 0.5f + (Dither(x, y) - 0.5f) * 0.45f ? 1 : 0);
            idx = std::clamp(idx, 0, static_cast<int>(n) - 1);
            Rgb col = m.ramp.tones[static_cast<size_t>(idx)];
            if (specular > 0.35f) col = Mix(col, Hex(0xFFFFFF), std::min(1.0f, specular));
            // Comes after the highlight so the dark rim stays unbroken.
            if (m.edgeLine && d < 1.0f) col = Scaled(m.ramp.tones[0], 0.7f);
            Set(x, y, col, true);
        }
    }
}

// Fills without shading; with onlyOnSolid a marking cannot spill past the silhouette drawn so far.
void Canvas::Flat(const Sdf& s, Rgb c, bool onlyOnSolid) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            if (onlyOnSolid && !Solid(x, y)) continue;
            if (Eval(s, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) < 0) Set(x, y, c, true);
        }
}

void Canvas::Line(float x0, float y0, float x1, float y1, Rgb c, bool onlyOnSolid) {
    // Lines and glows use Scale and the offsets but not WarpX, so they do not follow a warped
    // body.
    float px0 = x0 * Scale + OffX, py0 = y0 * Scale + OffY, px1 = x1 * Scale + OffX, py1 = y1 * Scale + OffY;
    // One step more than the longer side keeps samples less than a pixel apart, leaving no gaps,
    // and keeps the divisor above zero for a single point.
    int steps = static_cast<int>(std::max(std::fabs(px1 - px0), std::fabs(py1 - py0))) + 1;
    for (int i = 0; i <= steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        int x = static_cast<int>(std::floor(px0 + (px1 - px0) * t));
        int y = static_cast<int>(std::floor(py0 + (py1 - py0) * t));
        if (onlyOnSolid && !Solid(x, y)) continue;
        Dot(x, y, c);
    }
}

void Canvas::Groove(float x0, float y0, float x1, float y1, Rgb dark, Rgb lip) {
    // One canvas pixel in design units. The lip is drawn first, so the dark line covers it where
    // they overlap.
    float o = 1.0f / Scale;
    Line(x0 + o, y0 + o, x1 + o, y1 + o, lip, true);
    Line(x0, y0, x1, y1, dark, true);
}

void Canvas::Glow(float cx, float cy, float radius, Rgb c, float strength, float threshold) {
    GlowEllipse(cx, cy, radius, radius, c, strength, threshold);
}

void Canvas::GlowEllipse(float cx, float cy, float rx, float ry, Rgb c, float strength, float threshold) {
    float pcx = cx * Scale + OffX, pcy = cy * Scale + OffY, prx = rx * Scale, pry = ry * Scale;
    int x0 = static_cast<int>(std::floor(pcx - prx)), x1 = static_cast<int>(std::ceil(pcx + prx));
    int y0 = static_cast<int>(std::floor(pcy - pry)), y1 = static_cast<int>(std::ceil(pcy + pry));
    for (int y = std::max(0, y0); y <= std::min(h_ - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(w_ - 1, x1); ++x) {
            float dx = (static_cast<float>(x) + 0.5f - pcx) / prx, dy = (static_cast<float>(y) + 0.5f - pcy) / pry;
            float r = std::sqrt(dx * dx + dy * dy);
            if (r >= 1) continue;
            // Falls off with the square: halfway out a quarter of the strength is left.
            float k = (1 - r) * (1 - r) * strength;
            Rgb add = Scaled(c, k);
            size_t i = static_cast<size_t>(y) * w_ + x;
            // Adding light makes a pixel solid, so the faint rim over empty canvas is dropped;
            // otherwise it would become a disc of opaque near-black.
            if (!solid_[i] && Luma(add) < threshold) continue;
            AddAt(x, y, add);
        }
}

void Canvas::Outline(Rgb c) {
    // Neighbours are looked up in a copy, or pixels just outlined would spread the line further in
    // the same pass. Call this once the silhouette is complete.
    std::vector<uint8_t> before = solid_;
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            size_t i = static_cast<size_t>(y) * w_ + x;
            if (before[i]) continue;
            bool edge = false;
            for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                int nx = x + dx, ny = y + dy;
                if (nx >= 0 && ny >= 0 && nx < w_ && ny < h_ && before[static_cast<size_t>(ny) * w_ + nx]) edge = true;
            }
            if (edge) Set(x, y, c, true);
        }
}

void Canvas::Dot(int x, int y, Rgb c) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    Set(x, y, c, true);
}

void Canvas::AddAt(int x, int y, Rgb c) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    size_t i = static_cast<size_t>(y) * w_ + x;
    c_[i] = Add(c_[i], c);
    solid_[i] = 1;
}

bool Canvas::Solid(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return false;
    return solid_[static_cast<size_t>(y) * w_ + x] != 0;
}
Rgb Canvas::At(int x, int y) const {
    return c_[static_cast<size_t>(y) * w_ + x];
}
// Unlike Dot and AddAt this checks no bounds, so callers must stay inside the canvas.
void Canvas::Set(int x, int y, Rgb c, bool solid) {
    size_t i = static_cast<size_t>(y) * w_ + x;
    c_[i] = c;
    solid_[i] = solid ? 1 : 0;
}

// Works in whole pixels, ignoring both canvases' scale and offsets; empty pixels of src leave the
// target alone.
void Canvas::Stamp(const Canvas& src, int dx, int dy) {
    for (int y = 0; y < src.h_; ++y)
        for (int x = 0; x < src.w_; ++x)
            if (src.Solid(x, y) && x + dx >= 0 && y + dy >= 0 && x + dx < w_ && y + dy < h_)
                Set(x + dx, y + dy, src.At(x, y), true);
}

std::vector<uint32_t> Canvas::Pixels() const {
    std::vector<uint32_t> out(c_.size(), 0);
    for (size_t i = 0; i < c_.size(); ++i) {
        if (!solid_[i]) continue;
        auto q = [](float v) { return static_cast<uint32_t>(std::clamp(std::lround(v), 0l, 255l)); };
        uint32_t r = q(c_[i].r), g = q(c_[i].g), b = q(c_[i].b);
        // A drawn pixel must never read as the sheet's transparent black.
        if (r + g + b < 9) r = 3, g = 3, b = 4;
        out[i] = r | (g << 8) | (b << 16);
    }
    return out;
}

Picture MakePicture(std::string name, int w, int h) {
    Picture p;
    p.name = std::move(name);
    p.width = w;
    p.height = h;
    p.pixels.assign(static_cast<size_t>(w) * h, 0);
    return p;
}

void Place(Picture& pic, const Canvas& c, int x, int y) {
    std::vector<uint32_t> px = c.Pixels();
    for (int j = 0; j < c.Height(); ++j)
        for (int i = 0; i < c.Width(); ++i) {
            int tx = x + i, ty = y + j;
            if (tx < 0 || ty < 0 || tx >= pic.width || ty >= pic.height) continue;
            uint32_t v = px[static_cast<size_t>(j) * c.Width() + i];
            // Zero can be skipped as transparent because Pixels never returns it for a drawn
            // pixel.
            if (v != 0) pic.At(tx, ty) = v;
        }
}

// Writes black where the picture is drawn and white where it is empty. It clips nothing, and the
// two areas must not overlap, as the mask is written while the source is still being read.
void DeriveMask(Picture& pic, int x, int y, int w, int h, int maskX, int maskY) {
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) pic.At(maskX + i, maskY + j) = pic.At(x + i, y + j) != 0 ? 0x000000 : 0xFFFFFF;
}

void PlaceMasked(Picture& pic, const Canvas& c, int x, int y, int maskX, int maskY) {
    // The mask is read from the picture, so the sprite must be placed first; anything already in
    // that area is masked too.
    Place(pic, c, x, y);
    DeriveMask(pic, x, y, c.Width(), c.Height(), maskX, maskY);
}

}  // namespace art
