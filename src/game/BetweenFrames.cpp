#include "game/BetweenFrames.h"

#include <algorithm>
#include <cmath>

#include "core/Numeric.h"
#include "enemies/Enemies.h"
#include "platform/Services.h"
#include "player/ShipSteering.h"

namespace {

bool Smooth(const DeviceState& g) {
    return g.P.shell && g.P.shell->SmoothMotion();
}

// The kept drawing draws the canvas as it stands now: it is being drawn, or it was the last thing
// drawn there.
bool KeptDrawsCanvas(const SurfaceState& s, const BetweenFrames& b) {
    if (!b.CrtDrawing.Whole(s.Crt.InnerWidth(), s.Crt.InnerHeight())) return false;
    if (s.Crt.Recording == &b.CrtDrawing) return true;
    return b.FrameKept && s.Crt.Stamp() == b.KeptStamp;
}

bool SameAsCanvas(const SurfaceState& s, const BetweenFrames& between) {
    const Surface& a = between.ShownCrt;
    const Surface& b = s.Crt;
    if (a.InnerWidth() != b.InnerWidth() || a.InnerHeight() != b.InnerHeight()) return false;
    for (int y = 0; y < a.InnerHeight(); ++y)
        if (!std::equal(a.Row(y), a.Row(y) + a.InnerWidth(), b.Row(y))) return false;
    return true;
}

// Each thing once, at its first drawing (a masked sprite draws twice in one place).
void Place(std::vector<PlacedThing>& placed, DrawnThing thing, int x, int y) {
    if (thing.What == Drawn::Other) return;
    for (const PlacedThing& p : placed)
        if (p.Thing == thing) return;
    placed.push_back({thing, x, y});
}

// Part of the way from a to b, drawn where the rules draw a position: at its floor.
int Toward(int a, int b, double fraction) {
    return static_cast<int>(std::floor(fraction * (b - a)));
}

// The wait's pictures come at the screen's refreshes, counted from the game's first picture, and
// none within half a refresh of a frame's own picture.
struct Refreshes {
    double Period;  // ms
    uint32_t From;
    // The first refresh after `now` (the game's clock).
    uint32_t After(uint32_t now) const {
        const int32_t since = ClockDiff(now, From);
        if (since < 0) return now + 1;  // a clock set back: the next tick
        const double k = std::floor(since / Period) + 1;
        uint32_t at = From + static_cast<uint32_t>(std::ceil(k * Period));
        if (ClockDiff(at, now) <= 0) at = now + 1;
        return at;
    }
};

}  // namespace

KeptDrawing::KeptDrawing(SurfaceState& s, BetweenFrames& b, const DeviceState& devices) : s_(s), b_(b) {
    b.FrameKept = false;
    if (!Smooth(devices)) return;
    b.CrtDrawing.Clear();
    s.Crt.Recording = &b.CrtDrawing;
}

KeptDrawing::~KeptDrawing() {
    if (s_.Crt.Recording != &b_.CrtDrawing) return;
    s_.Crt.Recording = nullptr;
    b_.FrameKept = true;
    b_.KeptStamp = s_.Crt.Stamp();
}

Surface& WindowPicture(SurfaceState& s, BetweenFrames& b, DeviceState& devices) {
    if (!Smooth(devices)) return s.Crt;
    Surface& shown = b.ShownCrt;
    const bool kept = KeptDrawsCanvas(s, b);
    if (kept)
        PlayBack(b.CrtDrawing, shown);
    else
        BitBlt(shown, 0, 0, shown.InnerWidth(), shown.InnerHeight(), s.Crt, 0, 0, Rop::Copy);
    shown.Dirty = false;
    const uint32_t now = ClockNow(devices);
    b.FrameShownAt = now;
    if (!b.Paced) b.PaceFrom = now;
    b.Paced = kept;
    if (devices.P.pictures) {
        std::vector<PlacedThing> placed;
        if (kept)
            for (const Drawing& d : b.CrtDrawing.Drawings()) Place(placed, d.Thing, d.X, d.Y);
        devices.P.pictures->Frame(now, SameAsCanvas(s, b), placed);
    }
    return shown;
}

