// The background layer, the star field and the score line.
#pragma once

#include <vector>

#include "core/State.h"

// The background layer drawn onto the canvas as it stands at BgScrollY.
void DrawBackground(const PlayState& play, SurfaceState& s);
// The frame's background: drawn, then scrolled on (AdvanceBackground).
void ScrollBackground(PlayState& play, SurfaceState& s);
// The runs of a picture's rows that are not black, runs a few pixels apart joined: all that an OR
// of the picture changes. Found once for a picture ORed over and over.
struct InkRun {
    int X, Y, Width;
};
std::vector<InkRun> FindInk(const Surface& picture);
// ScrollBackground with `over` ORed onto the canvas from its top left corner, as a transfer of the
// whole of `over` after it would; only its ink (FindInk of it) is transferred.
void ScrollBackgroundUnder(PlayState& play, SurfaceState& s, const Surface& over, const std::vector<InkRun>& ink);
// The stars drawn where they stand.
void DrawStarField(const PlayState& play, SurfaceState& s);
// The frame's stars: drawn, then moved (AdvanceStars).
void DrawStars(PlayState& play, SurfaceState& s);
// What the two layers do in a frame without drawing: the scroll and the stars' fall.
void AdvanceBackground(PlayState& g);
void AdvanceStars(PlayState& g);
// The frame rate the score line shows, taken from one frame's time about four times a second.
void UpdateFps(PlayState& play, DeviceState& devices);
// The score line at the top of the canvas.
void DrawHud(const PlayState& play, SurfaceState& s);
// Shows the canvas at once.
void RefreshCrt(DeviceState& devices, SurfaceState& s);
// How long, in milliseconds, the canvas shown now would wait for the screen's next refresh (a
// picture shown before then takes its place); 0 when it would reach the screen at once.
uint32_t CanvasHeldFor(DeviceState& g);
