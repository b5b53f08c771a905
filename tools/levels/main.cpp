// How loud the game's music is: each piece rendered offline by the game's own sound engine (the
// synthesiser, its settings and gain, the effect mixed into the same stream), measured before the
// output saturates. With --effects the two sound effects play over the piece one after the other
// without a break, as often as they fit, so every moment of the piece is measured under an effect.
//
//   levels [--dir DIR] [--effects] [PIECE...]      (default: the nine pieces in DIR)
//
// One line a piece: name, seconds, peak in dBFS, samples that would clip, RMS in dBFS.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "core/Files.h"
#include "platform/sdl/SdlAudio.h"

namespace {
constexpr int kBlock = 1024;
constexpr double kRingOut = 2.0;  // seconds after the last event: the notes' release

struct Level {
    double Seconds = 0;
    double Peak = 0;  // largest magnitude, 1.0 = full scale
    uint64_t Clipped = 0;
    double Rms = 0;
};

double Db(double v) {
    return v > 0 ? 20.0 * std::log10(v) : -999.0;
}

std::optional<std::vector<float>> Effect(const std::filesystem::path& file) {
    std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(file, 16u << 20);
    if (!bytes) return std::nullopt;
    return DecodeWave(*bytes);
}

std::optional<Level> Measure(const std::filesystem::path& piece, const std::vector<SoundEngine::Frames>& effects) {
    std::string why;
    std::optional<std::vector<uint8_t>> smf = ReadWholeFile(piece, 1u << 20, &why);
    if (!smf) {
        std::cerr << "levels: cannot read " << piece.string() << ": " << why << "\n";
        return std::nullopt;
    }
    SoundEngine engine;
    if (!engine.WaitReady()) return std::nullopt;
    engine.Load(std::move(*smf));
    const uint64_t length = engine.LengthFrames();
    if (length == 0) {
        std::cerr << "levels: " << piece.string() << " is not a MIDI file it can measure\n";
        return std::nullopt;
    }
    engine.Start();
    const uint64_t total = length + static_cast<uint64_t>(kRingOut * SoundEngine::kRate);
    std::vector<float> block(2 * kBlock);
    Level level;
    double sum = 0;
    uint64_t effectEnds = 0, done = 0;
    std::size_t next = 0;
    while (done < total) {
        if (!effects.empty() && done >= effectEnds) {
            const SoundEngine::Frames& e = effects[next++ % effects.size()];
            engine.PlayEffect(e);
            effectEnds = done + e->size() / 2;
        }
        const int frames = static_cast<int>(std::min<uint64_t>(kBlock, total - done));
        engine.Mix(block.data(), frames);
        for (int i = 0; i < 2 * frames; ++i) {
            const double v = std::fabs(block[static_cast<std::size_t>(i)]);
            level.Peak = std::max(level.Peak, v);
            if (v >= 1.0) ++level.Clipped;
            if (done + static_cast<uint64_t>(i / 2) < length) sum += v * v;  // the piece itself, not its ring-out
        }
        done += static_cast<uint64_t>(frames);
    }
    level.Seconds = static_cast<double>(length) / SoundEngine::kRate;
    level.Rms = std::sqrt(sum / (2.0 * static_cast<double>(length)));
    return level;
}
}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Measures the game's music through the game's own synthesiser", "levels"};
    std::string dir = ".";
    bool withEffects = false;
    std::vector<std::string> pieces;
    cli.add_option("--dir", dir, "Folder of the pieces and the effects")->check(CLI::ExistingDirectory);
    cli.add_flag("--effects", withEffects, "Play Wave1.wav and Wave2.wav over each piece without a break");
    cli.add_option("pieces", pieces, "Pieces to measure (default: the nine of the game)");
    CLI11_PARSE(cli, argc, argv);
    if (pieces.empty())
        pieces = {"Stage1.mid", "Stage2.Mid",  "Stage3.Mid",   "Atacck.Mid", "boss.mid",
                  "boss02.mid", "Cleared.Mid", "gameover.mid", "End.mid"};

    std::vector<SoundEngine::Frames> effects;
    if (withEffects) {
        for (const char* name : {"Wave1.wav", "Wave2.wav"}) {
            std::optional<std::vector<float>> e = Effect(std::filesystem::path(dir) / name);
            if (!e || e->empty()) {
                std::cerr << "levels: cannot read the effect " << name << " in " << dir << "\n";
                return 1;
            }
            effects.push_back(std::make_shared<const std::vector<float>>(std::move(*e)));
        }
    }
    int status = 0;
    for (const std::string& name : pieces) {
        const std::optional<Level> l = Measure(std::filesystem::path(dir) / name, effects);
        if (!l) {
            status = 1;
            continue;
        }
        std::printf("%-13s %7.1f s  peak %6.2f dBFS  clipped %llu  rms %6.2f dBFS\n", name.c_str(), l->Seconds,
                    Db(l->Peak), static_cast<unsigned long long>(l->Clipped), Db(l->Rms));
    }
    return status;
}
