// Game flow: the frame loop, stage setup and the stage script.
#pragma once

#include "core/StagePlan.h"
#include "core/State.h"

void GameMain(GameState& g);
void StageInit(GameState& g);
void StageScript(GameState& g);
// What a stage brings when it begins: its background, its appearance table and its music.
void LoadStagePlan(GameState& g, const StagePlan& plan);
// One frame's play after the stage script: ship, shots, background, enemies, bullets, explosions,
// gauge, banners, stars and score line, each updating its own state and drawing over the ones before.
void UpdateAndDraw(GameState& g);
