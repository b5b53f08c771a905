// Placeholder until this routine is built.
#include "interludes/Interludes.h"

void Ending(GameState& g) { g.ReturnToTitle = true; }
