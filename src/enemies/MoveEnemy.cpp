// The movement interpreter: every live enemy takes one step of its pattern per frame, carries out
// the step's flag, moves by the step's increments and is drawn masked from its sheet.
#include <algorithm>

#include "core/DrawList.h"
#include "core/Numeric.h"
#include "core/Vocabulary.h"
#include "enemies/Enemies.h"
#include "enemies/PatternSteps.h"

namespace {

// The row of wear a boss is drawn from on a worn sheet: none above two thirds of the hit points it
// came in with, the first below that, the second below a third; never a row the sheet lacks.
int WearRow(const SurfaceState& g, const EnemyInstance& e, const EnemyTypeRec& t, int slot) {
    if (!g.BossPicWorn || !IsBossKind(e.Kind) || t.Height <= 0) return 0;
    const float full = g.BossFullHp[static_cast<std::size_t>(slot)];
    if (!(full > 0) || !(e.Hp < full)) return 0;  // a boss whose entrance was not seen stays whole
    const int rows = std::min(kBossWearRows, (g.BossPic.InnerHeight() - t.Y) / (2 * t.Height) - 1);
    if (rows <= 0) return 0;
    const double worn = (1.0 - static_cast<double>(e.Hp) / static_cast<double>(full)) * (rows + 1);
    return static_cast<int>(std::clamp(worn, 0.0, static_cast<double>(rows)));
}

void DrawEnemy(SurfaceState& g, const EnemyInstance& e, const EnemyTypeRec& t, int slot) {
    if (e.Kind > kLastBossKind) return;  // invisible kinds
    const Surface& sheet = e.Kind >= kFirstBossKind ? g.BossPic : g.EnemyPic;
    int w = t.Width;
    int h = t.Height;
    int sx = t.X + e.Anime * w;
    int sy = t.Y + 2 * h * WearRow(g, e, t, slot);
    int dx = DrawCoord(e.X);
    int dy = DrawCoord(e.Y);
    BitBlt(g.Crt, dx, dy, w, h, sheet, sx, sy + h, Rop::And);  // the mask below the cell
    BitBlt(g.Crt, dx, dy, w, h, sheet, sx, sy, Rop::Or);
}

// One frame of one live slot. A slot whose data leads outside the tables is ended and not drawn.
void StepEnemy(PlayState& g, const TableState& tables, SurfaceState& surfaces, int i) {
    EnemyInstance& e = g.Enemy[static_cast<std::size_t>(i)];
    if (e.Kind >= kEnemyTypes) {
        e.Mode = EnemyMode::Free;
        return;
    }
    const EnemyTypeRec& t = tables.EnemyType[e.Kind];
    int p = t.MoveNo;
    if (p >= kPatterns || e.Step < 0 || e.Step >= kPatternSteps) {
        e.Mode = EnemyMode::Free;
        return;
    }
    const EneMoveRec& r = tables.EneMove(p, e.Step);
    uint8_t f = r.Flag;

    if (f >= MoveFlag::FirstVolley && f <= MoveFlag::LastVolley) {
        EnemyShot(g, tables, static_cast<int16_t>(i), f);  // from where the enemy stands before its move
    } else if (f == MoveFlag::Jump) {
        int target = TargetStep(r.XInc);
        if (target < 0) {
            e.Mode = EnemyMode::Free;
            return;
        }
        e.Step = static_cast<int16_t>(target);
    } else if (f == MoveFlag::Repeat) {
        if (e.LoopFlag == 0) {
            e.LoopCount = RoundToInt16(r.YInc);
            e.LoopFlag = 1;
        }
        if (e.LoopCount > 0) {
            int target = TargetStep(r.XInc);
            if (target < 0) {
                e.Mode = EnemyMode::Free;
                return;
            }
            e.Step = static_cast<int16_t>(target);
            e.LoopCount = static_cast<int16_t>(e.LoopCount - 1);
        } else {
            // The last arrival: cancel the move below so the enemy stands still for a frame.
            e.LoopFlag = 0;
            e.X = e.X - r.XInc;
            e.Y = e.Y - r.YInc;
        }
    } else if (f == MoveFlag::End) {
        e.Mode = EnemyMode::Free;  // still moved and drawn once more
    } else {
        e.Anime = r.AnimFrame;
    }

    // After a jump or repeat the move is the target step's; its flag waits for the next visit.
    const EneMoveRec& moved = tables.EneMove(p, e.Step);
    e.X = e.X + moved.XInc;
    e.Y = e.Y + moved.YInc;
    e.Step = static_cast<int16_t>(e.Step + 1);

    const DrawingOf marked(surfaces.Crt, {Drawn::Enemy, static_cast<uint8_t>(i)});
    DrawEnemy(surfaces, e, t, i);
}

}  // namespace

void MoveEnemy(PlayState& g, const TableState& tables, SurfaceState& surfaces) {
    int last = std::min<int>(g.EnemyMax, static_cast<int>(g.Enemy.size()) - 1);
    for (int i = 0; i <= last; ++i) {
        if (g.Enemy[static_cast<std::size_t>(i)].Mode != EnemyMode::Alive) continue;
        StepEnemy(g, tables, surfaces, i);
    }
}
