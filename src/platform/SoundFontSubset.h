// A SoundFont 2 file cut down to the presets the music asks for. The synthesiser keeps every zone
// of every preset it loads, a couple of kilobytes each, whether the zone ever sounds or not: for
// the General MIDI font the game plays, 5 MB for its 2,000 zones, where the nine pieces play fewer
// than 400 of them. A subset is the font's preset data rebuilt with only the chosen presets and
// their instruments; the sample data stays where it is in the file, and every sample header is kept,
// so the subset's samples are read from the original file at their own offsets.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/MidiLength.h"

struct SoundFontLayout {
    uint32_t PresetDataAt = 0;            // where the 'pdta' list chunk starts; the sample data lies before it
    std::vector<uint8_t> Head;            // the file's first 12 bytes (RIFF, its size, sfbk)
    std::vector<uint8_t> PresetData;      // the body of the 'pdta' list after its type, sub-chunk by sub-chunk
    std::vector<MidiInstrument> Presets;  // the presets the file has, as banks and programs
};

// The layout of a SoundFont 2 file; nothing (with the reason in `why`) if it is missing, short, or
// not a SoundFont whose preset data is well formed and comes last.
std::optional<SoundFontLayout> ReadSoundFontLayout(const std::filesystem::path& file, std::string& why);

// What the synthesiser plays for an instrument a piece asks for: the preset itself when the font
// has it, else the same program of bank 0, else the piano (on the drum bank: the standard kit).
// Nothing if the font has none of them.
std::optional<MidiInstrument> PresetPlayedFor(const SoundFontLayout& font, MidiInstrument asked);

// A whole 'pdta' list chunk holding only the given presets of the font (those it has), with the
// instruments they use; every sample header is kept as it was. Nothing if none of them is there.
std::optional<std::vector<uint8_t>> SubsetPresetData(const SoundFontLayout& font,
                                                     const std::vector<MidiInstrument>& keep);
