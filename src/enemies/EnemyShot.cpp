// Placeholder until this routine is built.
#include "enemies/Enemies.h"

void EnemyShot(GameState&, int16_t, uint8_t) {}
