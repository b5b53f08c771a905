// The music and the sound effects as the build leaves them in the program's directory: read back by
// a reader of our own and by FluidSynth, rendered offline, measured.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/Fakes.h"

namespace fs = std::filesystem;

namespace {

// The QUILMARE_ macros must be defined when this is compiled, and the pieces must already be in
// the program's directory when the tests run, since these tests read that directory and do not
// fill it.
const fs::path kProgramDir = QUILMARE_PROGRAM_DIR;
const fs::path kMidic = fs::path(QUILMARE_TOOLS_DIR) / "midic";
const char* kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

std::vector<uint8_t> ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads n bytes, at most four, with the most significant first, as MIDI files store numbers: 01 E0
// gives 0x01E0, 480. The checked at() throws past the end, so a truncated file fails the test
// instead of being read out of bounds.
uint32_t Be(const std::vector<uint8_t>& b, std::size_t at, int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = v << 8 | b.at(at + i);
    return v;
}
// The same for the little-endian numbers of WAVE files: starting from the last byte, 44 AC 00 00
// gives 0x0000AC44, 44100.
uint32_t Le(const std::vector<uint8_t>& b, std::size_t at, int n) {
    uint32_t v = 0;
    for (int i = n - 1; i >= 0; --i) v = v << 8 | b.at(at + i);
    return v;
}

// Reads a MIDI variable-length number and leaves i on the byte after it. Each byte gives seven
// bits and a set high bit means another follows: 81 48 gives 1 * 128 + 72 = 200.
uint32_t VarLen(const std::vector<uint8_t>& b, std::size_t& i) {
    uint32_t v = 0;
    uint8_t byte = 0;
    do {
        byte = b.at(i++);
        v = v << 7 | (byte & 0x7F);
    } while (byte & 0x80);
    return v;
}

// Length in seconds of a format-1 Standard MIDI File with a single tempo, read from its chunks:
// the longest track's end-of-track tick.
double MidiSeconds(const std::vector<uint8_t>& b, int* tracks) {
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "MThd");
    // Ticks per quarter note, the unit in which the tracks' delta times are counted.
    const uint32_t division = Be(b, 12, 2);
    *tracks = static_cast<int>(Be(b, 10, 2));
    // The first track follows the header chunk: eight bytes of tag and length, then six of format,
    // track count and division.
    std::size_t at = 14;
    uint64_t longest = 0;
    // The MIDI default of 120 beats a minute, which holds unless a tempo event replaces it.
    uint32_t usPerQuarter = 500000;
    for (int t = 0; t < *tracks; ++t) {
        EXPECT_EQ(std::string(b.begin() + at, b.begin() + at + 4), "MTrk");
        std::size_t end = at + 8 + Be(b, at + 4, 4);
        std::size_t i = at + 8;
        uint64_t tick = 0;
        uint8_t status = 0;
        while (i < end) {
            tick += VarLen(b, i);
            // Running status: a byte with its high bit clear is already data for the previous
            // status, so i must stay on it.
            if (b.at(i) & 0x80) status = b.at(i++);
            if (status == 0xFF) {
                uint8_t type = b.at(i++);
                uint32_t len = VarLen(b, i);
                // A tempo event holds the microseconds per quarter note in three bytes. The length
                // is added after this either way, so meta events of other types are stepped over
                // unread.
                if (type == 0x51) usPerQuarter = Be(b, i, 3);
                i += len;
            } else {
                int kind = status & 0xF0;
                // Program change and channel pressure carry one data byte, the other channel
                // messages two. Any status but FF is taken for a channel message.
                i += (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
            }
        }
        // Stopping exactly at the end shows that the events fill the chunk's stated length; a
        // miscounted event would overshoot it.
        EXPECT_EQ(i, end);
        longest = std::max(longest, tick);
        at = end;
    }
    // Ticks to quarter notes to seconds: 96000 ticks at 480 a quarter are 200 quarters, and at
    // 500000 microseconds each that is 100 seconds. One tempo is applied to the whole piece, so a
    // later tempo event would override an earlier one for all of it.
    return static_cast<double>(longest) / division * usPerQuarter / 1e6;
}

struct Piece {
    const char* File;
    double MinSeconds, MaxSeconds;
};
// The names are opened just as spelled here, so on a case-sensitive file system .mid and .Mid are
// not interchangeable. The number of entries is also the number of pieces the chord listing must
// give.
const Piece kPieces[] = {
    {"Stage1.mid", 60, 120}, {"Stage2.Mid", 60, 120}, {"Stage3.Mid", 60, 120},
    {"Atacck.Mid", 60, 120}, {"boss.mid", 40, 90},    {"boss02.mid", 40, 90},
    {"Cleared.Mid", 5, 10},  {"gameover.mid", 5, 10}, {"End.mid", 54, 66},
};

// Gives the raw result of std::system, not a decoded exit code, so callers should only compare it
// with zero.
int RunCommand(const std::string& command) {
    return std::system(command.c_str());
}

}  // namespace

