// Stage banners, the credits screen and the ending.
#pragma once

#include "core/State.h"

void DrawMessage(GameState& g);
void CreditScreen(GameState& g);
void Ending(GameState& g);
