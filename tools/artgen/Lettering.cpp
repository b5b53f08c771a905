/*
 * Turns a string into a field of signed pixel distances that the painter can shade like any other
 * body. MakeText samples the font's bits through a smooth blend, marks the pixels inside, measures
 * how far each pixel is from the other side, then blurs and thickens the result. TextShape::At
 * wraps the stored field as an Sdf, so a text is built once and can be drawn at several places.
 */
#include "Lettering.h"

#include <algorithm>
#include <cmath>

#include "core/Font.h"

namespace art {

TextShape MakeText(std::string_view text, float scale, float slant, int tracking, float margin, float weight) {
    const int advance = kGlyphAdvance + tracking;
    // The gap after the last letter is taken off again, so the margins are equal on both sides.
    const int bw = std::max(1, static_cast<int>(text.size()) * advance - 1 - tracking), bh = kGlyphHeight;
    // Reads one font pixel as 0 or 1. Gaps between letters and places outside the text read as 0,
    // so the blend below may ask for neighbours past the border. The leftmost column is the
    // highest bit of the row.
    auto bit = [&](int x, int y) -> float {
        if (x < 0 || y < 0 || x >= bw || y >= bh) return 0.0f;
        int ch = x / advance, col = x % advance;
        if (col >= kGlyphWidth) return 0.0f;
        const auto& g = Glyph(static_cast<unsigned char>(text[static_cast<size_t>(ch)]));
        return (g[static_cast<size_t>(y)] >> (kGlyphWidth - 1 - col)) & 1 ? 1.0f : 0.0f;
    };
    TextShape t;
    t.margin = margin;
    const float slantTotal = std::fabs(slant) * static_cast<float>(bh) * scale;
    t.width = static_cast<int>(std::ceil(static_cast<float>(bw) * scale + slantTotal + 2 * margin));
    t.height = static_cast<int>(std::ceil(static_cast<float>(bh) * scale + 2 * margin));
    const int w = t.width, h = t.height;
    std::vector<uint8_t> inside(static_cast<size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float py = (static_cast<float>(y) + 0.5f - margin);
            float shift = slant * (static_cast<float>(bh) * scale - py) + (slant < 0 ? -slantTotal : 0.0f);
            // The half pixel puts whole numbers at the centres of font pixels, which is where the
            // blend takes its four samples.
            float fx = (static_cast<float>(x) + 0.5f - margin - shift) / scale - 0.5f;
            float fy = py / scale - 0.5f;
            int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
            float ax = fx - static_cast<float>(ix), ay = fy - static_cast<float>(iy);
            float v = (bit(ix, iy) * (1 - ax) + bit(ix + 1, iy) * ax) * (1 - ay) +
                      (bit(ix, iy + 1) * (1 - ax) + bit(ix + 1, iy + 1) * ax) * ay;
            // Slightly under one half, so strokes meeting only at a corner stay joined: midway
            // between two diagonal pixels the blend is 0.25 + 0.25 = 0.5, which counts as inside.
            inside[static_cast<size_t>(y) * w + x] = v > 0.45f ? 1 : 0;
        }
    // Chamfer distances to the other side, both ways, then signed.
    auto transform = [&](bool fromInside) {
        const float big = 1e6f;
        std::vector<float> d(static_cast<size_t>(w) * h);
        for (size_t i = 0; i < d.size(); ++i) d[i] = (inside[i] != 0) == fromInside ? big : 0.0f;
        auto relax = [&](int x, int y, int dx, int dy, float cost) {
            int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) return;
            float& here = d[static_cast<size_t>(y) * w + x];
            here = std::min(here, d[static_cast<size_t>(ny) * w + nx] + cost);
        };
        // The first sweep carries distances right and down, the second left and up. Both are
        // needed, as a pixel's nearest opposite may lie on either side.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                relax(x, y, -1, 0, 1.0f), relax(x, y, 0, -1, 1.0f);
                relax(x, y, -1, -1, 1.4142f), relax(x, y, 1, -1, 1.4142f);
            }
        for (int y = h - 1; y >= 0; --y)
            for (int x = w - 1; x >= 0; --x) {
                relax(x, y, 1, 0, 1.0f), relax(x, y, 0, 1, 1.0f);
                relax(x, y, 1, 1, 1.4142f), relax(x, y, -1, 1, 1.4142f);
            }
        return d;
    };
    std::vector<float> in = transform(true), out = transform(false);
    t.dist.resize(in.size());
    // Neighbouring pixels across the outline both measure 1; taking off the half gives -0.5 and
    // +0.5, so zero falls midway between them.
    for (size_t i = 0; i < in.size(); ++i) t.dist[i] = inside[i] ? -(in[i] - 0.5f) : (out[i] - 0.5f);
    // Blurring the distances rounds the corners and irons out the steps of slanted strokes.
    const int passes = scale >= 4 ? static_cast<int>(scale / 2) : 0;
    std::vector<float> tmp(t.dist.size());
    for (int p = 0; p < passes; ++p) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                float sum = 0;
                int n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                        sum += t.dist[static_cast<size_t>(ny) * w + nx];
                        ++n;
                    }
                // Written to a second buffer so the averages read only the previous pass; n is
                // smaller at the borders.
                tmp[static_cast<size_t>(y) * w + x] = sum / static_cast<float>(n);
            }
        t.dist.swap(tmp);
    }
    // Lowering the distances moves the outline outwards, so the margin must have room for the
    // weight.
    for (float& d : t.dist) d -= weight;
    return t;
}

Sdf TextShape::At(float ox, float oy) const {
    // The closure keeps a pointer to this TextShape, which must stay alive and in place while the
    // Sdf is used.
    return [this, ox, oy](float x, float y) {
        float fx = x - ox - 0.5f, fy = y - oy - 0.5f;
        int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
        auto d = [&](int px, int py) {
            px = std::clamp(px, 0, width - 1);
            py = std::clamp(py, 0, height - 1);
            return dist[static_cast<size_t>(py) * width + px];
        };
        // Far outside the stored field there is nothing to blend, so a large distance stands for
        // empty space.
        if (ix < -1 || iy < -1 || ix > width || iy > height) return 1e3f;
        float ax = fx - static_cast<float>(ix), ay = fy - static_cast<float>(iy);
        return (d(ix, iy) * (1 - ax) + d(ix + 1, iy) * ax) * (1 - ay) +
               (d(ix, iy + 1) * (1 - ax) + d(ix + 1, iy + 1) * ax) * ay;
    };
}

}  // namespace art
