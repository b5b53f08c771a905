// Scores.DAT in the player's folder: four little-endian 32-bit high scores, Easy, Normal, Hard and
// score attack, in the file's first 16 bytes. Anything after them is not ours and is kept.
#include <algorithm>
#include <array>
#include <iostream>

#include "app/App.h"
#include "app/GamePaths.h"
#include "core/Files.h"

namespace {
constexpr std::size_t kScoresSize = 16;
constexpr const char* kScoresNotSaved = "ハイスコアを保存出来ませんでした";

// Empty when the player has no folder: the table then stays in memory for the run.
std::filesystem::path ScoresPath(const DeviceState& g) {
    return g.P.UserDir.empty() ? std::filesystem::path() : g.P.UserDir / "Scores.DAT";
}

int32_t GetLe32(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

void PutLe32(uint8_t* p, int32_t v) {
    auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(u >> (8 * i));
}
}  // namespace

int32_t* HiScoreField(PlayState& g, const DeviceState& devices) {
    int32_t* field = nullptr;
    if (g.StartMode == StartKind::Normal) {
        // Tested in the order Easy, Nomal, Hard; a later match overrides.
        Settings& settings = *devices.P.settings;
        if (settings.Easy()) field = &g.HiScoreTable.EasyHi;
        if (settings.Normal()) field = &g.HiScoreTable.NormalHi;
        if (settings.Hard()) field = &g.HiScoreTable.HardHi;
    } else if (g.StartMode == StartKind::ScoreAttack) {
        field = &g.HiScoreTable.AttackHi;
    }
    return field;
}

bool TryOut(DeviceState& g) {
    return g.P.settings->Invincible() || g.P.FromRecord.has_value();
}

void RemoveStaleSaves(DeviceState& g) {
    // Saves go only to the player's folders, so that is the only place they can have left anything.
    if (!g.P.UserDir.empty()) {
        for (const char* table : {kStage1File, kStage2File, kStage3File, kAttackFile, kEnemyDataFile, kEneMoveFile})
            RegisterReplacedFile(g.P.UserDir / table);
        RegisterReplacedFile(ScoresPath(g));
    }
    if (!g.P.ConfigDir.empty()) RegisterReplacedFile(g.P.ConfigDir / kSettingsFile);
}

HiScoreRec DecodeHiScores(std::span<const uint8_t> head) {
    std::array<uint8_t, kScoresSize> bytes{};
    std::copy_n(head.begin(), std::min(head.size(), kScoresSize), bytes.begin());
    return {GetLe32(&bytes[0]), GetLe32(&bytes[4]), GetLe32(&bytes[8]), GetLe32(&bytes[12])};
}

void ReadHiScores(PlayState& g, const DeviceState& devices) {
    // A score that could not be saved is not forgotten by reading the older file over it.
    if (g.HiScoresUnsaved) return;
    auto path = ScoresPath(devices);
    if (path.empty()) return;
    std::string why;
    std::optional<std::vector<uint8_t>> head = ReadFileHead(path, kScoresSize, &why);
    if (!head) {
        // Every folder starts without one: that is a first game, not a fault. One that is there and
        // cannot be read is.
        std::error_code ec;
        if (std::filesystem::exists(std::filesystem::symlink_status(path, ec)))
            std::cerr << "quilmare: " << path.string() << " cannot be read (" << why << "); high scores start at 0\n";
    } else if (head->size() < kScoresSize) {
        std::cerr << "quilmare: " << path.string() << " is shorter than 16 bytes; the missing scores read as 0\n";
    }
    g.HiScoreTable = DecodeHiScores(head ? std::span<const uint8_t>(*head) : std::span<const uint8_t>());
}

bool WriteHiScores(PlayState& g, const DeviceState& devices) {
    auto path = ScoresPath(devices);
    if (path.empty()) return true;  // said once at start-up
    std::array<uint8_t, kScoresSize> bytes{};
    PutLe32(&bytes[0], g.HiScoreTable.EasyHi);
    PutLe32(&bytes[4], g.HiScoreTable.NormalHi);
    PutLe32(&bytes[8], g.HiScoreTable.HardHi);
    PutLe32(&bytes[12], g.HiScoreTable.AttackHi);

    // Replaced at once, so a failure half-way never leaves a damaged score file; bytes past the
    // scores are kept, and something that is not a file (a folder of that name) is left alone.
    std::string why;
    if (!WriteFileHeadAtomic(path, bytes, &why)) {
        std::cerr << "quilmare: could not save the high scores (" << why << "); they are kept until the program ends\n";
        g.HiScoresUnsaved = true;
        if (!g.HiScoresUnsavedShown) {
            g.HiScoresUnsavedShown = true;
            devices.P.shell->ShowMessage(kScoresNotSaved);
        }
        return false;
    }
    g.HiScoresUnsaved = false;
    return true;
}
