// Enemy bullets: each live bullet is drawn, moved, steered or bounced by its kind, and tested
// against the ship; a hit flashes the canvas red, stops the game for a moment and drains the gauge.
#include <algorithm>
#include <cmath>

#include "core/DrawList.h"
#include "core/Numeric.h"
#include "platform/Services.h"
#include "player/Player.h"

namespace {

// How a bullet kind looks: its sprite cell, its mask cell (none: drawn with OR alone) and size.
struct BulletLook {
    int SX, SY;
    int MX, MY;
    bool Masked;
    int W, H;
};

enum class Motion { None, Straight, Ball, Homing, Trail };

struct BulletKind {
    BulletLook Look;
    HitBox Box;
    Motion Move;
};

BulletKind KindOf(uint8_t kind) {
    constexpr BulletLook kHead = {32, 32, 48, 32, true, 16, 16};
    constexpr HitBox kCore = {4, 4, 8, 8};
    switch (kind) {
        case 1:
            return {{16, 8, 0, 0, false, 8, 8}, {0, 0, 0, 0}, Motion::Straight};
        case 2:
            return {{0, 0, 8, 0, true, 8, 16}, {0, 0, 8, 8}, Motion::Straight};
        case 3:
            return {{32, 0, 48, 0, true, 16, 16}, {0, 0, 8, 8}, Motion::Straight};
        case 4:
            return {{0, 16, 0, 48, true, 32, 32}, {12, 12, 20, 20}, Motion::Ball};
        case 5:
            return {{32, 16, 48, 16, true, 16, 16}, kCore, Motion::Straight};
        case 6:
            return {kHead, kCore, Motion::Homing};
        case 7:
        case 9:
        case 11:
            return {kHead, kCore, Motion::Trail};
        case 8:
        case 10:
            return {{32, 48, 0, 0, false, 16, 32}, kCore, Motion::Straight};
        default:
            return {{}, {}, Motion::None};
    }
}

constexpr int kBallSize = 32;
constexpr uint8_t kBallContacts = 5;  // the ball vanishes at its fifth edge contact
constexpr uint8_t kHomingEvery = 5;
constexpr uint8_t kHomingTurns = 20;
constexpr uint8_t kTrailAfter = 25;
constexpr uint8_t kTrailTurns = 2;

uint8_t CountUp(uint8_t c) {
    return c == 255 ? c : static_cast<uint8_t>(c + 1);
}

// Sets the bullet heading for the ship's centre as it is now.
void ReAim(PlayState& g, EneShotRec& b) {
    double s = DifficultyFactor(g.Difficulty) + 3;
    double dx = g.MyX + 32 - static_cast<double>(b.X);
    double dy = g.MyY + 32 - static_cast<double>(b.Y);
    double dist = std::sqrt(dx * dx + dy * dy);
    b.DX = static_cast<float>(s * (dx + 0.5) / (dist + 0.1));
    b.DY = static_cast<float>(s * (dy + 0.5) / (dist + 0.1));
}

// The bullet in `slot` of the table: its drawings are marked with it, for the pictures between frames.
void DrawBullet(SurfaceState& g, uint8_t slot, const EneShotRec& b, const BulletKind& k, int ix, int iy) {
    if (k.Move == Motion::Trail) {
        for (int j = 5; j >= 0; --j) {
            const DrawingOf trail(g.Crt, {Drawn::Trail, slot, static_cast<uint8_t>(j)});
            BitBlt(g.Crt, DrawCoord(b.TrailX[static_cast<std::size_t>(j)]),
                   DrawCoord(b.TrailY[static_cast<std::size_t>(j)]), 16, 16, g.EneShotPic, 64, 16 * j, Rop::Or);
        }
    }
    const BulletLook& l = k.Look;
    const DrawingOf bullet(g.Crt, {Drawn::EneShot, slot});
    if (l.Masked) BitBlt(g.Crt, ix, iy, l.W, l.H, g.EneShotPic, l.MX, l.MY, Rop::And);
    BitBlt(g.Crt, ix, iy, l.W, l.H, g.EneShotPic, l.SX, l.SY, Rop::Or);
}

void MoveBullet(PlayState& g, SurfaceState& surfaces, DeviceState& devices, EneShotRec& b) {
    BulletKind k = KindOf(b.Kind);
    if (k.Move == Motion::None) return;

    const auto slot = static_cast<uint8_t>(&b - g.EneShot.data());
    DrawBullet(surfaces, slot, b, k, DrawCoord(b.X), DrawCoord(b.Y));  // where it was before this move

    b.X += b.DX;
    b.Y += b.DY;

    // Written so that a position that is no number at all counts as off the canvas.
    float maxX = k.Move == Motion::Ball ? g.CanvasWidth - kBallSize : g.CanvasWidth;
    float maxY = k.Move == Motion::Ball ? g.CanvasHeight - kBallSize : g.CanvasHeight;
    bool outX = !(b.X >= 0 && b.X <= maxX);
    bool outY = !(b.Y >= 0 && b.Y <= maxY);

    switch (k.Move) {
        case Motion::Ball:
            if (outX) b.DX = -b.DX;
            if (outY) b.DY = -b.DY;
            if (outX || outY) b.Count = CountUp(b.Count);
            break;
        case Motion::Homing:
            b.Count = CountUp(b.Count);
            if (b.Count == kHomingEvery && b.Turns < kHomingTurns) {
                ReAim(g, b);
                b.Count = 0;
                b.Turns += 1;
            }
            break;
        case Motion::Trail:
            b.Count = CountUp(b.Count);
            if (b.Count >= kTrailAfter && b.Turns < kTrailTurns) {
                ReAim(g, b);
                b.Count = 0;
                b.Turns += 1;
            }
            for (int j = 5; j >= 1; --j) {
                b.TrailX[static_cast<std::size_t>(j)] = b.TrailX[static_cast<std::size_t>(j - 1)];
                b.TrailY[static_cast<std::size_t>(j)] = b.TrailY[static_cast<std::size_t>(j - 1)];
            }
            b.TrailX[0] = b.X;
            b.TrailY[0] = b.Y;
            break;
        default:
            break;
    }

    int hit = 0;
    if (!devices.P.settings->Invincible()) {  // invincible mode, read anew for every bullet
        hit = ShipHitCheck(g, surfaces, devices, b.X + k.Box.X, b.Y + k.Box.Y, k.Box.W, k.Box.H);
    }

    bool out = outX || outY;
    bool gone = false;
    switch (k.Move) {
        case Motion::Ball:
            gone = out && b.Count >= kBallContacts;
            break;
        case Motion::Trail:
            gone = out && b.Turns >= kTrailTurns;
            break;
        default:
            gone = out;
            break;
    }
    if (hit == 1 || gone) b.Flag = 0;
}

}  // namespace