std::optional<DrawnPlace> NextPlace(const PlayState& g, const TableState& t, const Drawing& d, int steer) {
    const std::size_t slot = d.Thing.Slot;
    switch (d.Thing.What) {
        case Drawn::Other:
            return DrawnPlace{d.X, d.Y};
        case Drawn::Background: {
            // The scroll row goes round: the next frame's row, counted on past the bottom.
            int next = g.BgScrollY;
            if (next < d.Y) next += g.CanvasHeight;
            return DrawnPlace{d.X, next};
        }
        case Drawn::Star: {
            if (slot >= g.Star.size()) return std::nullopt;
            const StarRec& s = g.Star[slot];
            const int fall = g.StarWarp ? -s.Speed : s.Speed;
            if (s.X == d.X && s.Y == d.Y + fall) return DrawnPlace{s.X, s.Y};
            return DrawnPlace{d.X, d.Y + fall};  // it comes back at the other edge: it falls on out of sight
        }
        case Drawn::MyShot: {
            if (slot >= g.MyShot.size() || g.MyShot[slot].Flag != 1) return std::nullopt;
            const MyShotRec& s = g.MyShot[slot];
            return DrawnPlace{DrawCoord(s.X + s.DX), DrawCoord(s.Y - s.DY)};
        }
        case Drawn::Ship: {
            // The ship's sprite and what is drawn over it (the slow key's hit box) move with it.
            int x = g.MyX, y = std::min<int>(g.MyY + 4, g.CanvasHeight + 10);  // the wreck sinks
            if (!g.MyDead) {
                const ShipPlace to = SteeredPlace(g, steer);
                x = to.X;
                y = to.Y;
            }
            return DrawnPlace{d.X + x - g.MyX, d.Y + y - g.MyY};
        }
        case Drawn::Enemy: {
            if (slot >= g.Enemy.size()) return std::nullopt;
            const std::optional<EnemyPlace> to = NextEnemyPlace(t, g.Enemy[slot]);
            if (!to) return std::nullopt;
            return DrawnPlace{DrawCoord(to->X), DrawCoord(to->Y)};
        }
        case Drawn::EneShot:
        case Drawn::Trail: {
            // A bullet is drawn where it stands and then moved: the next frame draws it where it is.
            if (slot >= g.EneShot.size() || g.EneShot[slot].Flag != 1) return std::nullopt;
            const EneShotRec& b = g.EneShot[slot];
            if (d.Thing.What == Drawn::EneShot) return DrawnPlace{DrawCoord(b.X), DrawCoord(b.Y)};
            const std::size_t j = std::min<std::size_t>(d.Thing.Part, b.TrailX.size() - 1);
            return DrawnPlace{DrawCoord(b.TrailX[j]), DrawCoord(b.TrailY[j])};
        }
        case Drawn::Bom: {
            if (slot >= g.Enemy.size() || g.Enemy[slot].Mode != EnemyMode::Exploding) return std::nullopt;
            return DrawnPlace{d.X, DrawCoord(g.Enemy[slot].Y)};
        }
    }
    return std::nullopt;
}

void DrawBetween(BetweenFrames& b, const PlayState& play, const TableState& t, double fraction, int steer,
                 std::vector<PlacedThing>* placed) {
    PlayBack(b.CrtDrawing, b.ShownCrt, [&](const Drawing& d) {
        // Fills and the score line's text stand as the frame left them.
        if (d.Thing.What == Drawn::Other || d.Op == DrawOp::Fill || d.Op == DrawOp::Text) return Moved{};
        const std::optional<DrawnPlace> next = NextPlace(play, t, d, steer);
        if (!next) return Moved{0, 0, false};
        const Moved m{Toward(d.X, next->X, fraction), Toward(d.Y, next->Y, fraction)};
        if (placed) Place(*placed, d.Thing, d.X + m.DX, d.Y + m.DY);
        return m;
    });
    b.ShownCrt.Dirty = false;
}

int HeldDirection(const DeviceState& g) {
    Keyboard& keys = *g.P.keys;
    return DirectionCode(keys.HeldNow(VK_UP), keys.HeldNow(VK_RIGHT), keys.HeldNow(VK_DOWN), keys.HeldNow(VK_LEFT));
}

void WaitShowingBetween(GameState& g, int32_t n) {
    if (!Smooth(g) || !g.Paced || !KeptDrawsCanvas(g, g)) return WaitMs(g, n);
    Clock& clock = *g.P.clock;
    // As WaitMs begins: a wait already over when it starts waits no more.
    const uint32_t t0 = clock.Now();
    if (ClockDiff(clock.Now(), t0) > n) return;
    // On the game's clock, which stands still only while paused (and nothing pauses here).
    const uint32_t start = ClockNow(g);
    const uint32_t end = start + static_cast<uint32_t>(n) + 1;  // the next frame begins here
    const double length = std::max(1, ClockDiff(end, static_cast<uint32_t>(g.FrameStartTime)));
    const Refreshes screen{std::max(1.0, g.P.shell->RefreshPeriodUs() / 1000.0), g.PaceFrom};
    const double near = screen.Period / 2;
    std::vector<PlacedThing> placed;
    for (uint32_t now = ClockNow(g);;) {
        uint32_t at = screen.After(now);
        if (ClockDiff(at, g.FrameShownAt) < near) at = screen.After(at);
        if (ClockDiff(end, at) < near) break;  // the next frame's own picture comes first
        clock.IdlePast(clock.Now(), ClockDiff(at, now) - 1);
        now = ClockNow(g);
        const double fraction = std::clamp(ClockDiff(now, g.FrameShownAt) / length, 0.0, 1.0);
        placed.clear();
        DrawBetween(g, g, g, fraction, HeldDirection(g), g.P.pictures ? &placed : nullptr);
        if (g.P.pictures) g.P.pictures->Between(now, fraction, placed);
        g.P.shell->ShowAtOnce(g.ShownCrt);
    }
    if (ClockDiff(clock.Now(), t0) <= n) clock.IdlePast(t0, n);
}
