// Placeholder until this routine is built.
#include "platform/Services.h"

bool JoyCheck(GameState&) { return false; }
int JoyDirection(GameState&) { return 0; }
bool JoyButton(GameState&, int) { return false; }
int KeyDirection(GameState&) { return 0; }
void ShotModeInput(GameState&) {}
bool KeyPressed(GameState& g, int vk) { return g.P.keys->GetAsyncKeyState(vk) != 0; }
void WaitMs(GameState&, int32_t) {}
uint32_t ClockNow(GameState& g) { return g.P.clock->Now(); }
