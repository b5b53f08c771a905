// Placeholder until this routine is built.
#include "app/App.h"

void MenuClick(GameState&, MenuItem) {}
