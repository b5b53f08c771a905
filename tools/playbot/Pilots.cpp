#include "playbot/Pilots.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace playbot {

namespace {

constexpr int kShipWidth = 64;
constexpr int kFan = 1;
constexpr int kTwin = 0;

// The ship's box at (ax, ay) meets a bullet's at (bx, by), as the bullet routines test it.
bool Overlaps(float ax, float ay, const HitBox& a, float bx, float by, const HitBox& b) {
    return bx + b.X + b.W > ax + a.X && bx + b.X < ax + a.X + a.W && by + b.Y + b.H > ay + a.Y &&
           by + b.Y < ay + a.Y + a.H;
}

int LastBullet(const GameState& g) {
    return std::min<int>(g.EneShotMax, static_cast<int>(g.EneShot.size()) - 1);
}

// Fire held, the shot mode wanted, and the arrow keys of a move (dx, dy each -1, 0 or 1). A key let
// go is also queried once, so that a press made earlier in the same frame does not count.
class Controls {
public:
    explicit Controls(int shotMode) : shotMode_(shotMode) {}

    void Apply(const GameState& g, KeyStateTable& keys, bool newFrame, int dx, int dy) {
        keys.KeyDown(VK_X);
        // The toggle needs a fresh press of Z, one a frame at most.
        if (newFrame) {
            if (zTapped_)
                zTapped_ = false;
            else if (g.ShotMode != shotMode_)
                keys.Tap(VK_Z), zTapped_ = true;
        }
        Hold(keys, VK_LEFT, dx < 0);
        Hold(keys, VK_RIGHT, dx > 0);
        Hold(keys, VK_UP, dy < 0);
        Hold(keys, VK_DOWN, dy > 0);
    }

private:
    static void Hold(KeyStateTable& keys, int vk, bool down) {
        if (down) {
            keys.KeyDown(vk);
        } else {
            keys.KeyUp(vk);
            keys.GetAsyncKeyState(vk);
        }
    }
    int shotMode_;
    bool zTapped_ = false;
};

const EnemyInstance* NearestBoss(const GameState& g) {
    const EnemyInstance* nearest = nullptr;
    double best = 0;
    for (const EnemyInstance& e : g.Enemy) {
        if (!IsBoss(e)) continue;
        const double d = std::abs(e.X + g.EnemyType[e.Kind].Width / 2.0 - (g.MyX + kShipWidth / 2.0));
        if (!nearest || d < best) nearest = &e, best = d;
    }
    return nearest;
}

// Edge to edge, or under the centre of the boss while one fights; optionally stepping aside from a
// bullet seen coming straight on within a few frames.
class Sweeper : public Pilot {
public:
    explicit Sweeper(bool stepAside) : stepAside_(stepAside), controls_(kFan) {}

    void Steer(const GameState& g, KeyStateTable& keys, bool newFrame) override {
        int dx = 0;
        if (const EnemyInstance* boss = NearestBoss(g)) {
            const double target =
                std::clamp<double>(boss->X + g.EnemyType[boss->Kind].Width / 2.0 - kShipWidth / 2.0, 0, g.MyMaxX);
            if (g.MyX < target - kFollowSlack) dx = 1;
            if (g.MyX > target + kFollowSlack) dx = -1;
        } else {
            if (g.MyX <= 0) sweepRight_ = true;
            if (g.MyX >= g.MyMaxX) sweepRight_ = false;
            dx = sweepRight_ ? 1 : -1;
        }
        if (stepAside_) dx = StepAside(g, dx);
        controls_.Apply(g, keys, newFrame, dx, 0);
    }

private:
    static constexpr int kFollowSlack = 5;     // how far off a boss's centre the ship may stand
    static constexpr int kDodgeLookAhead = 6;  // frames a bullet is seen coming

    // The first of the next frames in which moving along dx would meet a bullet flying straight on;
    // kDodgeLookAhead + 1 when none would.
    static int FirstHit(const GameState& g, int dx) {
        for (int t = 1; t <= kDodgeLookAhead; ++t) {
            const float x = static_cast<float>(std::clamp(g.MyX + dx * g.MySpeed * t, 0, static_cast<int>(g.MyMaxX)));
            for (int i = 0; i <= LastBullet(g); ++i) {
                const EneShotRec& b = g.EneShot[static_cast<std::size_t>(i)];
                if (b.Flag != 1) continue;
                if (Overlaps(x, g.MyY, kShipHitBox, b.X + b.DX * t, b.Y + b.DY * t, BulletHitBox(b.Kind))) return t;
            }
        }
        return kDodgeLookAhead + 1;
    }

    // The wanted move if it is safe, else standing still, else the other way, else whichever meets
    // the bullet last.
    static int StepAside(const GameState& g, int wanted) {
        int best = wanted;
        int bestHit = 0;
        for (int dx : {wanted, 0, wanted == 0 ? 1 : -wanted, -1}) {
            const int hit = FirstHit(g, dx);
            if (hit > kDodgeLookAhead) return dx;
            if (hit > bestHit) best = dx, bestHit = hit;
        }
        return best;
    }

