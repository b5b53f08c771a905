// Scores.DAT beside the program: four little-endian 32-bit high scores, Easy, Normal, Hard and
// score attack, in the file's first 16 bytes. Anything after them is not ours and is kept.
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <system_error>

#include "app/App.h"
#include "platform/Menu.h"

namespace {
constexpr std::size_t kScoresSize = 16;

std::filesystem::path ScoresPath(const GameState& g) {
    return g.P.ProgramDir / "Scores.DAT";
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

int32_t* HiScoreField(GameState& g) {
    int32_t* field = nullptr;
    if (g.StartMode == 0) {
        // Tested in the order Easy, Nomal, Hard; a later match overrides.
        if (g.P.menu->Checked(MenuItem::MENU101)) field = &g.HiScoreTable.EasyHi;
        if (g.P.menu->Checked(MenuItem::MENU102)) field = &g.HiScoreTable.NormalHi;
        if (g.P.menu->Checked(MenuItem::MENU103)) field = &g.HiScoreTable.HardHi;
    } else if (g.StartMode == 4) {
        field = &g.HiScoreTable.AttackHi;
    }
    return field;
}

void ReadHiScores(GameState& g) {
    std::array<uint8_t, kScoresSize> bytes{};
    auto path = ScoresPath(g);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "quilmare: " << path.string() << " not found; high scores start at 0\n";
    } else {
        in.read(reinterpret_cast<char*>(bytes.data()), kScoresSize);
        if (static_cast<std::size_t>(in.gcount()) < kScoresSize)
            std::cerr << "quilmare: " << path.string() << " is shorter than 16 bytes; the missing scores read as 0\n";
    }
    g.HiScoreTable.EasyHi = GetLe32(&bytes[0]);
    g.HiScoreTable.NormalHi = GetLe32(&bytes[4]);
    g.HiScoreTable.HardHi = GetLe32(&bytes[8]);
    g.HiScoreTable.AttackHi = GetLe32(&bytes[12]);
}

bool WriteHiScores(GameState& g) {
    auto path = ScoresPath(g);
    std::array<uint8_t, kScoresSize> bytes{};
    PutLe32(&bytes[0], g.HiScoreTable.EasyHi);
    PutLe32(&bytes[4], g.HiScoreTable.NormalHi);
    PutLe32(&bytes[8], g.HiScoreTable.HardHi);
    PutLe32(&bytes[12], g.HiScoreTable.AttackHi);

    // The new file is written beside the old one and renamed over it, so a failure half-way never
    // leaves a damaged score file.
    auto temp = path;
    temp += ".tmp" + std::to_string(::getpid());
    auto fail = [&](const std::string& why) {
        std::error_code ec;
        std::filesystem::remove(temp, ec);
        std::cerr << "quilmare: could not save the high scores to " << path.string() << ": " << why << "\n";
        return false;
    };
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return fail(std::strerror(errno));
        out.write(reinterpret_cast<const char*>(bytes.data()), kScoresSize);
        // Bytes past the scores are kept; something that is not a file (a folder of that name) is not
        // read, and the rename below then says why the save failed.
        std::error_code kind;
        std::ifstream old;
        if (std::filesystem::is_regular_file(path, kind)) old.open(path, std::ios::binary);
        if (old.is_open() && old.seekg(static_cast<std::streamoff>(kScoresSize)) && old.peek() != EOF) {
            std::array<char, 65536> chunk;
            while (old.read(chunk.data(), chunk.size()) || old.gcount() > 0) out.write(chunk.data(), old.gcount());
            if (old.bad()) return fail("the old file could not be read");
        }
        out.flush();
        if (!out) return fail(std::strerror(errno));
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    if (ec) return fail(ec.message());
    return true;
}
