// The background layer, the star field and the score line.
#pragma once

#include "core/State.h"

void ScrollBackground(GameState& g);
void DrawStars(GameState& g);
void DrawHud(GameState& g);
// Shows the canvas at once.
void RefreshCrt(GameState& g);