void MoveEnemyShots(PlayState& g, SurfaceState& surfaces, DeviceState& devices) {
    int last = std::min<int>(g.EneShotMax, static_cast<int>(g.EneShot.size()) - 1);
    for (int i = 0; i <= last; ++i) {
        EneShotRec& b = g.EneShot[static_cast<std::size_t>(i)];
        if (b.Flag != 1) continue;
        MoveBullet(g, surfaces, devices, b);
    }
}

// A hit for a player who asked for gentler flashes: a red frame round the play field, the picture
// inside it as it was, so the field does not light up whole 10 to 25 times a game.
namespace {
void DrawHitFrame(Surface& crt) {
    constexpr int kWidth = 6;
    const int w = crt.InnerWidth(), h = crt.InnerHeight();
    for (int y = 0; y < h; ++y) {
        const bool across = y < kWidth || y >= h - kWidth;
        for (int x = 0; x < w; ++x)
            if (across || x < kWidth || x >= w - kWidth) SetPixelV(crt, x, y, kRed);
    }
    crt.Dirty = true;  // shown at the servicing that follows, as a clear would be
}
}  // namespace

HitBox BulletHitBox(uint8_t kind) {
    return KindOf(kind).Box;
}

int ShipHitCheck(PlayState& g, SurfaceState& surfaces, DeviceState& devices, float bx, float by, float w, float h) {
    float right = bx + w;
    float bottom = by + h;
    const float left = g.MyX + kShipHitBox.X, top = g.MyY + kShipHitBox.Y;
    bool hits = !g.MyDead && right > left && bx < left + kShipHitBox.W && bottom > top && by < top + kShipHitBox.H;
    if (!hits) return 0;

    PlayWave(devices, g.Wave1Data);
    const bool gentle = devices.P.settings->ReduceFlashing();
    if (gentle) {
        DrawHitFrame(surfaces.Crt);
    } else {
        surfaces.Crt.SetBackColor(kRed);
        surfaces.Crt.Cls();
    }

    bool scoreAttack = g.StageNo == 0;
    if (scoreAttack || !devices.P.settings->Hard()) {  // only Hard keeps the other bullets
        int last = std::min<int>(g.EneShotMax, static_cast<int>(g.EneShot.size()) - 1);
        for (int j = 0; j <= last; ++j) g.EneShot[static_cast<std::size_t>(j)].Flag = 0;
    }

    double loss = scoreAttack || devices.P.settings->Easy() ? 0.4 : 1.0;
    g.MyPower = static_cast<float>(static_cast<double>(g.MyPower) - loss);
    if (g.MyPower <= 0) {
        g.MyPower = 0;
        g.MyDead = true;
    }
    if (g.MyPower <= 4) {
        surfaces.MyPowerPic.SetBackColor(kRed);  // the gauge is drawn red from now on
        surfaces.MyPowerPic.Cls();
    }

    DoEvents(g, devices);                            // shows the red canvas
    if (!gentle) surfaces.Crt.SetBackColor(kBlack);  // the rest of the frame is drawn on black
    WaitMs(devices, 100);
    return 1;
}
