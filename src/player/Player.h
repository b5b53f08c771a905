// The player: the ship and its death, its shots and their hits, enemy bullets and their hits.
#pragma once

#include "core/State.h"

// Steers the ship by the keys and the joystick; a lost ship sinks, its wreck exploding.
void MoveShip(PlayState& g, DeviceState& devices);
void DrawShip(const PlayState& g, SurfaceState& surfaces);
void DrawPowerGauge(const PlayState& g, SurfaceState& surfaces);

void FireShot(PlayState& g, DeviceState& devices);
void MoveShots(GameState& g);
// 1 if the shot at (x, y) touched at least one live enemy, otherwise 0.
int ShotHitCheck(GameState& g, float x, float y);

// Where a bullet can touch the ship, and the part of the ship it must touch, each from its own
// top-left corner.
struct HitBox {
    float X, Y, W, H;
};
constexpr HitBox kShipHitBox = {16, 24, 32, 18};
HitBox BulletHitBox(uint8_t kind);

// Each enemy bullet is drawn where it stands, moved by its kind and checked against the ship.
void MoveEnemyShots(PlayState& g, SurfaceState& surfaces, DeviceState& devices);
// 1 if the box hits the ship (the hit is applied before returning), otherwise 0.
int ShipHitCheck(PlayState& g, SurfaceState& surfaces, DeviceState& devices, float bx, float by, float w, float h);
