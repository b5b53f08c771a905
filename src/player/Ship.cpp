// The player's ship: steering, the sinking wreck after its destruction, the sprite and the gauge.
#include "core/DrawList.h"
#include "core/Numeric.h"
#include "platform/Services.h"
#include "player/Player.h"
#include "player/ShipSteering.h"

namespace {

// Direction codes 0..8: none, then up and clockwise round to up-left. Frame 1 banks left, 2 right.
struct Motion {
    int8_t dx, dy;
    uint8_t frame;
};
constexpr Motion kMotions[9] = {
    {0, 0, 0}, {0, -1, 0}, {1, -1, 2}, {1, 0, 2}, {1, 1, 2}, {0, 1, 0}, {-1, 1, 1}, {-1, 0, 1}, {-1, -1, 1},
};

// Moves one coordinate by s and keeps it within 0..max in the direction it moved.
int16_t Step(int16_t v, int dir, int s, int16_t max) {
    if (dir == 0) return v;
    int16_t moved = Sat16(v + dir * s);
    if (dir < 0 && moved <= 0) return 0;
    if (dir > 0 && moved >= max) return max;
    return moved;
}

// One explosion of the wreck, in the first free slot of 21..25; it keeps the slot's last kind.
void ThrowWreckExplosion(PlayState& g, DeviceState& devices) {
    for (std::size_t i = 21; i <= 25; ++i) {
        EnemyInstance& e = g.Enemy[i];
        if (e.Mode != EnemyMode::Free) continue;
        e.Mode = EnemyMode::Exploding;
        e.X = static_cast<float>(g.MyX + IntFloor32(Rnd(g) * 50.0 + 1));
        e.Y = static_cast<float>(g.MyY + IntFloor32(Rnd(g) * 50.0 + 1));
        PlayWave(devices, g.Wave1Data);
        return;
    }
}

// The wreck sinks below the canvas throwing explosions; once it is gone the game-over music
// plays and the game ends after a while or on Space.
void Sink(PlayState& g, DeviceState& devices) {
    const int16_t limit = Sat16(g.CanvasHeight + 10);
    g.MyY = Sat16(g.MyY + 4);
    if (g.MyY > limit) {
        g.MyY = limit;
        if (g.GameOver == 0) {
            MidiOpen(devices, "gameover.mid");
            MidiPlay(devices, false);
            g.GameOver = 1;
        }
    }
    const bool space = KeyPressed(devices, VK_SPACE);
    if (g.MyY >= limit && (g.MyDeadTick >= 700 || space)) g.ReturnToTitle = true;
    g.MyDeadTick = Sat16(g.MyDeadTick + 1);
    if (g.MyY < limit && g.MyDeadTick >= 3) {
        ThrowWreckExplosion(g, devices);
        g.MyDeadTick = 0;
    }
    KeyPressed(devices, VK_SPACE);  // a press during the sinking must not count later
}

// While the ship moves slowly, the part of it a bullet must touch, outlined in white over it: the
// player threading bullets sees what counts.
void DrawHitBoxMarker(const PlayState& g, Surface& crt) {
    const int left = g.MyX + static_cast<int>(kShipHitBox.X), top = g.MyY + static_cast<int>(kShipHitBox.Y);
    const int right = left + static_cast<int>(kShipHitBox.W) - 1, bottom = top + static_cast<int>(kShipHitBox.H) - 1;
    for (int x = left; x <= right; ++x) {
        SetPixelV(crt, x, top, kWhite);
        SetPixelV(crt, x, bottom, kWhite);
    }
    for (int y = top + 1; y < bottom; ++y) {
        SetPixelV(crt, left, y, kWhite);
        SetPixelV(crt, right, y, kWhite);
    }
}

}  // namespace

ShipPlace SteeredPlace(const PlayState& g, int d) {
    if (d < 0 || d > 8) return {g.MyX, g.MyY, g.MyFrame};  // the OR of two devices can make a code past 8: no move
    const Motion& m = kMotions[d];
    // The slow key halves the step on each axis, so a diagonal stays as square as the full one.
    const int s = g.MySlow ? g.MySpeed / 2 : g.MySpeed;
    return {Step(g.MyX, m.dx, s, g.MyMaxX), Step(g.MyY, m.dy, s, g.MyMaxY), m.frame};
}

void SteerShip(PlayState& g, int d) {
    const ShipPlace to = SteeredPlace(g, d);
    g.MyFrame = to.Frame;
    g.MyX = to.X;
    g.MyY = to.Y;
}

void MoveShip(PlayState& g, DeviceState& devices) {
    if (g.MyDead) {
        g.MySlow = false;
        Sink(g, devices);
        return;
    }
    uint32_t buttons = 0;
    const int joy = JoyDirection(devices, &buttons);
    const int keys = KeyDirection(devices);
    g.MySlow = SlowHeld(devices, buttons);
    SteerShip(g, joy | keys);
}

void DrawShip(const PlayState& g, SurfaceState& surfaces) {
    const int f = g.MyFrame < 3 ? g.MyFrame : 0;
    const int sx = g.MyFramePos[f][0];
    const int sy = g.MyFramePos[f][1];
    const DrawingOf marked(surfaces.Crt, {Drawn::Ship});
    BitBlt(surfaces.Crt, g.MyX, g.MyY, 64, 64, surfaces.Chr, sx + 64, sy, Rop::And);
    BitBlt(surfaces.Crt, g.MyX, g.MyY, 64, 64, surfaces.Chr, sx, sy, Rop::Or);
    if (g.MySlow) DrawHitBoxMarker(g, surfaces.Crt);
}

void DrawPowerGauge(const PlayState& g, SurfaceState& surfaces) {
    const int w = RoundToInt32(g.MyPower * 10.0f);
    BitBlt(surfaces.Crt, 5, 15, w, 6, surfaces.MyPowerPic, 0, 0, Rop::Or);
}
