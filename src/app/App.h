// The application shell: start-up, the title loop, high scores and menu commands.
#pragma once

#include <cstdint>
#include <optional>

#include "core/Devices.h"
#include "core/State.h"
#include "platform/Menu.h"

// Start-up once the main window is shown: joystick detection, then the title loop, which never
// returns. With `edit`, that editor is shown modally first, as its menu command would show it.
void Main(GameState& g, std::optional<EditorKind> edit = std::nullopt);
// The main window's close box: the music device is closed and the program ends at once.
void Form_Unload(GameState& g);

void TitleLoop(GameState& g);
void DrawTitle(GameState& g);
// Runs the click handler of a menu command item.
void MenuClick(GameState& g, MenuItem item);
// Scores.DAT: a missing or short file reads as zeros for the missing bytes; the save is atomic and
// keeps bytes past 16. A failed save says why on stderr and returns false.
void ReadHiScores(GameState& g);
bool WriteHiScores(GameState& g);
// The field of HiScoreTable that the current game's high score belongs to, chosen by StartMode and
// the checked difficulty; nullptr for stage-select games.
int32_t* HiScoreField(GameState& g);
