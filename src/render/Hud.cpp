// Placeholder until this routine is built.
#include "render/Render.h"

void DrawHud(GameState&) {}
