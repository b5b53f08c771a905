// The player's shots: volleys of two (twin) or four (fan), their flight, and their hits on enemies.
#include <algorithm>
#include <cstdint>

#include "core/DrawList.h"
#include "core/Numeric.h"
#include "core/Vocabulary.h"
#include "platform/Services.h"
#include "player/Player.h"

namespace {

// The 36 slots, 0 to 35, are claimed by group in FireVolley but walked one by one in MoveShots, so
// both constants must change together: 9 * 4 - 1 = 35.
constexpr std::size_t kShotGroups = 9;  // groups of four slots from 0, 4, ..., 32
constexpr std::size_t kLastShotSlot = 35;

struct ShotStart {
    int16_t dx, dy;  // from the ship's corner
    float DX;
};
constexpr ShotStart kTwin[2] = {{2, 0, 0.0f}, {42, 0, 0.0f}};
constexpr ShotStart kFan[4] = {{-10, 10, -4.0f}, {6, 0, -1.2f}, {41, 0, 1.2f}, {55, 10, 4.0f}};

// Fills the first group whose slots are all free; with none free nothing is fired.
template <std::size_t N>
void FireVolley(PlayState& g, const ShotStart (&volley)[N]) {
    // Only the first N slots of a group are tested and filled, so a twin volley can start in a
    // group whose last two slots still hold fan shots in flight.
    for (std::size_t group = 0; group < kShotGroups; ++group) {
        const std::size_t first = group * 4;
        bool free = true;
        for (std::size_t k = 0; k < N; ++k) free = free && g.MyShot[first + k].Flag == 0;
        if (!free) continue;
        for (std::size_t k = 0; k < N; ++k) {
            MyShotRec& s = g.MyShot[first + k];
            s.X = static_cast<float>(g.MyX + volley[k].dx);
            s.Y = static_cast<float>(g.MyY + volley[k].dy);
            s.DX = volley[k].DX;
            // MoveShots subtracts DY, so a positive value flies up the canvas.
            s.DY = 20;
            s.Flag = 1;
        }
        return;
    }
}

// An enemy whose Hp has run out turns into an explosion; a boss ends its fight and gives back the
// large explosion sheet, an ordinary enemy pays its points.
void Destroy(PlayState& g, SurfaceState& surfaces, DeviceState& devices, EnemyInstance& e, const EnemyTypeRec& t) {
    if (e.Kind >= kFirstBossKind) {
        surfaces.BomPic128.SetPicture(surfaces.Resources.Load("150"));
        surfaces.BossPic.SetSize(16, 16);
        surfaces.BossPic.SetPicture(EmptyImage());
        surfaces.BossPicWorn = false;
        e.Mode = EnemyMode::Exploding;
        e.BomFrame = 0;
        g.BossDefeated = true;
    } else {
        e.Mode = EnemyMode::Exploding;
        e.BomFrame = 0;
        // Added in 64 bits, so a score near the top stops at INT32_MAX instead of overflowing.
        g.Score = static_cast<int32_t>(std::min<int64_t>(int64_t{g.Score} + t.Score, INT32_MAX));
        if (g.Score > g.HiScore) g.HiScore = g.Score;
    }
    PlayWave(devices, g.Wave1Data);
}

}  // namespace

void FireShot(PlayState& g, DeviceState& devices) {
    // The wait runs 0, 1, 2: two calls only count and the third reads the controls, so a held
    // button fires at most once in three calls.
    if (g.MyShotWait != 2) {
        g.MyShotWait = Sat16(g.MyShotWait + 1);
        return;
    }
    g.MyShotWait = 0;
    // Both devices are read before the test, so neither reading is skipped when the other is
    // pressed or the ship is dead.
    const bool key = KeyPressed(devices, VK_X);
    const bool button = JoyButton(devices, 2);
    if (g.MyDead || !(key || button)) return;
    if (g.ShotMode == 0)
        FireVolley(g, kTwin);
    else
        FireVolley(g, kFan);
}

void MoveShots(GameState& g) {
    for (std::size_t i = 0; i <= kLastShotSlot; ++i) {
        MyShotRec& s = g.MyShot[i];
        if (s.Flag != 1) continue;
        s.Y = s.Y - s.DY;
        s.X = s.X + s.DX;
        const int32_t ix = DrawCoord(s.X);
        const int32_t iy = DrawCoord(s.Y);
        {
            const DrawingOf shot(g.Crt, {Drawn::MyShot, static_cast<uint8_t>(i)});
            BitBlt(g.Crt, ix, iy, 16, 32, g.MyShotPic, 0, 0, Rop::Or);
        }
        const int r = ShotHitCheck(g, s.X, s.Y);
        // The shot was drawn before this test, so one that hits still shows in this frame;
        // clearing Flag frees its slot for FireVolley.
        if (r == 1 || ix >= 336 || ix <= -16 || iy <= 0) s.Flag = 0;
    }
}

int ShotHitCheck(GameState& g, float x, float y) {
    // Counts calls, one per shot in flight rather than one per frame; a hit can sound only in
    // every third call.
    g.HitSoundTick = Sat16(g.HitSoundTick + 1);
    if (g.HitSoundTick == 3) g.HitSoundTick = 0;
    bool sounded = false;
    int result = 0;
    const int last = std::min<int>(g.EnemyMax, static_cast<int>(g.Enemy.size()) - 1);
    // The loop goes on after a hit, so one shot damages every live enemy it overlaps.
    for (int i = 0; i <= last; ++i) {
        EnemyInstance& e = g.Enemy[static_cast<std::size_t>(i)];
        if (e.Mode != EnemyMode::Alive || e.Kind >= kEnemyTypes) continue;
        const EnemyTypeRec& t = g.EnemyType[e.Kind];
        // With e.X = 100 and a Width of 64, x must lie strictly between 75 and 159.
        const bool touches = e.X - 25.0f < x && x < e.X + static_cast<float>(t.Width) - 5.0f && e.Y - 24.0f < y &&
                             y < e.Y + static_cast<float>(t.Height) - 10.0f;
        if (!touches) continue;
        result = 1;
        // ShotMode 0 takes 1.0 and ShotMode 1 takes 0.4, so a full twin volley deals 2.0 and a
        // full fan 1.6.
        e.Hp = static_cast<float>(static_cast<double>(e.Hp) - (1.0 - 0.6 * g.ShotMode));
        if (e.Hp <= 0) {
            Destroy(g, g, g, e, t);
        } else if (e.Hp > 0 && g.HitSoundTick == 0 && !sounded) {
            sounded = true;
            PlayWave(g, g.Wave2Data);
        }
    }
    return result;
}
