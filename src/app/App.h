// The application shell: the title loop, high scores and menu commands.
#pragma once

#include "game/GameState.h"
#include "platform/Platform.h"

void TitleLoop(GameState& g);
void DrawTitle(GameState& g);
// Runs the click handler of a menu command item.
void MenuClick(GameState& g, MenuItem item);
// Scores.DAT: a missing or short file reads as zeros for the missing bytes; the save is atomic and
// keeps bytes past 16. A failed save says why on stderr and returns false.
void ReadHiScores(GameState& g);
bool WriteHiScores(GameState& g);
