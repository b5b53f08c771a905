// Placeholder until this routine is built.
#include "player/Player.h"

void MoveEnemyShots(GameState&) {}
int ShipHitCheck(GameState&, float, float, float, float) { return 0; }
