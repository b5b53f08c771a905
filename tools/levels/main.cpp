// How loud the game's music is: each piece rendered offline by the game's own sound engine (the
// synthesiser, its settings and gain, the effect mixed into the same stream), measured before the
// output saturates. Each piece plays as the game plays it: the game-over and ending pieces once,
// the others twice through, repeating, so the seam where they come round is measured as the player
// hears it. With --effects the two sound effects
// play over the piece one after the other without a break, as often as they fit, so every moment
// of the piece is measured under an effect.
//
//   levels [--dir DIR] [--effects] [PIECE...]      (default: the nine pieces in DIR)
//
// One line a piece: name, seconds of one round, peak in dBFS, samples that would clip, RMS in dBFS
// over what it plays, the second its sound ends (its last 10 ms above -60 dBFS); then, for a
// repeating piece, the seam: how many milliseconds after the round's end the next one began, the
// longest run of 10 ms within a second either side of the seam that stayed below -40 dBFS, and the
// quietest 10 ms there ("once" for a piece played once). Then one line an effect: its peak and
// RMS as the mix adds it.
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

constexpr double kQuietDb = -40.0;
constexpr double kSeamSpan = 1.0;  // seconds either side of the seam that are looked at
constexpr int kSliceFrames = 320;  // 10 ms at the engine's rate
constexpr int kSeamBlock = 64;     // the mix's step near the seam, to find the restart's frame
constexpr double kSilentDb = -60.0;

// The pieces the game plays once (the game over and the ending); every other one repeats.
bool PlayedOnce(const std::filesystem::path& piece) {
    const std::string name = piece.filename().string();
    return name == "gameover.mid" || name == "End.mid";
}

struct Level {
    double Seconds = 0;
    double Peak = 0;  // largest magnitude, 1.0 = full scale
    uint64_t Clipped = 0;
    double Rms = 0;
    double SeamMs = 0;   // when the second round began, after the end of the first
    double QuietMs = 0;  // longest run near the seam below kQuietDb
    double LowDb = 0;    // quietest 10 ms near the seam
    double EndsAt = 0;   // seconds from the start to the end of its last audible 10 ms
    bool Once = false;
};

double Db(double v) {
    return v > 0 ? 20.0 * std::log10(v) : -999.0;
}

std::optional<std::vector<float>> Effect(const std::filesystem::path& file) {
    std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(file, 16u << 20);
    if (!bytes) return std::nullopt;
    return DecodeWave(*bytes);
}

