// Placeholder until this routine is built.
#include "interludes/Interludes.h"

void DrawMessage(GameState&) {}
void CreditScreen(GameState&) {}
