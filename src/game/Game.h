// Game flow: the frame loop, stage setup and the stage script.
#pragma once

#include "core/StagePlan.h"
#include "core/State.h"

void GameMain(GameState& g);
void StageInit(GameState& g);
void StageScript(GameState& g);
// A try-out that begins at appearance record `record` of the stage just set up: the records before
// it are walked once in order, spawning nothing, their waits passing as frames of scroll, stars and
// the stage title's clock, and the commands that leave something lasting (the clear banner, the boss
// sheet, the last battle's bare scene) leaving it. Jumps and restarts are not followed.
void StartAtRecord(GameState& g, int16_t record);
// What a stage brings when it begins: its background, its appearance table and its music.
void LoadStagePlan(GameState& g, const StagePlan& plan);
// Whether the player chose the stage pictures: each stage's own background and boss sheet.
bool StagePicturesChosen(const DeviceState& devices);
// One frame's play after the stage script: ship, shots, background, enemies, bullets, explosions,
// gauge, banners, stars and score line, each updating its own state and drawing over the ones before.
void UpdateAndDraw(GameState& g);
