// Placeholder until this routine is built.
#include "game/Game.h"

void GameMain(GameState&) {}
void DoEvents(GameState& g) { if (g.P.events) g.P.events->DoEvents(); }
