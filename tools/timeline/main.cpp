// timeline: how a stage runs, second by second, from the game's files alone. The real game is played
// headless on the virtual clock by a fixed player; what appears, what it fires and how full the
// bullet table gets is printed per second, with each stage's figures, and drawn as a PNG plot.
//
//   timeline [--data-dir DIR] [--stage all|1|2|3|attack] [--pilot sweeper|careful|reader|sitter|
//            sitter-twin] [--difficulty easy|normal|hard] [--mortal] [--seed N] [--png FILE]
//            [--summary] [--content DIR]
//
// "all" is a normal game from stage 1 to the ending; a single stage starts there as the stage-select
// menu does. The ship is invincible unless --mortal, so the whole stage is seen. Enemies are named as
// content/tables/enemies.txt names them when the sources are at hand (--content), else numbered.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "Plot.h"
#include "core/Files.h"
#include "data/TableText.h"
#include "data/Tables.h"
#include "playbot/Record.h"

namespace fs = std::filesystem;
using namespace playbot;

namespace {

constexpr int kBadInput = 2;

// Every table the game reads must be there and be a whole table; a file of another size is not one.
bool CheckTables(const fs::path& dir) {
    const std::pair<const char*, tabletext::TableKind> files[] = {
        {kStage1File, tabletext::TableKind::Stage},         {kStage2File, tabletext::TableKind::Stage},
        {kStage3File, tabletext::TableKind::Stage},         {kAttackFile, tabletext::TableKind::Stage},
        {kEnemyDataFile, tabletext::TableKind::EnemyTypes}, {kEneMoveFile, tabletext::TableKind::Moves},
    };
    for (const auto& [name, kind] : files) {
        const fs::path file = dir / name;
        std::error_code ec;
        if (!fs::is_regular_file(file, ec)) {
            std::cerr << "timeline: cannot read " << file.string() << "\n";
            return false;
        }
        const auto size = fs::file_size(file, ec);
        if (ec || size != tabletext::FileSize(kind)) {
            std::cerr << "timeline: " << file.string() << " is not a " << tabletext::KindWord(kind) << " table ("
                      << (ec ? 0 : size) << " bytes, " << tabletext::FileSize(kind) << " expected)\n";
            return false;
        }
    }
    return true;
}

std::optional<std::string> ReadText(const fs::path& file) {
    const auto bytes = ReadWholeFile(file, 1 << 20);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

// The type names of the content sources (the sprites and patterns first, which the types name);
// nothing when they cannot be read or do not compile.
std::optional<std::map<int, std::string>> TypeNames(const fs::path& content) {
    const auto sprites = ReadText(content / "art" / "sprites.txt");
    const auto moves = ReadText(content / "tables" / "moves.txt");
    const auto types = ReadText(content / "tables" / "enemies.txt");
    if (!sprites || !moves || !types) return std::nullopt;
    tabletext::Report report;
    const auto spriteMap = tabletext::ParseSprites(*sprites, "sprites.txt", report);
    if (!spriteMap) return std::nullopt;
    tabletext::Names names;
    names.Sprites = &*spriteMap;
    const auto patterns = tabletext::Compile(*moves, "moves.txt", names, report);
    if (!patterns) return std::nullopt;
    names.Patterns = patterns->Declared;
    const auto declared = tabletext::Compile(*types, "enemies.txt", names, report);
    if (!declared || declared->Kind != tabletext::TableKind::EnemyTypes) return std::nullopt;
    std::map<int, std::string> byKind;
    for (const auto& [name, kind] : declared->Declared) byKind[kind] = name;
    return byKind;
}

std::string StageTitle(int16_t no) {
    return no == 0 ? "Score attack" : "Stage " + std::to_string(no);
}

std::string Seconds(int frames) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f s", frames * kFrameSeconds);
    return buf;
}

void PrintSummary(const StageRecord& st) {
    std::printf(
        "%s: %s; play from %s for %s: %.2f bullets a second, fewest in 10 s %d; first %.0f s: %.2f bullets a "
        "second; bullet table full at most %d frames in a row; hits %d; score %d\n",
        StageTitle(st.StageNo).c_str(), Seconds(st.Frames).c_str(), Seconds(st.PlayFirst - st.First).c_str(),
        Seconds(st.PlayFrames).c_str(), st.PlayBulletsPerSecond(), st.FewestInTenSeconds, kOpeningSeconds,
        st.OpeningBulletsPerSecond(), st.LongestFull, st.Hits, st.ScoreAtEnd);
    for (const BossRecord& b : st.Bosses)
        std::printf("  boss %d: %s, %.2f bullets a second, its body down to row %.0f\n", b.Kind,
                    Seconds(b.Frames).c_str(), b.BulletsPerSecond(), b.LowestRow);
}

void PrintSeconds(const GameRecord& game, const StageRecord& st, const std::map<int, std::string>& names) {
    std::printf("   s  fired  most  full  boss  enemies appearing\n");
    for (int s = 0; FramesIn(s) < st.Frames; ++s) {
        int fired = 0, most = 0, full = 0, boss = -1;
        std::map<int, int> kinds;
        for (int i = FramesIn(s); i < std::min(st.Frames, FramesIn(s + 1)); ++i) {
            const FrameRecord& f = game.Frames[static_cast<std::size_t>(st.First + i)];
            fired += f.Fired;
            most = std::max(most, f.Live);
            full += f.Full;
            if (f.BossKind >= 0) boss = f.BossKind;
            for (uint8_t k : f.Spawned) ++kinds[k];
        }
        std::ostringstream spawns;
        for (const auto& [k, n] : kinds) {
            const auto name = names.find(k);
            spawns << (spawns.tellp() > 0 ? ", " : " ") << n << " "
                   << (name == names.end() ? "type " + std::to_string(k) : name->second);
        }
        std::printf("%4d  %5d  %4d  %4d  %4s %s\n", s, fired, most, full, boss < 0 ? "" : std::to_string(boss).c_str(),
                    spawns.str().c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"timeline: a stage's course second by second, played headless by a fixed player"};
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) self = argv[0];
    fs::path dataDir = self.parent_path() / ".." / "bin";
    std::string stage = "all", pilotName = "sweeper", difficulty = "normal", png;
    bool mortal = false, summaryOnly = false;
    uint32_t seed = 1234;
    app.add_option("--data-dir", dataDir, "the program's directory (default: ../bin beside this tool)");
    app.add_option("--stage", stage, "all, 1, 2, 3 or attack")->check(CLI::IsMember({"all", "1", "2", "3", "attack"}));
    app.add_option("--pilot", pilotName, "sweeper, careful, reader, sitter or sitter-twin")
        ->check(CLI::IsMember({"sweeper", "careful", "reader", "sitter", "sitter-twin"}));
    app.add_option("--difficulty", difficulty, "easy, normal or hard")
        ->check(CLI::IsMember({"easy", "normal", "hard"}));
    app.add_flag("--mortal", mortal, "the ship can be hit and lost");
    app.add_option("--seed", seed, "the random seed of the game");
    app.add_option("--png", png, "also draw the timeline into this PNG file");
    app.add_flag("--summary", summaryOnly, "only each stage's figures, not every second");
    fs::path content = QUILMARE_CONTENT_DIR;
    auto* contentOption =
        app.add_option("--content", content, "the content sources the enemy names come from (default: the tree's)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::string what = e.what();
        std::replace(what.begin(), what.end(), '\n', ' ');
        std::cerr << "timeline: " << what << "\n";
        return kBadInput;
    }
    if (!CheckTables(dataDir)) return kBadInput;
    std::map<int, std::string> names;
    if (auto found = TypeNames(content)) {
        names = std::move(*found);
    } else if (contentOption->count() > 0) {
        std::cerr << "timeline: " << content.string() << " holds no enemy types that compile\n";
        return kBadInput;
    }

    GameSetup setup;
    setup.DataDir = dataDir;
    setup.Difficulty = difficulty == "easy" ? 1 : difficulty == "hard" ? 5 : 2;
    setup.From = stage == "2"        ? Start::Stage2
                 : stage == "3"      ? Start::Stage3
                 : stage == "attack" ? Start::ScoreAttack
                                     : Start::Normal;
    setup.Invincible = !mortal;
    setup.Seed = seed;
    const GameRecord game = PlayGame(setup, *PilotByName(pilotName));
    std::vector<StageRecord> stages = Stages(game);
    // A normal game started for stage 1 alone is cut at the stage change.
    if (stage == "1") std::erase_if(stages, [](const StageRecord& s) { return s.StageNo != 1; });

    std::printf("%s, %s, %s%s: %d frames, score %d%s%s%s\n", pilotName.c_str(), difficulty.c_str(),
                mortal ? "mortal" : "invincible", stage == "all" ? ", normal game" : "",
                static_cast<int>(game.Frames.size()), game.FinalScore, game.ShipLost ? ", the ship was lost" : "",
                game.GaveUp ? ", given up" : "", game.EndingReached ? ", the ending was reached" : "");
    for (const StageRecord& st : stages) {
        PrintSummary(st);
        if (!summaryOnly) PrintSeconds(game, st, names);
    }
    if (!png.empty() && !WriteTimelinePng(png, game, stages)) {
        std::cerr << "timeline: cannot write " << png << "\n";
        return 1;
    }
    return 0;
}
