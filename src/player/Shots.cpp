// Placeholder until this routine is built.
#include "player/Player.h"

void FireShot(GameState&) {}
void MoveShots(GameState&) {}
int ShotHitCheck(GameState&, float, float) { return 0; }
