// Placeholder until this routine is built.
#include "platform/Services.h"

void MidiOpen(GameState&, const std::string&) {}
void MidiPlay(GameState&, bool) {}
void MidiStop(GameState&) {}
void MidiClose(GameState&) {}
void Bgm_Check(GameState&) {}
void PlayWave(GameState&, const std::vector<uint8_t>&) {}
