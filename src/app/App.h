// The application shell: start-up, the title loop, high scores and menu commands.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "core/Devices.h"
#include "core/State.h"
#include "platform/Menu.h"

// What the command line asks of a run beyond the window's own start-up states.
struct RunRequest {
    std::optional<EditorKind> Edit;      // that editor is shown modally first, as its menu command would
    std::optional<MenuItem> DigestItem;  // the "DIGEST" item clicked for the run
    bool Invincible = false;             // "無敵モード" checked for the run (it stays greyed)
};

// Start-up once the main window is shown: joystick detection, the run's requests, then the title
// loop, which never returns.
void StartUp(GameState& g, const RunRequest& run = {});
// The main window's close box: the music device is closed and the program ends at once.
void Form_Unload(DeviceState& g);

void TitleLoop(GameState& g);
void DrawTitle(const PlayState& g, SurfaceState& surfaces, DeviceState& devices);
// Runs the click handler of a menu command item.
void MenuClick(GameState& g, MenuItem item);
// Scores.DAT: a missing or short file reads as zeros for the missing bytes; the save is atomic and
// keeps bytes past 16. A failed save says why on stderr (and once a run in a message box), returns
// false, and keeps the table in memory as the one later games read.
void ReadHiScores(PlayState& g, const DeviceState& devices);
// The four scores of a file's first bytes; missing bytes read as zeros.
HiScoreRec DecodeHiScores(std::span<const uint8_t> head);
bool WriteHiScores(PlayState& g, const DeviceState& devices);
// The field of HiScoreTable that the current game's high score belongs to, chosen by StartMode and
// the checked difficulty; nullptr for stage-select games.
int32_t* HiScoreField(PlayState& g, const DeviceState& devices);
// A designer's try-out (invincible, or started part-way into a stage): its score is not a player's
// and is never entered among the high scores.
bool TryOut(DeviceState& g);
// Names the player's files the game replaces (Scores.DAT, the saved tables, the settings file)
// to the file layer's register, which removes what a save killed half-way left beside them. The
// replays (last.qrp, a --record file) the replay session names itself, when it is made.
void RemoveStaleSaves(DeviceState& g);