TEST(MusicTest, EveryPieceIsAValidMidiFileOfItsLength) {
    for (const auto& p : kPieces) {
        SCOPED_TRACE(p.File);
        auto bytes = ReadAll(kProgramDir / p.File);
        // A file that cannot be opened reads as empty, and this stops the test before MidiSeconds
        // forms iterators into the header.
        ASSERT_GT(bytes.size(), 100u);
        int tracks = 0;
        double seconds = MidiSeconds(bytes, &tracks);
        EXPECT_GE(tracks, 5);  // tempo track, melody, harmony, bass, drums
        EXPECT_GE(seconds, p.MinSeconds);
        EXPECT_LE(seconds, p.MaxSeconds);
    }
}

// The piece rendered offline by FluidSynth at the given gain: interleaved 16-bit stereo samples.
std::vector<int16_t> Render(const fs::path& dir, const char* file, int rate, const char* gain = nullptr) {
    // Gives an empty vector when the synthesiser fails or the output holds no data chunk, so
    // callers must check for samples before measuring. Without a gain, FluidSynth uses its own
    // default.
    fs::path wav = dir / (std::string(file) + ".wav");
    std::string cmd = "fluidsynth -ni -q -F '" + wav.string() + "' -r " + std::to_string(rate) +
                      (gain ? std::string(" -g ") + gain : std::string()) + " " + kSoundFont + " '" +
                      (kProgramDir / file).string() + "' >/dev/null 2>&1";
    if (RunCommand(cmd) != 0) return {};
    auto b = ReadAll(wav);
    // Chunks start after the 12 bytes of RIFF, size and WAVE. Each step passes one chunk's
    // eight-byte head and its body, so chunks ahead of the data do no harm.
    std::size_t at = 12;  // find the data chunk
    while (at + 8 < b.size() && std::string(b.begin() + at, b.begin() + at + 4) != "data") at += 8 + Le(b, at + 4, 4);
    std::vector<int16_t> samples;
    for (std::size_t i = at + 8; i + 1 < b.size(); i += 2) samples.push_back(static_cast<int16_t>(Le(b, i, 2)));
    return samples;
}

// RMS level in dB below full scale of samples [from, to).
double RmsDb(const std::vector<int16_t>& s, std::size_t from, std::size_t to) {
    // The end is clamped to the samples there are, but from must not lie beyond them, or the
    // unsigned difference wraps. Dividing by at least one keeps an empty range from dividing by
    // zero. A steady 16384 is half of full scale, about -6 dB; pure silence gives minus infinity.
    double sumSquares = 0;
    to = std::min(to, s.size());
    for (std::size_t i = from; i < to; ++i) sumSquares += static_cast<double>(s[i]) * s[i];
    return 20 * std::log10(std::sqrt(sumSquares / static_cast<double>(std::max<std::size_t>(1, to - from))) / 32768.0);
}

