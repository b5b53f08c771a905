// Enemies: the movement interpreter, the eleven volleys and explosions.
#pragma once

#include <cstdint>
#include <optional>

#include "core/State.h"

// Each live enemy takes its movement step, fires the volley the step asks for and is drawn.
void MoveEnemy(PlayState& g, const TableState& tables, SurfaceState& surfaces);
void EnemyShot(PlayState& g, const TableState& tables, int16_t slot, uint8_t flag);
// The explosions drawn where they stand, and then drifted on and counted to their end.
void DrawExplosions(const PlayState& g, const TableState& tables, SurfaceState& surfaces);
void AdvanceExplosions(PlayState& g);
// The frame's explosions: drawn, then advanced.
void DrawBom(PlayState& g, const TableState& tables, SurfaceState& surfaces);

// Where the next pass of MoveEnemy moves the live enemy `e` (its X and Y after that pass's move),
// changing nothing; nothing when e is not alive or that pass ends it without drawing it.
struct EnemyPlace {
    float X, Y;
};
std::optional<EnemyPlace> NextEnemyPlace(const TableState& t, const EnemyInstance& e);
