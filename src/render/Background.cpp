// The two layers under and over the sprites: the scrolling background and the star field.
#include <algorithm>

#include "core/Numeric.h"
#include "render/Render.h"

namespace {
// The background and the canvas are the same size, so each half of the picture is one run of
// whole rows: one copy each, not one a row. Any other shape goes through the block transfer.
bool CopyWholeRows(Surface& dst, const Surface& src, int w, int h, int y) {
    if (dst.Unseen) return true;  // nothing drawn there is kept
    if (dst.InnerWidth() != w || src.InnerWidth() != w || dst.InnerHeight() != h || src.InnerHeight() != h)
        return false;
    if (y < 0 || y > h || w <= 0) return false;
    const std::size_t row = static_cast<std::size_t>(w);
    std::copy_n(src.Row(0), row * static_cast<std::size_t>(h - y), dst.Row(0) + row * static_cast<std::size_t>(y));
    std::copy_n(src.Row(0) + row * static_cast<std::size_t>(h - y), row * static_cast<std::size_t>(y), dst.Row(0));
    return true;
}
}  // namespace

void ScrollBackground(GameState& g) {
    const int w = g.CanvasWidth;
    const int h = g.CanvasHeight;
    const int y = g.BgScrollY;
    if (!CopyWholeRows(g.Crt, g.B_Crt, w, h, y)) {
        BitBlt(g.Crt, 0, y, w, h - y, g.B_Crt, 0, 0, Rop::Copy);
        BitBlt(g.Crt, 0, 0, w, y, g.B_Crt, 0, h - y, Rop::Copy);
    }
    AdvanceBackground(g);
}

void ScrollBackgroundUnder(GameState& g, const Surface& over) {
    const int w = g.CanvasWidth;
    const int h = g.CanvasHeight;
    const int y = g.BgScrollY;
    const bool fits = g.Crt.InnerWidth() == w && g.Crt.InnerHeight() == h && g.B_Crt.InnerWidth() == w &&
                      g.B_Crt.InnerHeight() == h && over.Width() == w && over.Height() == h && over.InnerWidth() == w &&
                      y >= 0 && y <= h && w > 0 && &over != &g.Crt && !g.Crt.Unseen;
    if (!fits) {
        ScrollBackground(g);
        BitBlt(g.Crt, 0, 0, over.Width(), over.Height(), over, 0, 0, Rop::Or);
        return;
    }
    // Canvas row r shows background row r - y, wrapped, as the two runs of the plain scroll do.
    const std::size_t row = static_cast<std::size_t>(w);
    const Pixel* bg = g.B_Crt.Row(0);
    const Pixel* top = over.Row(0);
    Pixel* crt = g.Crt.Row(0);
    for (int r = 0; r < h; ++r) {
        const int from = r >= y ? r - y : r - y + h;
        const Pixel* b = bg + row * static_cast<std::size_t>(from);
        const Pixel* o = top + row * static_cast<std::size_t>(r);
        Pixel* d = crt + row * static_cast<std::size_t>(r);
        for (std::size_t x = 0; x < row; ++x) d[x] = b[x] | o[x];
    }
    AdvanceBackground(g);
}

void AdvanceBackground(PlayState& g) {
    g.BgScrollY = Sat16(g.BgScrollY + g.BgScrollSpeed);
    // Set back to the top, not reduced: an odd row left by the credits screen becomes even again.
    if (g.BgScrollY >= g.CanvasHeight) g.BgScrollY = 0;
}

// Each star is drawn where it stands and then moved; one that falls off the canvas comes back at
// the other edge in a new column. With StarWarp the field runs upward.
void DrawStars(GameState& g) {
    for (int i = 0; i <= g.StarCount && i < static_cast<int>(g.Star.size()); ++i) {
        const StarRec& s = g.Star[static_cast<std::size_t>(i)];
        SetPixelV(g.Crt, s.X, s.Y, kWhite);
    }
    AdvanceStars(g);
}

void AdvanceStars(PlayState& g) {
    const int16_t bottom = Sat16(g.CanvasHeight);
    for (int i = 0; i <= g.StarCount && i < static_cast<int>(g.Star.size()); ++i) {
        StarRec& s = g.Star[static_cast<std::size_t>(i)];
        if (!g.StarWarp) {
            s.Y = Sat16(s.Y + s.Speed);
            if (s.Y > bottom) {
                s.Y = 0;
                s.X = IntFloor16(Rnd(g) * static_cast<double>(g.CanvasWidth + 1));
            }
        } else {
            s.Y = Sat16(s.Y - s.Speed);
            if (s.Y < 0) {
                s.Y = bottom;
                s.X = IntFloor16(Rnd(g) * static_cast<double>(g.CanvasWidth + 1));
            }
        }
    }
}
