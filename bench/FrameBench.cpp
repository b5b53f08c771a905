// Frames of play at their busiest, update and draw, from a state the game itself reached: stage 3
// played from its boss entrance with an invincible ship firing the fan shot, kept at the frame
// with the most enemies and bullets on the canvas. The frame budget is 38 ms; a frame of play
// makes no allocation (allocs_per_frame must be 0, and the benchmark fails when it is not).
#include <benchmark/benchmark.h>

#include "Allocations.h"
#include "core/Vocabulary.h"
#include "game/Game.h"
#include "platform/Services.h"
#include "render/Render.h"
#include "support/Fakes.h"

namespace {

int Busyness(const GameState& g) {
    int n = 0;
    for (int i = 0; i <= g.EnemyMax; ++i) n += g.Enemy[static_cast<std::size_t>(i)].Mode != EnemyMode::Free;
    for (int i = 0; i <= g.EneShotMax; ++i) n += g.EneShot[static_cast<std::size_t>(i)].Flag != 0;
    return n;
}

// One pass of the frame loop without its wait: the stage script, every per-frame routine and the
// servicing of events.
void Frame(GameState& g) {
    StageScript(g);
    UpdateAndDraw(g);
    DoEvents(g, g);
}

// A game of stage 3 on quiet devices, invincible, fire held.
struct FinalFight {
    TestGame T{QUILMARE_PROGRAM_DIR};
    std::unique_ptr<GameState> Busiest = std::make_unique<GameState>();
    int BusiestCount = -1;

    FinalFight() {
        GameState& g = T.g();
        g.P.music = &T.Headless.Music;
        g.P.effects = &T.Headless.Sound;
        T.Menu.SetChecked(MenuItem::Invincible, true);  // invincible: no hit pauses inside a frame
        T.Menu.SetChecked(MenuItem::DigestNone, false);
        T.Menu.SetChecked(MenuItem::DigestStage3, true);  // stage 3
        g.StartMode = StartKind::Stage3;
        g.Rng.seed(21);
        StageInit(g);
        int16_t boss = 0;
        while (boss + 1 < kStageRecords &&
               g.StageData[static_cast<std::size_t>(boss)].No != static_cast<int16_t>(StageCommand::BossEntrance))
            ++boss;
        StartAtRecord(g, boss);
        ScrollBackground(g, g);
        T.Keys.KeyDown(VK_X);
        for (int frame = 0; frame < 1500 && !g.ReturnToTitle && !g.EndingRequest; ++frame) {
            Frame(g);
            if (const int n = Busyness(g); n > BusiestCount) {
                BusiestCount = n;
                *Busiest = g;
            }
        }
        // The fight goes on with the pictures of the program's folder.
        Busiest->Resources = g.Resources;
        // The boss outlives the stretch, so it measures the fight and not the scene after it.
        for (EnemyInstance& e : Busiest->Enemy)
            if (e.Mode == EnemyMode::Alive && e.Kind >= kFirstBossKind && e.Kind <= kLastBossKind) e.Hp = 1e9f;
    }
};

// Each iteration plays `frames` frames from the busiest state, timed, and counts what they
// allocated; a frame that allocates fails the benchmark.
void FromTheBusiest(benchmark::State& state, int frames) {
    FinalFight fight;
    GameState& g = fight.T.g();
    uint64_t allocations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        g = *fight.Busiest;
        const uint64_t before = AllocationsSoFar();
        state.ResumeTiming();
        for (int i = 0; i < frames; ++i) Frame(g);
        allocations += AllocationsSoFar() - before;
        benchmark::DoNotOptimize(g.Crt.Row(0));
    }
    state.counters["on_canvas"] = fight.BusiestCount;
    state.counters["frames_per_s"] = benchmark::Counter(frames, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations) / frames, benchmark::Counter::kAvgIterations);
    if (allocations) state.SkipWithError("a frame of play allocated");
}

void BM_FinalFightFrame(benchmark::State& state) {
    FromTheBusiest(state, 1);
}
BENCHMARK(BM_FinalFightFrame)->Unit(benchmark::kMicrosecond);

// A stretch of 300 frames going on from the busiest one, the boss holding out: what the fight
// costs frame after frame, and that none of them allocates.
void BM_FinalFightStretch(benchmark::State& state) {
    FromTheBusiest(state, 300);
}
BENCHMARK(BM_FinalFightStretch)->Unit(benchmark::kMillisecond);

// Stage setup as a game start makes it, its pictures read from their files: stage 1 and stage 3.
void BM_StageLoad(benchmark::State& state) {
    TestGame t(QUILMARE_PROGRAM_DIR);
    GameState& g = t.g();
    g.P.music = &t.Headless.Music;
    g.P.effects = &t.Headless.Sound;
    g.StartMode = static_cast<StartKind>(state.range(0));
    StageInit(g);
    for (auto _ : state) {
        StageInit(g);
        benchmark::DoNotOptimize(g.StageData.data());
    }
}
BENCHMARK(BM_StageLoad)->Arg(0)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace
