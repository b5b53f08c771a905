// Placeholder until this routine is built.
#include "render/Render.h"

void ScrollBackground(GameState&) {}
void DrawStars(GameState&) {}
