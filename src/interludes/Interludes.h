// Stage banners, the credits screen and the ending.
#pragma once

#include "core/State.h"

void DrawMessage(GameState& g);
// The stage title's clock, as a frame of DrawMessage moves it.
void AdvanceMessageClock(PlayState& g);
void CreditScreen(GameState& g);
void Ending(GameState& g);
