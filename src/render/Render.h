// The background layer, the star field and the score line.
#pragma once

#include <vector>

#include "core/State.h"

void ScrollBackground(GameState& g);
// The runs of a picture's rows that are not black, runs a few pixels apart joined: all that an OR
// of the picture changes. Found once for a picture ORed over and over.
struct InkRun {
    int X, Y, Width;
};
std::vector<InkRun> FindInk(const Surface& picture);
// ScrollBackground with `over` ORed onto the canvas from its top left corner, as a transfer of the
// whole of `over` after it would; only its ink (FindInk of it) is transferred.
void ScrollBackgroundUnder(GameState& g, const Surface& over, const std::vector<InkRun>& ink);
void DrawStars(GameState& g);
// What the two layers do in a frame without drawing: the scroll and the stars' fall.
void AdvanceBackground(PlayState& g);
void AdvanceStars(PlayState& g);
void DrawHud(GameState& g);
// Shows the canvas at once.
void RefreshCrt(GameState& g);
// How long, in milliseconds, the canvas shown now would wait for the screen's next refresh (a
// picture shown before then takes its place); 0 when it would reach the screen at once.
uint32_t CanvasHeldFor(DeviceState& g);
