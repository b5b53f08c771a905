// Stage banners, the credits screen and the ending.
#pragma once

#include "core/State.h"

// The stage's banners and the game's messages, as the stage title's clock stands.
void DrawBanners(const PlayState& play, SurfaceState& s);
// The frame's messages: the clock moved on, then the banners drawn.
void DrawMessage(PlayState& play, SurfaceState& s);
// The stage title's clock, as a frame of DrawMessage moves it.
void AdvanceMessageClock(PlayState& g);
// The credits picture over the scrolling stars until Space, a button or the time runs out.
void CreditScreen(PlayState& g, SurfaceState& surfaces, DeviceState& devices);
// The staff roll over the stars, then back to the title.
void Ending(PlayState& g, SurfaceState& surfaces, DeviceState& devices);