// The seam's figures from the frames rendered round it: RMS of each 10 ms slice.
void MeasureSeam(const std::vector<float>& around, Level& level) {
    double run = 0, longest = 0, low = 0;
    bool first = true;
    for (std::size_t at = 0; at + 2 * kSliceFrames <= around.size(); at += 2 * kSliceFrames) {
        double sum = 0;
        for (std::size_t i = at; i < at + 2 * kSliceFrames; ++i) sum += around[i] * around[i];
        const double db = Db(std::sqrt(sum / (2.0 * kSliceFrames)));
        low = first ? db : std::min(low, db);
        first = false;
        run = db < kQuietDb ? run + 10.0 : 0.0;
        longest = std::max(longest, run);
    }
    level.QuietMs = longest;
    level.LowDb = low;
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
    Level level;
    level.Once = PlayedOnce(piece);
    engine.SetRepeat(!level.Once);
    engine.Start();
    const uint64_t played = (level.Once ? 1 : 2) * length;
    const uint64_t total = played + static_cast<uint64_t>(kRingOut * SoundEngine::kRate);
    const auto span = static_cast<uint64_t>(kSeamSpan * SoundEngine::kRate);
    std::vector<float> block(2 * kBlock), around;
    double sum = 0, slice = 0;
    uint64_t audibleUntil = 0;
    uint64_t effectEnds = 0, done = 0, restartAt = 0, lastPlayed = 0;
    std::size_t next = 0;
    while (done < total) {
        if (!effects.empty() && done >= effectEnds) {
            const SoundEngine::Frames& e = effects[next++ % effects.size()];
            engine.PlayEffect(e);
            effectEnds = done + e->size() / 2;
        }
        if (done >= played) engine.SetRepeat(false);  // the second round ends and rings out
        const bool nearSeam = done + kBlock + span >= length && done < length + span;
        const int step = nearSeam ? kSeamBlock : kBlock;
        const int frames = static_cast<int>(std::min<uint64_t>(step, total - done));
        engine.Mix(block.data(), frames);
        const uint64_t now = engine.PlayedFrames();
        if (restartAt == 0 && now < lastPlayed) restartAt = done + static_cast<uint64_t>(frames) - now;
        lastPlayed = now;
        for (int i = 0; i < 2 * frames; ++i) {
            const double v = std::fabs(block[static_cast<std::size_t>(i)]);
            level.Peak = std::max(level.Peak, v);
            if (v >= 1.0) ++level.Clipped;
            const uint64_t frame = done + static_cast<uint64_t>(i / 2);
            if (frame < played) sum += v * v;  // the piece itself, not its ring-out
            if (frame + span >= length && frame < length + span) around.push_back(block[static_cast<std::size_t>(i)]);
            slice += v * v;
            if (i % 2 == 1 && (frame + 1) % kSliceFrames == 0) {
                if (Db(std::sqrt(slice / (2.0 * kSliceFrames))) > kSilentDb) audibleUntil = frame + 1;
                slice = 0;
            }
        }
        done += static_cast<uint64_t>(frames);
    }
    level.Seconds = static_cast<double>(length) / SoundEngine::kRate;
    level.EndsAt = static_cast<double>(audibleUntil) / SoundEngine::kRate;
    level.Rms = std::sqrt(sum / (2.0 * static_cast<double>(played)));
    // A round that never came counts as the whole second round late.
    const uint64_t seam = restartAt ? restartAt : played;
    level.SeamMs = (static_cast<double>(seam) - static_cast<double>(length)) * 1000.0 / SoundEngine::kRate;
    MeasureSeam(around, level);
    return level;
}

// An effect's own level as the mix adds it over silence.
Level EffectLevel(const SoundEngine::Frames& e) {
    Level level;
    double sum = 0;
    for (float f : *e) {
        const double v = std::fabs(SoundEngine::kEffectGain * f);
        level.Peak = std::max(level.Peak, v);
        if (v >= 1.0) ++level.Clipped;
        sum += v * v;
    }
    level.Seconds = static_cast<double>(e->size() / 2) / SoundEngine::kRate;
    level.Rms = e->empty() ? 0 : std::sqrt(sum / static_cast<double>(e->size()));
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
    for (const char* name : {"Wave1.wav", "Wave2.wav"}) {
        std::optional<std::vector<float>> e = Effect(std::filesystem::path(dir) / name);
        if (!e || e->empty()) {
            std::cerr << "levels: cannot read the effect " << name << " in " << dir << "\n";
            return 1;
        }
        effects.push_back(std::make_shared<const std::vector<float>>(std::move(*e)));
    }
    int status = 0;
    for (const std::string& name : pieces) {
        const std::optional<Level> l =
            Measure(std::filesystem::path(dir) / name, withEffects ? effects : std::vector<SoundEngine::Frames>{});
        if (!l) {
            status = 1;
            continue;
        }
        std::printf("%-13s %7.1f s  peak %6.2f dBFS  clipped %llu  rms %6.2f dBFS  ends %6.1f s", name.c_str(),
                    l->Seconds, Db(l->Peak), static_cast<unsigned long long>(l->Clipped), Db(l->Rms), l->EndsAt);
        if (l->Once)
            std::printf("  once\n");
        else
            std::printf("  seam %+5.0f ms  quiet %4.0f ms  low %6.1f dBFS\n", l->SeamMs, l->QuietMs, l->LowDb);
    }
    const char* effectNames[] = {"Wave1.wav", "Wave2.wav"};
    for (std::size_t i = 0; i < effects.size(); ++i) {
        const Level l = EffectLevel(effects[i]);
        std::printf("effect %-9s %5.2f s  peak %6.2f dBFS  rms %6.2f dBFS\n", effectNames[i], l.Seconds, Db(l.Peak),
                    Db(l.Rms));
    }
    return status;
}
