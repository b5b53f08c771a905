// The soundfont cut down to the presets the music plays, on the General MIDI font the game is played
// with (a dependency of the game, so it is there wherever the tests run).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <random>

#include "platform/SoundFontSubset.h"
#include "support/Fakes.h"

namespace {
const std::filesystem::path kFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

std::vector<uint8_t> ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The file the synthesiser reads for a subset: the font up to its preset data, then the subset.
std::vector<uint8_t> FileWith(const SoundFontLayout& font, const std::vector<uint8_t>& presetData) {
    std::vector<uint8_t> file = ReadAll(kFont);
    file.resize(font.PresetDataAt);
    file.insert(file.end(), presetData.begin(), presetData.end());
    const auto riff = static_cast<uint32_t>(file.size() - 8);
    for (int s = 0; s < 4; ++s) file[4 + static_cast<std::size_t>(s)] = static_cast<uint8_t>(riff >> (8 * s));
    return file;
}
}  // namespace

TEST(SoundFontSubsetTest, TheFontsPresetsAndWhatPlaysForThoseItLacks) {
    std::string why;
    const std::optional<SoundFontLayout> font = ReadSoundFontLayout(kFont, why);
    ASSERT_TRUE(font) << why;
    const auto has = [&](MidiInstrument i) {
        return std::find(font->Presets.begin(), font->Presets.end(), i) != font->Presets.end();
    };
    ASSERT_TRUE(has({0, 0}) && has({0, 50}) && has({kDrumBank, 0}));
    ASSERT_FALSE(has({99, 50}) || has({kDrumBank, 120}));
    using I = MidiInstrument;
    struct Case {
        MidiInstrument asked, played;
    } cases[] = {{I{0, 50}, I{0, 50}}, {I{99, 50}, I{0, 50}}, {I{kDrumBank, 120}, I{kDrumBank, 0}}};
    for (const auto& c : cases) EXPECT_EQ(PresetPlayedFor(*font, c.asked), c.played);
}

// Every preset kept gives back the font's own preset data, byte for byte but for the instruments
// no preset uses; a few kept give a font of those presets alone, read back whole.
TEST(SoundFontSubsetTest, ASubsetHoldsTheChosenPresetsWithTheirInstrumentsAndEverySample) {
    std::string why;
    const std::optional<SoundFontLayout> font = ReadSoundFontLayout(kFont, why);
    ASSERT_TRUE(font) << why;
    const std::optional<std::vector<uint8_t>> all = SubsetPresetData(*font, font->Presets);
    ASSERT_TRUE(all);
    ASSERT_GE(all->size(), 12u);
    EXPECT_EQ(std::vector<uint8_t>(all->begin() + 12, all->end()), font->PresetData);

    const std::vector<MidiInstrument> few = {{0, 50}, {kDrumBank, 0}, {0, 0}, {7, 7}};
    const std::optional<std::vector<uint8_t>> subset = SubsetPresetData(*font, few);
    ASSERT_TRUE(subset);
    EXPECT_LT(subset->size(), font->PresetData.size() / 3);
    const std::filesystem::path dir = MakeTempDir("soundfont-subset");
    WriteBytes(dir / "subset.sf2", FileWith(*font, *subset));
    const std::optional<SoundFontLayout> back = ReadSoundFontLayout(dir / "subset.sf2", why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->PresetDataAt, font->PresetDataAt);
    std::vector<MidiInstrument> presets = back->Presets;
    std::sort(presets.begin(), presets.end());
    EXPECT_EQ(presets, (std::vector<MidiInstrument>{{0, 0}, {0, 50}, {kDrumBank, 0}}));
    EXPECT_FALSE(SubsetPresetData(*font, {{7, 7}}));
    std::filesystem::remove_all(dir);
}

TEST(SoundFontSubsetTest, MissingShortOrDamagedFontsAreRefusedAndNeverReadPastTheirBytes) {
    const std::filesystem::path dir = MakeTempDir("soundfont-bad");
    const std::vector<uint8_t> good = ReadAll(kFont);
    std::string why;
    EXPECT_FALSE(ReadSoundFontLayout(dir / "none.sf2", why));
    EXPECT_FALSE(why.empty());
    const std::vector<uint8_t> cuts[] = {{},
                                         std::vector<uint8_t>(good.begin(), good.begin() + 11),
                                         std::vector<uint8_t>(good.begin(), good.end() - 100),
                                         std::vector<uint8_t>(good.begin(), good.begin() + 5000)};
    for (const auto& cut : cuts) {
        WriteBytes(dir / "cut.sf2", cut);
        EXPECT_FALSE(ReadSoundFontLayout(dir / "cut.sf2", why)) << cut.size();
    }
    // Damaged preset data: refused, or a subset made within its bytes (the sanitizers watch).
    const std::optional<SoundFontLayout> font = ReadSoundFontLayout(kFont, why);
    ASSERT_TRUE(font) << why;
    std::mt19937 rng(11);
    for (int i = 0; i < 300; ++i) {
        SoundFontLayout damaged = *font;
        for (int d = 0; d < 8; ++d) damaged.PresetData[rng() % damaged.PresetData.size()] = static_cast<uint8_t>(rng());
        if (rng() % 4 == 0) damaged.PresetData.resize(rng() % damaged.PresetData.size());
        SubsetPresetData(damaged, {{0, 0}, {0, 50}, {kDrumBank, 0}});
    }
    std::filesystem::remove_all(dir);
}
