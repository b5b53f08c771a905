// Placeholder until this routine is built.
#include "game/Game.h"

void StageInit(GameState&) {}
