// The ship's move for one direction code (0 none, 1 up, then clockwise to 8 up-left), as MoveShip
// makes it from the joystick and keyboard codes ORed together.
#pragma once

#include "core/State.h"

void SteerShip(PlayState& g, int d);
// Where the ship goes for direction code d (a code past 8 leaves it where it is), changing nothing.
struct ShipPlace {
    int16_t X, Y;
    uint8_t Frame;
};
ShipPlace SteeredPlace(const PlayState& g, int d);
