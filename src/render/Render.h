// The background layer, the star field and the score line.
#pragma once

#include "core/State.h"

void ScrollBackground(GameState& g);
// ScrollBackground with `over` ORed onto the canvas from its top left corner, as a transfer of the
// whole of `over` after it would: one pass over the rows instead of two.
void ScrollBackgroundUnder(GameState& g, const Surface& over);
void DrawStars(GameState& g);
// What the two layers do in a frame without drawing: the scroll and the stars' fall.
void AdvanceBackground(PlayState& g);
void AdvanceStars(PlayState& g);
void DrawHud(GameState& g);
// Shows the canvas at once.
void RefreshCrt(GameState& g);
