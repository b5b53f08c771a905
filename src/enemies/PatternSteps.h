// How the movement interpreter reads a jump or repeat parameter. MoveEnemy and the place it is
// foreseen to take between frames (NextEnemyPlace) both read it here, so the two never part.
#pragma once

#include "core/Numeric.h"
#include "core/Records.h"

// The step a jump or repeat parameter names; -1 when it names no step of the pattern.
inline int TargetStep(float inc) {
    const double r = RoundHalfEven(inc);
    if (!(r >= 0 && r < kPatternSteps)) return -1;
    return static_cast<int>(r);
}
