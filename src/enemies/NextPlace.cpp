// Where the next pass of the movement interpreter takes a live enemy, worked out from the tables
// alone: the pictures between two frames move each enemy along it (see game/BetweenFrames.h).
#include <optional>

#include "core/Numeric.h"
#include "core/Vocabulary.h"
#include "enemies/Enemies.h"
#include "enemies/PatternSteps.h"

std::optional<EnemyPlace> NextEnemyPlace(const TableState& t, const EnemyInstance& e) {
    if (e.Mode != EnemyMode::Alive || e.Kind >= kEnemyTypes) return std::nullopt;
    const int p = t.EnemyType[e.Kind].MoveNo;
    if (p >= kPatterns || e.Step < 0 || e.Step >= kPatternSteps) return std::nullopt;
    const EneMoveRec& r = t.EneMove(p, e.Step);
    float x = e.X, y = e.Y;
    int step = e.Step;
    if (r.Flag == MoveFlag::Jump) {
        step = TargetStep(r.XInc);
    } else if (r.Flag == MoveFlag::Repeat) {
        const int16_t count = e.LoopFlag == 0 ? RoundToInt16(r.YInc) : e.LoopCount;
        if (count > 0) {
            step = TargetStep(r.XInc);
        } else {
            x = x - r.XInc;  // the last arrival stands still
            y = y - r.YInc;
        }
    }
    if (step < 0) return std::nullopt;  // ended there, undrawn
    const EneMoveRec& moved = t.EneMove(p, step);
    return EnemyPlace{x + moved.XInc, y + moved.YInc};
}
