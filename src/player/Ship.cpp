// Placeholder until this routine is built.
#include "player/Player.h"

void MoveShip(GameState&) {}
void DrawShip(GameState&) {}
void DrawPowerGauge(GameState&) {}
