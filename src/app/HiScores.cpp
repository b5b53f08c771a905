// Placeholder until this routine is built.
#include "app/App.h"

void ReadHiScores(GameState&) {}
bool WriteHiScores(GameState&) { return true; }
