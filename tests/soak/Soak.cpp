// Soak: a player plays game after game headless on the virtual clock (the real frame loop, every
// start mode and difficulty in turn) until FRAMES frames have gone by, each game recorded as the
// program records it (its replay kept in last.qrp, in a scratch folder), and the resident memory
// after the first game must stay within 1 MB of what it was then: nothing the game does per game
// or per frame may pile up. With `record`, every game also goes into a --record file, which keeps
// each game's few hundred bytes: then within 4 MB, what a thousand games may take.
//
//   quilmare_soak DATA_DIR FRAMES [record]
//
// Prints one line of figures; exits 1 when the memory grew. Under AddressSanitizer (whose own
// allocator keeps freed memory for a while) the figures are printed and not judged.
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/App.h"
#include "app/Replay.h"
#include "playbot/Headless.h"
#include "playbot/Pilots.h"

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kJudged = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kJudged = false;
#else
constexpr bool kJudged = true;
#endif
#else
constexpr bool kJudged = true;
#endif

namespace {
long ResidentKilobytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}
}  // namespace

int main(int argc, char** argv) {
    const bool record = argc == 4 && std::string(argv[3]) == "record";
    if (argc != 3 && !record) {
        std::fprintf(stderr, "usage: quilmare_soak DATA_DIR FRAMES [record]\n");
        return 2;
    }
    const long long frames = std::atoll(argv[2]);
    // The program's malloc, as its main sets it (src/app/qt/main.cpp): what is judged is what the
    // game keeps, under the allocator the player runs.
    mallopt(M_ARENA_MAX, 1);
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
    using namespace playbot;
    constexpr Start kStarts[] = {Start::Normal, Start::ScoreAttack, Start::Stage2, Start::Stage3};
    constexpr int16_t kDifficulties[] = {2, 1, 5};

    Headless game(GameSetup{argv[1], 2, Start::Normal, false, 1});
    GameState& g = game.g();
    char scratch[] = "/tmp/quilmare-soak-XXXXXX";
    if (!::mkdtemp(scratch)) return 2;
    const std::filesystem::path folder = scratch;
    ReplaySession replays(record ? folder / "run.qrp" : std::filesystem::path(), folder / "last.qrp",
                          OneFolder(argv[1]));
    replays.Attach(g, g);
    auto pilot = MakePilot(PilotKind::Sweeper);
    long long played = 0;
    int games = 0;
    long afterFirst = 0, highest = 0;
    while (played < frames) {
        MenuClick(g, DifficultyItem(kDifficulties[games % 3]));
        MenuClick(g, StartItem(kStarts[games % 4]));
        g.P.Seed = static_cast<uint32_t>(games + 1);
        int32_t lastFrame = g.FrameStartTime - 1;
        long long thisGame = 0;
        game.Play(
            [&] {
                KeyStateTable& keys = game.Keys();
                if (g.Where == Scene::Ending) {  // leave the staff roll as soon as it lets us
                    keys.KeyDown(VK_SPACE);
                    return;
                }
                const bool newFrame = g.FrameStartTime != lastFrame;
                lastFrame = g.FrameStartTime;
                if (newFrame) ++played, ++thisGame;
                // A game that outlasts the soak, or an hour of play, is ended like a player would.
                if (played >= frames || thisGame > 90000)
                    keys.KeyDown(VK_ESCAPE);
                else
                    pilot->Steer(g, keys, newFrame);
            },
            &replays);
        game.Keys().ReleaseAll();
        ++games;
        const long now = ResidentKilobytes();
        if (games == 1) afterFirst = now;
        if (now > highest) highest = now;
    }
    const long grown = highest - afterFirst;
    std::error_code ec;
    const auto recorded = record ? std::filesystem::file_size(folder / "run.qrp", ec) : 0;
    std::filesystem::remove_all(folder, ec);
    std::printf(
        "soak: %lld frames, %d games%s, resident %ld kB after the first game, at most %ld kB after it (%+ld "
        "kB)%s\n",
        played, games, record ? (", recorded (" + std::to_string(recorded / 1024) + " kB)").c_str() : "", afterFirst,
        highest, grown, kJudged ? "" : "; not judged under AddressSanitizer");
    const long budget = record ? 4096 : 1024;
    return kJudged && games > 1 && grown > budget ? 1 : 0;
}