    bool stepAside_;
    Controls controls_;
    bool sweepRight_ = true;
};

// Looks kLook frames ahead along each of its moves, every bullet flying on as it flies now, and
// takes the move that meets the fewest and latest of them, with some room to spare; among safe
// moves, the one that brings it nearest to standing low under its target.
class Reader : public Pilot {
public:
    Reader() : controls_(kFan) {}

    void Steer(const GameState& g, KeyStateTable& keys, bool newFrame) override {
        const float targetX = TargetX(g);
        double bestCost = std::numeric_limits<double>::infinity();
        int bestDx = 0, bestDy = 0;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                for (int frames : {1, kLook}) {
                    const double cost = Cost(g, dx, dy, frames, targetX);
                    if (cost < bestCost) bestCost = cost, bestDx = dx, bestDy = dy;
                }
            }
        }
        controls_.Apply(g, keys, newFrame, bestDx, bestDy);
    }

private:
    static constexpr int kLook = 9;
    static constexpr float kRoom = 5;  // pixels of room kept round the ship's hit box

    static int Clamp(int v, int dir, int speed, int max) { return std::clamp(v + dir * speed, 0, max); }

    // The centre of the boss, else of the lowest enemy still above the ship; the middle otherwise.
    static float TargetX(const GameState& g) {
        if (const EnemyInstance* boss = NearestBoss(g))
            return boss->X + g.EnemyType[boss->Kind].Width / 2.0f - kShipWidth / 2.0f;
        const EnemyInstance* lowest = nullptr;
        for (int i = 0; i <= g.EnemyMax && i < static_cast<int>(g.Enemy.size()); ++i) {
            const EnemyInstance& e = g.Enemy[static_cast<std::size_t>(i)];
            if (e.Mode != EnemyMode::Alive || e.Kind > 36 || e.Y < -16 || e.Y > g.MyY - 40) continue;
            if (!lowest || e.Y > lowest->Y) lowest = &e;
        }
        if (!lowest) return (g.MyMaxX) / 2.0f;
        return lowest->X + g.EnemyType[lowest->Kind].Width / 2.0f - kShipWidth / 2.0f;
    }

    // Moving (dx, dy) for `frames` frames, then standing, over the next kLook frames.
    static double Cost(const GameState& g, int dx, int dy, int frames, float targetX) {
        const HitBox room = {kShipHitBox.X - kRoom, kShipHitBox.Y - kRoom, kShipHitBox.W + 2 * kRoom,
                             kShipHitBox.H + 2 * kRoom};
        int x = g.MyX, y = g.MyY;
        double danger = 0;
        for (int t = 1; t <= kLook; ++t) {
            if (t <= frames) {
                x = Clamp(x, dx, g.MySpeed, g.MyMaxX);
                y = Clamp(y, dy, g.MySpeed, g.MyMaxY);
            }
            for (int i = 0; i <= LastBullet(g); ++i) {
                const EneShotRec& b = g.EneShot[static_cast<std::size_t>(i)];
                if (b.Flag != 1) continue;
                const float bx = b.X + b.DX * t, by = b.Y + b.DY * t;
                const double weight = (kLook + 1 - t) * (kLook + 1 - t);
                if (Overlaps(static_cast<float>(x), static_cast<float>(y), kShipHitBox, bx, by, BulletHitBox(b.Kind)))
                    danger += 100 * weight;
                else if (Overlaps(static_cast<float>(x), static_cast<float>(y), room, bx, by, BulletHitBox(b.Kind)))
                    danger += weight;
            }
        }
        // Among equally safe moves: near the target, low on the screen, and not jittering.
        const double place = std::abs(x - targetX) + 2.0 * (g.MyMaxY - y) + (frames == 1 ? 0.5 : 0);
        return danger * 1000 + place;
    }

    Controls controls_;
};

class Sitter : public Pilot {
public:
    explicit Sitter(int shotMode) : controls_(shotMode) {}
    void Steer(const GameState& g, KeyStateTable& keys, bool newFrame) override {
        controls_.Apply(g, keys, newFrame, 0, 0);
    }

private:
    Controls controls_;
};

constexpr std::array<std::pair<PilotKind, const char*>, 5> kNames = {{
    {PilotKind::Sweeper, "sweeper"},
    {PilotKind::Careful, "careful"},
    {PilotKind::Reader, "reader"},
    {PilotKind::SitterFan, "sitter"},
    {PilotKind::SitterTwin, "sitter-twin"},
}};

}  // namespace

std::unique_ptr<Pilot> MakePilot(PilotKind kind) {
    switch (kind) {
        case PilotKind::Careful:
            return std::make_unique<Sweeper>(true);
        case PilotKind::Reader:
            return std::make_unique<Reader>();
        case PilotKind::SitterFan:
            return std::make_unique<Sitter>(kFan);
        case PilotKind::SitterTwin:
            return std::make_unique<Sitter>(kTwin);
        default:
            return std::make_unique<Sweeper>(false);
    }
}

std::optional<PilotKind> PilotByName(const std::string& name) {
    for (const auto& [kind, n] : kNames)
        if (name == n) return kind;
    return std::nullopt;
}

const char* PilotName(PilotKind kind) {
    for (const auto& [k, n] : kNames)
        if (k == kind) return n;
    return "?";
}

}  // namespace playbot
