// A whole game played headless on the virtual clock, as --replay FILE --verify plays it: every kept
// replay of tests/replays against the built tables. frames_per_s is the headless frame rate the
// replays and the content tools run at (target: 25,000).
#include <benchmark/benchmark.h>

#include <sstream>

#include "app/GamePaths.h"
#include "app/Replay.h"

namespace {
const char* const kReplays[] = {"stage1.qrp", "stage2.qrp", "stage3.qrp", "attack.qrp", "gameover.qrp"};

void BM_VerifyReplay(benchmark::State& state) {
    const std::filesystem::path file =
        std::filesystem::path(QUILMARE_SOURCE_DIR) / "tests/replays" / kReplays[state.range(0)];
    std::string why;
    const std::optional<Replay> replay = ReadReplay(file, why);
    if (!replay) {
        state.SkipWithError(why.c_str());
        return;
    }
    uint64_t frames = 0;
    for (const ReplayGame& game : replay->Games) frames += game.Frames();
    for (auto _ : state) {
        std::ostringstream out, err;
        if (VerifyReplay(file, OneFolder(QUILMARE_PROGRAM_DIR), out, err) != 0) {
            state.SkipWithError((out.str() + err.str()).c_str());
            return;
        }
    }
    state.SetLabel(kReplays[state.range(0)]);
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_VerifyReplay)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
}  // namespace
