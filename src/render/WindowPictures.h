// The pictures the main window carries with it: the ship, the shot, the enemy bullets, the two
// smaller explosion sheets and the logo, and the canvas's own colours.
#pragma once

#include "core/State.h"

// Gives each of those surfaces its picture (res/<surface name>.bmp). Safe to repeat.
void LoadWindowPictures(SurfaceState& g);
