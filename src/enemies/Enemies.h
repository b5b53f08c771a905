// Enemies: the movement interpreter, the eleven volleys and explosions.
#pragma once

#include <cstdint>

#include "core/State.h"

void MoveEnemy(GameState& g);
void EnemyShot(GameState& g, int16_t slot, uint8_t flag);
void DrawBom(GameState& g);