TEST(MusicTest, FluidSynthRendersEveryPieceAudibleAndUnclipped) {
    if (RunCommand("command -v fluidsynth >/dev/null 2>&1") != 0) GTEST_SKIP() << "fluidsynth is not installed";
    fs::path dir = MakeTempDir("music");
    for (const auto& p : kPieces) {
        SCOPED_TRACE(p.File);
        const std::vector<int16_t> samples = Render(dir, p.File, 22050);
        ASSERT_FALSE(samples.empty());
        double sumSquares = 0;
        int peak = 0;
        std::size_t n = 0, fullScale = 0;
        // Widening each sample to int lets std::abs take -32768, whose magnitude does not fit in
        // 16 bits.
        for (int s : samples) {
            ++n;
            peak = std::max(peak, std::abs(s));
            // The comparison adds one for each sample at either end of the 16-bit range, the mark
            // of clipping.
            fullScale += std::abs(s) >= 32767;
            sumSquares += static_cast<double>(s) * s;
        }
        double rms = std::sqrt(sumSquares / static_cast<double>(n)) / 32768.0;
        // 0.005 of full scale is about -46 dB.
        EXPECT_GT(rms, 0.005) << "silent";
        EXPECT_EQ(fullScale, 0u) << "clipped";
        EXPECT_LT(peak, 32000);
    }
    fs::remove_all(dir);
}

// Every melodic part has a channel of its own, so that it sounds with its own instrument: parts that
// shared one would all take the program and the levels of the last of them.
TEST(MusicTest, EveryPartOfAPieceSoundsOnAChannelOfItsOwn) {
    for (const auto& p : kPieces) {
        SCOPED_TRACE(p.File);
        auto b = ReadAll(kProgramDir / p.File);
        ASSERT_GT(b.size(), 14u);
        const uint32_t tracks = Be(b, 10, 2);
        std::vector<int> channels;
        std::size_t at = 14;
        for (uint32_t t = 0; t < tracks; ++t) {
            const std::size_t end = at + 8 + Be(b, at + 4, 4);
            std::size_t i = at + 8;
            uint8_t status = 0;
            // Stays -1 until the track's first note-on. A track without notes, such as one that
            // only sets the tempo, is therefore left out of the comparison.
            int channel = -1;
            while (i < end) {
                // Called only to move i past the delta time; the value is not needed here.
                VarLen(b, i);
                if (b.at(i) & 0x80) status = b.at(i++);
                if (status == 0xFF) {
                    ++i;
                    // C++17 evaluates the right side first, so the length is added to the position
                    // VarLen has already moved to, just past the length bytes.
                    i += VarLen(b, i);
                    continue;
                }
                const int kind = status & 0xF0;
                if (kind == 0x90 && channel < 0) channel = status & 0x0F;
                i += (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
            }
            if (channel >= 0) {
                // Channels are stored from 0 to 15 but reported from 1 to 16, as musicians count
                // them.
                EXPECT_EQ(std::count(channels.begin(), channels.end(), channel), 0) << "channel " << channel + 1;
                channels.push_back(channel);
            }
            at = end;
        }
        EXPECT_GE(channels.size(), 4u);
    }
}

struct Harmony {
    std::string File;
    double Tempo = 0;
    std::string Key;
    std::vector<std::string> Bars;  // each bar's chord, as steps above the key
};

// Has midic print one line per piece, the file, tempo and key followed by a chord for each bar,
// and splits it at white space. The sources' path is left unquoted so that the shell expands the
// asterisk.
std::vector<Harmony> ReadHarmonies() {
    fs::path dir = MakeTempDir("music-chords");
    const std::string sources = std::string(QUILMARE_SOURCE_DIR) + "/content/music/*.txt";
    EXPECT_EQ(RunCommand(kMidic.string() + " --chords " + sources + " >" + (dir / "chords.txt").string()), 0);
    std::vector<Harmony> pieces;
    std::ifstream in(dir / "chords.txt");
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        Harmony h;
        words >> h.File >> h.Tempo >> h.Key;
        for (std::string chord; words >> chord;) h.Bars.push_back(chord);
        pieces.push_back(h);
    }
    fs::remove_all(dir);
    return pieces;
}

