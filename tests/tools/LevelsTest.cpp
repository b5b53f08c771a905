// The music's levels as the game plays them, measured by the levels tool through the game's own
// synthesiser settings: no piece clips, not even under the sound effects; the pieces of play
// (stages, score attack, bosses) sit within 3 dB of each other and about 6 dB over the effects;
// every repeating piece comes round at its end without a gap; a piece played once has died away
// within the length it was given.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

namespace {
struct Figures {
    double Seconds = 0, Peak = 0, Rms = 0, EndsAt = 0;
    unsigned long long Clipped = 0;
    bool Repeats = false;
    double SeamMs = 0, QuietMs = 0, LowDb = 0;
};

// Pieces, and the effects under the name "effect NAME".
std::map<std::string, Figures> Levels(const std::string& options) {
    const std::string command =
        std::string(QUILMARE_TOOLS_DIR) + "/levels --dir " + QUILMARE_PROGRAM_DIR + " " + options;
    std::map<std::string, Figures> levels;
    FILE* out = popen(command.c_str(), "r");
    if (!out) return levels;
    char line[256];
    while (std::fgets(line, sizeof line, out)) {
        char name[64];
        Figures f;
        int seam = 0;
        if (std::sscanf(line, "effect %63s %lf s peak %lf dBFS rms %lf dBFS", name, &f.Seconds, &f.Peak, &f.Rms) == 4) {
            levels[std::string("effect ") + name] = f;
        } else if (std::sscanf(line, "%63s %lf s peak %lf dBFS clipped %llu rms %lf dBFS ends %lf s %n", name,
                               &f.Seconds, &f.Peak, &f.Clipped, &f.Rms, &f.EndsAt, &seam) == 6 &&
                   seam > 0) {
            f.Repeats =
                std::sscanf(line + seam, "seam %lf ms quiet %lf ms low %lf dBFS", &f.SeamMs, &f.QuietMs, &f.LowDb) == 3;
            EXPECT_TRUE(f.Repeats || std::string(line + seam).rfind("once", 0) == 0) << line;
            levels[name] = f;
        }
    }
    EXPECT_EQ(pclose(out), 0) << command;
    return levels;
}
}  // namespace

const char* const kPiecesOfPlay[] = {"Stage1.mid", "Stage2.Mid", "Stage3.Mid", "Atacck.Mid", "boss.mid", "boss02.mid"};

TEST(LevelsTest, NoPieceClipsAloneOrUnderTheEffectsAndThePiecesOfPlaySitTogether) {
    const std::map<std::string, Figures> alone = Levels("");
    const std::map<std::string, Figures> underEffects = Levels("--effects");
    ASSERT_EQ(alone.size(), 11u);
    ASSERT_EQ(underEffects.size(), 11u);
    for (const auto& [name, f] : alone) {
        if (name.rfind("effect ", 0) == 0) continue;
        EXPECT_GT(f.Seconds, 5.0) << name;
        EXPECT_GT(f.Rms, -40.0) << name << " is all but silent";
        EXPECT_LE(f.Peak, -1.0) << name;
        EXPECT_EQ(f.Clipped, 0u) << name;
        const Figures& e = underEffects.at(name);
        EXPECT_LE(e.Peak, -1.0) << name << " under the effects";
        EXPECT_EQ(e.Clipped, 0u) << name << " under the effects";
    }
    double quietest = 0, loudest = -999;
    for (const char* name : kPiecesOfPlay) {
        quietest = std::min(quietest, alone.at(name).Rms);
        loudest = std::max(loudest, alone.at(name).Rms);
    }
    EXPECT_LE(loudest - quietest, 3.0) << "the pieces of play are " << loudest - quietest << " dB apart";
}

// The music carries the game: the quietest piece of play sits some 6 dB above the louder effect.
TEST(LevelsTest, TheMusicSitsAboutSixDecibelsOverTheEffects) {
    const std::map<std::string, Figures> levels = Levels("");
    ASSERT_TRUE(levels.count("effect Wave1.wav") && levels.count("effect Wave2.wav"));
    const double effect = std::max(levels.at("effect Wave1.wav").Rms, levels.at("effect Wave2.wav").Rms);
    for (const char* name : kPiecesOfPlay) {
        ASSERT_TRUE(levels.count(name)) << name;
        const double over = levels.at(name).Rms - effect;
        EXPECT_GE(over, 5.0) << name << " is only " << over << " dB over the effects";
        EXPECT_LE(over, 10.0) << name << " drowns the effects by " << over << " dB";
    }
}

// Played twice through as the game repeats it, each repeating piece begins its second round within
// 50 ms of the end of its first, and the seam never falls below -40 dBFS for more than 50 ms. The
// pieces played once have died away by the end of the length they were given.
TEST(LevelsTest, RepeatingPiecesComeRoundWithoutAGapAndThePiecesPlayedOnceEndInTime) {
    const std::map<std::string, Figures> levels = Levels("");
    struct Piece {
        const char* Name;
        bool Repeats;
        double EndsBy;  // seconds; 0: not asked
    } pieces[] = {
        {"Stage1.mid", true, 0},  {"Stage2.Mid", true, 0},       {"Stage3.Mid", true, 0},
        {"Atacck.Mid", true, 0},  {"boss.mid", true, 0},         {"boss02.mid", true, 0},
        {"Cleared.Mid", true, 0}, {"gameover.mid", false, 10.0}, {"End.mid", false, 66.0},
    };
    for (const Piece& p : pieces) {
        SCOPED_TRACE(p.Name);
        ASSERT_TRUE(levels.count(p.Name));
        const Figures& f = levels.at(p.Name);
        EXPECT_EQ(f.Repeats, p.Repeats);
        if (p.Repeats) {
            EXPECT_LE(std::abs(f.SeamMs), 50.0) << "the second round began " << f.SeamMs << " ms after the end";
            EXPECT_LE(f.QuietMs, 50.0) << "the seam is below -40 dBFS for " << f.QuietMs << " ms";
        }
        if (p.EndsBy > 0) {
            EXPECT_LE(f.EndsAt, p.EndsBy) << "it sounds until " << f.EndsAt << " s";
        }
    }
}
