// How long a standard MIDI file plays, read from its own events: the synthesiser only reports a
// piece finished after letting its last notes ring for a while, and the music watchdog needs to
// know sooner that the piece has reached its end.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

// Seconds from the first event to the last end of track, following tempo changes; nothing if the
// file is not a well-formed standard MIDI file.
std::optional<double> MidiLengthSeconds(const std::vector<uint8_t>& smf);
