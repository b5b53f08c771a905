// Smooth motion: with it on, the window shows a picture at every refresh of the screen. At a
// frame's own moment that picture is the canvas as the frame drew it; between two frames it is
// drawn from the last frame's drawing (kept drawing by drawing, core/DrawList.h) with everything
// moved on by the part of the frame that has passed: the background and the stars scrolled, the
// shots, enemies, bullets and explosions along the way to where the next frame draws them, the
// ship where the keys held now take it, the gauge, the banners and the score line as they stand.
// What a frame did not draw never shows, nor what it has freed. Play never reads any of it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/DrawList.h"
#include "core/State.h"

// While it lives (one frame's drawing), the canvas's drawing is kept when smooth motion is on.
class KeptDrawing {
public:
    KeptDrawing(SurfaceState& s, BetweenFrames& b, const DeviceState& devices);
    ~KeptDrawing();
    KeptDrawing(const KeptDrawing&) = delete;
    KeptDrawing& operator=(const KeptDrawing&) = delete;

private:
    SurfaceState& s_;
    BetweenFrames& b_;
};

// The picture for the window to show now: the canvas itself, or with smooth motion on the
// window's own picture, drawn to equal it (from the frame's drawing where it is kept).
Surface& WindowPicture(SurfaceState& s, BetweenFrames& b, DeviceState& devices);

// The frame loop's wait, WaitMs(n), showing on the way, at the screen's refreshes, the pictures
// between this frame and the next. It ends on the very tick WaitMs would. It reads every part of
// the game (the devices, the canvas, the kept drawing, play and the enemy types), as the frame loop hands it.
void WaitShowingBetween(GameState& g, int32_t n);

// The window's picture `fraction` of the way (0 to 1) from the kept frame to the next, the ship
// steered by direction code `steer`; where each thing went, into `placed` when given.
void DrawBetween(BetweenFrames& b, const PlayState& play, const TableState& t, double fraction, int steer,
                 std::vector<PlacedThing>* placed = nullptr);

struct DrawnPlace {
    int X, Y;
};
// Where the next frame draws what `d` (a drawing of the kept frame) draws, the ship steered by
// `steer`; nothing when the next frame will not draw it (freed, or ended).
std::optional<DrawnPlace> NextPlace(const PlayState& g, const TableState& t, const Drawing& d, int steer);

// The direction code the keys held now make, as KeyDirection makes it from keys held.
int HeldDirection(const DeviceState& g);