// Each piece has a voice of its own: its own tempo, its own key, and no four-bar run of chords that
// another piece also plays (chords counted as steps above each piece's own key, so a progression
// moved to another key is still the same progression).
TEST(MusicTest, EveryPieceHasItsOwnTempoKeyAndProgression) {
    const std::vector<Harmony> pieces = ReadHarmonies();
    ASSERT_EQ(pieces.size(), std::size(kPieces));
    std::map<std::string, std::string> phraseOwner;
    for (std::size_t a = 0; a < pieces.size(); ++a) {
        const Harmony& p = pieces[a];
        ASSERT_FALSE(p.Bars.empty()) << p.File;
        // Comparing only with the pieces before it takes each pair once.
        for (std::size_t b = 0; b < a; ++b) {
            EXPECT_NE(p.Tempo, pieces[b].Tempo) << p.File << " and " << pieces[b].File;
            EXPECT_NE(p.Key, pieces[b].Key) << p.File << " and " << pieces[b].File;
        }
        // Phrases start at every fourth bar, so a run that straddles two of them is not compared.
        // Ten bars give phrases at 0 and 4 and leave the last two out; a piece of fewer than four
        // bars still gives one short phrase.
        for (std::size_t bar = 0; bar + 4 <= std::max<std::size_t>(p.Bars.size(), 4); bar += 4) {
            std::string phrase;
            for (std::size_t k = bar; k < bar + 4 && k < p.Bars.size(); ++k) phrase += p.Bars[k] + " ";
            // emplace keeps the first owner when the phrase is already known, so a piece may
            // repeat its own phrases but not take another's.
            auto [owner, fresh] = phraseOwner.emplace(phrase, p.File);
            EXPECT_TRUE(fresh || owner->second == p.File)
                << p.File << " plays " << owner->second << "'s chords " << phrase;
        }
    }
}

// A repeating piece starts again the moment it ends: its last bars sound as full as its first ones,
// so the seam is neither a gap nor a jump in level. Rendered at the gain the level checks use, where
// nothing may come within 1 dB of full scale.
TEST(MusicTest, RepeatingPiecesLoopWithoutAGapOrAJumpInLevel) {
    if (RunCommand("command -v fluidsynth >/dev/null 2>&1") != 0) GTEST_SKIP() << "fluidsynth is not installed";
    const int rate = 22050;
    const std::size_t window = 3 * rate * 2;  // three seconds of stereo samples
    fs::path dir = MakeTempDir("music-seams");
    for (const char* file :
         {"Stage1.mid", "Stage2.Mid", "Stage3.Mid", "Atacck.Mid", "boss.mid", "boss02.mid", "Cleared.Mid"}) {
        SCOPED_TRACE(file);
        int tracks = 0;
        const double seconds = MidiSeconds(ReadAll(kProgramDir / file), &tracks);
        const std::vector<int16_t> s = Render(dir, file, rate, "0.5");
        // The end comes from the notated length, because the rendering may run on while the last
        // notes die away. Cutting to whole frames before doubling keeps the index even, on a left
        // sample.
        const auto end = static_cast<std::size_t>(seconds * rate) * 2;
        ASSERT_GE(s.size(), end);
        // A piece shorter than six seconds is split into halves instead, so that the two windows
        // never overlap.
        const std::size_t span = std::min(window, end / 2);
        const double first = RmsDb(s, 0, span);
        const double last = RmsDb(s, end - span, end);
        // The last half second: 11025 frames, 22050 samples. The three-second window alone could
        // hide a short silence right at the seam.
        const double lastBeat = RmsDb(s, end - static_cast<std::size_t>(rate / 2) * 2, end);
        EXPECT_NEAR(first, last, 2.0) << "first " << first << " dB, last " << last << " dB";
        EXPECT_GT(lastBeat, first - 6) << "the piece falls silent before its end";
        int peak = 0;
        for (int v : s) peak = std::max(peak, std::abs(v));
        EXPECT_LT(20 * std::log10(peak / 32768.0), -1.0);
    }
    fs::remove_all(dir);
}

