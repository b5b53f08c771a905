// The two layers under and over the sprites: the scrolling background and the star field.
#include "core/DrawList.h"
#include "core/Numeric.h"
#include "render/Render.h"

void DrawBackground(const PlayState& play, SurfaceState& g) {
    const int w = play.CanvasWidth;
    const int h = play.CanvasHeight;
    const int y = play.BgScrollY;
    // The canvas and the background are the canvas's size: the canvas scrolls over it in place.
    const bool inPlace =
        g.Crt.InnerWidth() == w && g.Crt.InnerHeight() == h && y >= 0 && y <= h && g.Crt.CopyScrolled(g.Backdrop, y);
    if (!inPlace) {
        BitBlt(g.Crt, 0, y, w, h - y, g.Backdrop, 0, 0, Rop::Copy);
        BitBlt(g.Crt, 0, 0, w, y, g.Backdrop, 0, h - y, Rop::Copy);
    }
}

void ScrollBackground(PlayState& play, SurfaceState& s) {
    DrawBackground(play, s);
    AdvanceBackground(play);
}

std::vector<InkRun> FindInk(const Surface& picture) {
    // Black gaps narrower than this are transferred with the runs around them: fewer, longer runs.
    constexpr int kJoin = 16;
    std::vector<InkRun> ink;
    for (int y = 0; y < picture.InnerHeight(); ++y) {
        for (int x = 0; x < picture.InnerWidth(); ++x) {
            if (picture.PixelAt(x, y) == kBlack) continue;
            if (!ink.empty() && ink.back().Y == y && x - (ink.back().X + ink.back().Width) < kJoin)
                ink.back().Width = x + 1 - ink.back().X;
            else
                ink.push_back({x, y, 1});
        }
    }
    return ink;
}

void ScrollBackgroundUnder(PlayState& play, SurfaceState& s, const Surface& over, const std::vector<InkRun>& ink) {
    ScrollBackground(play, s);
    for (const InkRun& r : ink) BitBlt(s.Crt, r.X, r.Y, r.Width, 1, over, r.X, r.Y, Rop::Or);
}

void AdvanceBackground(PlayState& g) {
    g.BgScrollY = Sat16(g.BgScrollY + g.BgScrollSpeed);
    // Set back to the top, not reduced: an odd row left by the credits screen becomes even again.
    if (g.BgScrollY >= g.CanvasHeight) g.BgScrollY = 0;
}

// Each star is drawn where it stands and then moved; one that falls off the canvas comes back at
// the other edge in a new column. With StarWarp the field runs upward.
void DrawStarField(const PlayState& play, SurfaceState& s) {
    for (int i = 0; i <= play.StarCount && i < static_cast<int>(play.Star.size()); ++i) {
        const StarRec& star = play.Star[static_cast<std::size_t>(i)];
        const DrawingOf marked(s.Crt, {Drawn::Star, static_cast<uint8_t>(i)});
        SetPixelV(s.Crt, star.X, star.Y, kWhite);
    }
}

void DrawStars(PlayState& play, SurfaceState& s) {
    DrawStarField(play, s);
    AdvanceStars(play);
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
