// Placeholder until this routine is built.
#include "enemies/Enemies.h"

void DrawBom(GameState&) {}
