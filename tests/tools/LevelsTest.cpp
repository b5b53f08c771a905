// The music's levels as the game plays them, measured by the levels tool through the game's own
// synthesiser settings: no piece clips, not even under the sound effects, and the pieces of play
// (stages, score attack, bosses) sit within 3 dB of each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

namespace {
struct Figures {
    double Seconds = 0, Peak = 0, Rms = 0;
    unsigned long long Clipped = 0;
};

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
        if (std::sscanf(line, "%63s %lf s peak %lf dBFS clipped %llu rms %lf dBFS", name, &f.Seconds, &f.Peak,
                        &f.Clipped, &f.Rms) == 5)
            levels[name] = f;
    }
    EXPECT_EQ(pclose(out), 0) << command;
    return levels;
}
}  // namespace

TEST(LevelsTest, NoPieceClipsAloneOrUnderTheEffectsAndThePiecesOfPlaySitTogether) {
    const std::map<std::string, Figures> alone = Levels("");
    const std::map<std::string, Figures> underEffects = Levels("--effects");
    ASSERT_EQ(alone.size(), 9u);
    ASSERT_EQ(underEffects.size(), 9u);
    for (const auto& [name, f] : alone) {
        EXPECT_GT(f.Seconds, 5.0) << name;
        EXPECT_GT(f.Rms, -40.0) << name << " is all but silent";
        EXPECT_LE(f.Peak, -1.0) << name;
        EXPECT_EQ(f.Clipped, 0u) << name;
        const Figures& e = underEffects.at(name);
        EXPECT_LE(e.Peak, -1.0) << name << " under the effects";
        EXPECT_EQ(e.Clipped, 0u) << name << " under the effects";
    }
    double quietest = 0, loudest = -999;
    for (const char* name : {"Stage1.mid", "Stage2.Mid", "Stage3.Mid", "Atacck.Mid", "boss.mid", "boss02.mid"}) {
        quietest = std::min(quietest, alone.at(name).Rms);
        loudest = std::max(loudest, alone.at(name).Rms);
    }
    EXPECT_LE(loudest - quietest, 3.0) << "the pieces of play are " << loudest - quietest << " dB apart";
}
