// How long a standard MIDI file plays, read from its own events: the synthesiser only reports a
// piece finished after letting its last notes ring for a while, and the music watchdog needs to
// know sooner that the piece has reached its end. And which instruments it asks for, so that the
// synthesiser can have their samples in memory before the piece starts.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <vector>

// Seconds from the first event to the last end of track, following tempo changes; nothing if the
// file is not a well-formed standard MIDI file.
std::optional<double> MidiLengthSeconds(const std::vector<uint8_t>& smf);

// An instrument as a General MIDI synthesiser reads the channel messages: the program of a bank
// (the last bank select's coarse value), and on channel 10 a drum kit of bank 128.
struct MidiInstrument {
    int Bank = 0;
    int Program = 0;
    friend auto operator<=>(const MidiInstrument&, const MidiInstrument&) = default;
};
constexpr int kDrumBank = 128;

// Every instrument the file may select, each once and in order: on every channel that plays a note
// or changes its program, each bank it selects with each program it selects, and the channel's
// start (program 0 of bank 0, the standard kit on channel 10), so that no pairing of banks and
// programs across tracks is left out. Nothing if the file is not a well-formed standard MIDI file.
std::optional<std::vector<MidiInstrument>> MidiInstruments(const std::vector<uint8_t>& smf);
