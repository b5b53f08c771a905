// Placeholder until this routine is built.
#include "app/App.h"

void TitleLoop(GameState&) {}
void DrawTitle(GameState&) {}
