// midic: compiles the music sources into Standard MIDI Files and synthesises the sound effects.
//   midic --out DIR piece.txt...   writes each piece under the file name it names
//   midic --sfx DIR                writes Wave1.wav (explosion) and Wave2.wav (damage)
//   midic --info piece.txt...      prints each piece's file name and length in seconds
//   midic --chords piece.txt...    prints each piece's file name, tempo, key and the chord of every
//                                  bar as steps above the key (see Harmony.h)
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "Effects.h"
#include "Harmony.h"
#include "Score.h"
#include "core/Files.h"

namespace {
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    return WriteFileAtomic(path, bytes);
}

bool ReadText(const std::string& path, std::string& text) {
    std::string why;
    auto bytes = ReadWholeFile(path, FileLimit::TextSource, &why);
    if (!bytes) {
        std::cerr << "midic: cannot read " << path << ": " << why << "\n";
        return false;
    }
    text.assign(bytes->begin(), bytes->end());
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() < 2 || (args[0] != "--out" && args[0] != "--sfx" && args[0] != "--info" && args[0] != "--chords")) {
        std::cerr << "usage: midic --out DIR piece.txt... | --sfx DIR | --info piece.txt... | --chords piece.txt...\n";
        return 2;
    }
    if (args[0] == "--sfx") {
        bool ok = WriteFile(args[1] + "/Wave1.wav", midic::WaveImage(midic::SynthExplosion())) &&
                  WriteFile(args[1] + "/Wave2.wav", midic::WaveImage(midic::SynthHit()));
        if (!ok) std::cerr << "midic: cannot write the sound effects into " << args[1] << "\n";
        return ok ? 0 : 1;
    }
    const bool info = args[0] == "--info";
    const bool chords = args[0] == "--chords";
    std::size_t first = info || chords ? 1 : 2;
    for (std::size_t i = first; i < args.size(); ++i) {
        std::string text;
        if (!ReadText(args[i], text)) {
            std::cerr << "midic: cannot read " << args[i] << "\n";
            return 1;
        }
        try {
            midic::Piece piece = midic::ParsePiece(text);
            if (info) {
                std::printf("%s %.1f\n", piece.FileName.c_str(), piece.Seconds());
                continue;
            }
            if (chords) {
                const auto bars = midic::BarChords(piece);
                const auto key = std::find_if(bars.begin(), bars.end(), [](auto& c) { return c.Root >= 0; });
                std::printf("%s %g %s %s\n", piece.FileName.c_str(), piece.Tempo,
                            key == bars.end() ? "-" : midic::ChordName(*key).c_str(),
                            midic::Progression(piece).c_str());
                continue;
            }
            if (!WriteFile(args[1] + "/" + piece.FileName, midic::WriteMidi(piece))) {
                std::cerr << "midic: cannot write " << args[1] << "/" << piece.FileName << "\n";
                return 1;
            }
        } catch (const midic::ScoreError& e) {
            std::cerr << args[i] << ": " << e.what() << "\n";
            return 1;
        }
    }
    return 0;
}
