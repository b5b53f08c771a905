// The two layers under and over the sprites: the scrolling background and the star field.
#include "core/Numeric.h"
#include "render/Render.h"

void ScrollBackground(GameState& g) {
    const int w = g.CanvasWidth;
    const int h = g.CanvasHeight;
    const int y = g.BgScrollY;
    BitBlt(g.Crt, 0, y, w, h - y, g.B_Crt, 0, 0, Rop::Copy);
    BitBlt(g.Crt, 0, 0, w, y, g.B_Crt, 0, h - y, Rop::Copy);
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
