// node quilmare-soundfont.js FONT OUT PIECE...: the soundfont the page downloads, FONT cut down to the
// presets the pieces play (as the desktop's synthesiser loads them, see platform/SoundFontSubset.h):
// the file up to its preset data, its size told anew, then the subset's preset data.
#include <algorithm>
#include <fstream>
#include <iostream>
#include <set>

#include "core/Files.h"
#include "platform/SoundFontSubset.h"

// Returns 2 for a wrong call and 1 for a failure. OUT is opened only once the whole result is in
// memory, so bad input leaves an existing OUT as it was.
int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "quilmare-soundfont: usage: node quilmare-soundfont.js FONT OUT PIECE...\n";
        return 2;
    }
    std::string why;
    const std::optional<SoundFontLayout> font = ReadSoundFontLayout(argv[1], why);
    if (!font) {
        std::cerr << "quilmare-soundfont: " << argv[1] << ": " << why << "\n";
        return 1;
    }
    // A set, so a preset that several pieces share is passed on once.
    std::set<MidiInstrument> played;
    for (int i = 3; i < argc; ++i) {
        const std::optional<std::vector<uint8_t>> smf = ReadWholeFile(argv[i], FileLimit::Midi, &why);
        const std::optional<std::vector<MidiInstrument>> asked = smf ? MidiInstruments(*smf) : std::nullopt;
        if (!asked) {
            std::cerr << "quilmare-soundfont: " << argv[i] << ": " << (smf ? "not a standard MIDI file" : why) << "\n";
            return 1;
        }
        // What is kept is the preset the font answers with, not the one asked for; a request it
        // has no answer to is skipped.
        for (const MidiInstrument& a : *asked)
            if (const std::optional<MidiInstrument> p = PresetPlayedFor(*font, a)) played.insert(*p);
    }
    const std::optional<std::vector<uint8_t>> presets =
        SubsetPresetData(*font, std::vector<MidiInstrument>(played.begin(), played.end()));
    // Everything before the preset data is copied byte for byte; a font that ends early fails the
    // read below.
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<uint8_t> out(font->PresetDataAt);
    if (!presets || !in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(out.size()))) {
        std::cerr << "quilmare-soundfont: " << argv[1] << ": its presets cannot be cut down\n";
        return 1;
    }
    out.insert(out.end(), presets->begin(), presets->end());
    // The RIFF size leaves out the first 8 bytes and is stored low byte first at offset 4: 1000
    // bytes in all give 992, written E0 03 00 00.
    const uint32_t riff = static_cast<uint32_t>(out.size() - 8);
    for (int b = 0; b < 4; ++b) out[4 + b] = static_cast<uint8_t>(riff >> (8 * b));
    std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // The flush forces buffered bytes out, so a failed open or write shows here.
    if (!file.flush()) {
        std::cerr << "quilmare-soundfont: cannot write " << argv[2] << "\n";
        return 1;
    }
    std::cout << played.size() << " presets of " << font->Presets.size() << "\n";
    return 0;
}
