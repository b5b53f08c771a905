// The eleven volleys a fire step can give: each fills the lowest free bullet slots, as many as it
// finds up to its size, in the volley's own order.
#include <algorithm>
#include <array>
#include <cmath>

#include "enemies/Enemies.h"

namespace {

constexpr std::array<int, 12> kVolleySize = {0, 1, 1, 8, 8, 1, 1, 1, 5, 2, 3, 2};

// Where a boss volley's bullet starts: across from the enemy's centre (EX + W/2) or its left edge,
// down from its bottom edge (EY + H).
enum class Across { Centre, Left };

struct BossBullet {
    uint8_t Kind;
    Across From;
    double XOff;
    double YOff;
    float DX;
    float DY;
    bool Trail;
};

// Volleys 8..11, laid out for the wide boss sprites.
const std::array<BossBullet, 5> kVolley8 = {{
    {8, Across::Centre, -8, -30, 0, 20, false},
    {8, Across::Centre, -24, -30, -4, 20, false},
    {8, Across::Centre, 10, -30, 4, 20, false},
    {7, Across::Left, 32, 0, 0, 6, true},
    {7, Across::Left, 122, 0, 0, 6, true},
}};
const std::array<BossBullet, 2> kVolley9 = {{
    {7, Across::Left, 30, -25, 0, 8, true},
    {7, Across::Left, 45, -25, 0, 8, true},
}};
const std::array<BossBullet, 3> kVolley10 = {{
    {10, Across::Centre, -8, -50, 0, 16, false},
    {10, Across::Centre, -24, -50, -3, 16, false},
    {10, Across::Centre, 10, -50, 3, 16, false},
}};
const std::array<BossBullet, 2> kVolley11 = {{
    {7, Across::Left, 155, -25, 0, 8, true},
    {7, Across::Left, 170, -25, 0, 8, true},
}};

struct Shooter {
    double EX, EY, W, H;
};

void SetTrail(EneShotRec& b) {
    b.TrailX.fill(b.X);
    b.TrailY.fill(b.Y);
}

// Heads for a point near the middle of the ship, a and b pixels off it, at about s pixels a frame.
// The 0.5 and 0.1 keep the division defined when the target lies on the start point.
void Aim(PlayState& g, EneShotRec& b, double s) {
    double a = std::floor(90.0 * Rnd(g) + 1 - 30);
    double c = std::floor(90.0 * Rnd(g) + 1 - 30);
    double dx = (g.MyX + 32 + a) - b.X;
    double dy = (g.MyY + 32 + c) - b.Y;
    double d = std::sqrt(dx * dx + dy * dy);
    b.DX = static_cast<float>(s * (dx + 0.5) / (d + 0.1));
    b.DY = static_cast<float>(s * (dy + 0.5) / (d + 0.1));
}

template <std::size_t N>
void FillBoss(EneShotRec& b, const Shooter& e, const std::array<BossBullet, N>& volley, int n) {
    const BossBullet& v = volley[static_cast<std::size_t>(n)];
    b.Kind = v.Kind;
    double across = v.From == Across::Centre ? e.EX + e.W / 2 : e.EX;
    b.X = static_cast<float>(across + v.XOff);
    b.Y = static_cast<float>(e.EY + (e.H + v.YOff));
    b.DX = v.DX;
    b.DY = v.DY;
    b.Count = 0;
    b.Turns = 0;
    if (v.Trail) SetTrail(b);
}

// Bullet number n of the volley, into slot b.
void FillBullet(PlayState& g, EneShotRec& b, const Shooter& e, uint8_t volley, int n) {
    double D = DifficultyFactor(g.Difficulty);
    switch (volley) {
        case 1:
        case 5: {
            b.Kind = volley;
            double s = std::floor(5.0 * Rnd(g) + D + 2);  // drawn before the aim's offsets
            b.X = static_cast<float>(e.EX + e.W / 2);
            b.Y = static_cast<float>(e.EY + (e.H - 10));
            Aim(g, b, s);
            b.Count = 0;
            b.Turns = 0;
            break;
        }
        case 2:
            b.Kind = 2;
            b.X = static_cast<float>(e.EX + e.W / 2 - 4);
            b.Y = static_cast<float>(e.EY + (e.H - 10));
            b.DX = 0;
            b.DY = static_cast<float>(D / 2 + 12);
            break;
        case 3:
        case 4:
            b.Kind = volley;
            b.X = static_cast<float>(e.EX + e.W / 2 - 8);
            b.Y = static_cast<float>(e.EY + e.H / 2);
            b.DX = g.ShotDir[static_cast<std::size_t>(n)].X;
            b.DY = g.ShotDir[static_cast<std::size_t>(n)].Y;
            if (volley == 4) b.Count = 0;  // the ball counts its edge contacts
            break;
        case 6:
        case 7:
            b.Kind = volley;
            b.X = static_cast<float>(e.EX + e.W / 2);
            b.Y = static_cast<float>(e.EY + (e.H - 10));
            Aim(g, b, D + 3);
            b.Count = 0;
            b.Turns = 0;
            if (volley == 7) SetTrail(b);
            break;
        case 8:
            FillBoss(b, e, kVolley8, n);
            break;
        case 9:
            FillBoss(b, e, kVolley9, n);
            break;
        case 10:
            FillBoss(b, e, kVolley10, n);
            break;
        case 11:
            FillBoss(b, e, kVolley11, n);
            break;
        default:
            break;
    }
}

}  // namespace

void EnemyShot(PlayState& g, const TableState& tables, int16_t slot, uint8_t flag) {
    if (slot < 0 || static_cast<std::size_t>(slot) >= g.Enemy.size()) return;
    const EnemyInstance& enemy = g.Enemy[static_cast<std::size_t>(slot)];
    if (enemy.Kind >= kEnemyTypes) return;
    const EnemyTypeRec& t = tables.EnemyType[enemy.Kind];
    int size = flag < kVolleySize.size() ? kVolleySize[flag] : 0;
    Shooter e{enemy.X, enemy.Y, static_cast<double>(t.Width), static_cast<double>(t.Height)};

    int n = 0;
    int last = std::min<int>(g.EneShotMax, static_cast<int>(g.EneShot.size()) - 1);
    for (int j = 0; j <= last; ++j) {
        EneShotRec& b = g.EneShot[static_cast<std::size_t>(j)];
        if (b.Flag != 0 || n >= size) continue;
        FillBullet(g, b, e, flag, n);
        b.Flag = 1;
        ++n;
    }
}