TEST(MusicTest, SoundEffectsAreMonoSixteenBitWaveImagesOfTheirLength) {
    struct Effect {
        const char* File;
        double Seconds;
    } effects[] = {{"Wave1.wav", 0.6}, {"Wave2.wav", 0.1}};
    for (const auto& e : effects) {
        SCOPED_TRACE(e.File);
        auto b = ReadAll(kProgramDir / e.File);
        ASSERT_GE(b.size(), 44u);
        EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
        // The RIFF size counts everything after its own eight bytes; the data size, checked below,
        // everything after the 44-byte header.
        EXPECT_EQ(Le(b, 4, 4), b.size() - 8);
        EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
        EXPECT_EQ(Le(b, 20, 2), 1u);      // PCM
        EXPECT_EQ(Le(b, 22, 2), 1u);      // mono
        EXPECT_EQ(Le(b, 24, 4), 44100u);  // rate
        EXPECT_EQ(Le(b, 34, 2), 16u);     // bits
        EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
        EXPECT_EQ(Le(b, 40, 4), b.size() - 44);
        // Two bytes a sample: 0.6 seconds are 26460 samples, 52920 bytes. The tolerance is 441
        // samples.
        EXPECT_NEAR(static_cast<double>(b.size() - 44) / 2 / 44100.0, e.Seconds, 0.01);
        int peak = 0;
        for (std::size_t i = 44; i + 1 < b.size(); i += 2)
            peak = std::max(peak, std::abs(static_cast<int16_t>(Le(b, i, 2))));
        EXPECT_GT(peak, 16000);
        EXPECT_LT(peak, 32767);
        // A second opinion from soxi where it is installed; without it the checks above stand
        // alone.
        if (RunCommand("command -v soxi >/dev/null 2>&1") == 0) {
            EXPECT_EQ(RunCommand("soxi '" + (kProgramDir / e.File).string() + "' >/dev/null 2>&1"), 0);
        }
    }
}

TEST(MusicTest, TheSameSourcesGiveTheSameBytes) {
    fs::path a = MakeTempDir("music-a"), b = MakeTempDir("music-b");
    std::string sources = std::string(QUILMARE_SOURCE_DIR) + "/content/music/*.txt";
    for (const auto& dir : {a, b}) {
        ASSERT_EQ(RunCommand(kMidic.string() + " --out " + dir.string() + " " + sources), 0);
        ASSERT_EQ(RunCommand(kMidic.string() + " --sfx " + dir.string()), 0);
    }
    int files = 0;
    for (const auto& entry : fs::directory_iterator(a)) {
        ++files;
        EXPECT_EQ(ReadAll(entry.path()), ReadAll(b / entry.path().filename())) << entry.path();
        // Also compares with the built copy, so a program directory left stale after a source or
        // midic changed fails here.
        EXPECT_EQ(ReadAll(entry.path()), ReadAll(kProgramDir / entry.path().filename())) << entry.path();
    }
    // Nine pieces and two sound effects. Without the count, a run that wrote nothing would pass
    // the loop.
    EXPECT_EQ(files, 11);
    fs::remove_all(a);
    fs::remove_all(b);
}

TEST(MusicTest, ANotationMistakeIsRefusedWithItsLine) {
    // The third source defines a name as itself, which would expand for ever if midic set no limit
    // to the depth.
    struct Case {
        const char* Source;
        const char* Message;
    } cases[] = {
        {"file x.mid\ntempo 120\npart a: c4 d4\npart b: c4\n", "must end together"},
        {"file x.mid\ntempo 120\npart a: c4 z4\n", "line 3: unexpected 'z'"},
        {"file x.mid\ntempo 120\ndefine L L\npart a: L\n", "nest too deep"},
        {"file x.mid\ntempo 120\npart a: NOPE\n", "unknown define NOPE"},
        {"tempo 120\npart a: c4\n", "names no file"},
    };
    fs::path dir = MakeTempDir("music-bad");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Source);
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // midic reads it.
        std::ofstream(dir / "bad.txt") << c.Source;
        std::string cmd = kMidic.string() + " --out " + dir.string() + " " + (dir / "bad.txt").string() + " 2>" +
                          (dir / "err.txt").string();
        EXPECT_NE(RunCommand(cmd), 0);
        auto err = ReadAll(dir / "err.txt");
        std::string text(err.begin(), err.end());
        EXPECT_NE(text.find(c.Message), std::string::npos) << text;
        // A refused source must leave no piece behind, not even the parts that were read
        // correctly.
        EXPECT_FALSE(fs::exists(dir / "x.mid"));
    }
    fs::remove_all(dir);
}
