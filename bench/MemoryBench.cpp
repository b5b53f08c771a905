// What the game itself holds in memory, free of whatever the libraries keep: every operator new as
// malloc gives it out, counted by the benchmark program's allocator. A fresh game state, then the
// stage setup of a game start (stage 1, stage 3), whose pictures are the bulk of it.
//   state_kB        the game state as the program makes it, before any stage
//   after_setup_kB  what the stage setup adds and keeps: its sheets, the background and its tables
//   setup_peak_kB   the most the setup held above the state at any moment (files being decoded)
// What a setup keeps has a budget of 1 MB: its sheets as their pictures' indices and its tables.
// A picture kept twice, or a sheet kept as pixels that need not be, fails the benchmark.
#include <benchmark/benchmark.h>

#include <memory>

#include "Allocations.h"
#include "game/Game.h"
#include "support/Fakes.h"

namespace {

constexpr int64_t kSetupBudget = 1 << 20;

void BM_StageMemory(benchmark::State& state) {
    int64_t ofState = 0, afterSetup = 0, setupPeak = 0;
    for (auto _ : state) {
        const int64_t start = BytesHeld();
        auto t = std::make_unique<TestGame>(QUILMARE_PROGRAM_DIR);
        GameState& g = t->g();
        g.P.music = &t->Headless.Music;
        g.P.effects = &t->Headless.Sound;
        g.StartMode = static_cast<StartKind>(state.range(0));
        const int64_t fresh = BytesHeld();
        MostBytesHeldSinceLastAsked();
        StageInit(g);
        setupPeak = MostBytesHeldSinceLastAsked() - fresh;
        afterSetup = BytesHeld() - fresh;
        ofState = fresh - start;
        benchmark::DoNotOptimize(g.StageData.data());
    }
    state.counters["state_kB"] = static_cast<double>(ofState) / 1024;
    state.counters["after_setup_kB"] = static_cast<double>(afterSetup) / 1024;
    state.counters["setup_peak_kB"] = static_cast<double>(setupPeak) / 1024;
    if (afterSetup > kSetupBudget) state.SkipWithError("the stage setup keeps more than 1 MB");
}
BENCHMARK(BM_StageMemory)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace
