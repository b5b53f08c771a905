// One frame of play at its busiest: every enemy slot alive, every bullet slot flying, every shot
// slot rising, over the scrolling background. The frame budget is 38 ms.
#include <benchmark/benchmark.h>

#include "game/Game.h"
#include "support/Fakes.h"

namespace {

void FillTheCanvas(GameState& g) {
    for (int i = 0; i <= g.EnemyMax; ++i) {
        auto& e = g.Enemy[static_cast<std::size_t>(i)];
        e = {};
        e.Mode = 1;
        e.Kind = static_cast<uint8_t>(i % 37);
        e.X = static_cast<float>((i * 37) % 288);
        e.Y = static_cast<float>((i * 53) % 400);
        e.Hp = 1e9f;  // nothing dies, so the frame stays this busy
    }
    for (int i = 0; i <= g.EneShotMax; ++i) {
        auto& s = g.EneShot[static_cast<std::size_t>(i)];
        s = {};
        s.Flag = 1;
        s.Kind = static_cast<uint8_t>(1 + i % 11);
        s.X = static_cast<float>((i * 29) % 300);
        s.Y = static_cast<float>((i * 31) % 460);
        s.DX = 0;
        s.DY = 0;
    }
    for (int i = 0; i < 36; ++i) {
        auto& s = g.MyShot[static_cast<std::size_t>(i)];
        s = {static_cast<float>(i * 8), 300.0f, 0.0f, 0.0f, 1};
    }
}

void BM_BusiestFrame(benchmark::State& state) {
    TestGame t(QUILMARE_PROGRAM_DIR);
    GameState& g = t.g();
    t.Menu.SetChecked(MenuItem::Menu003, true);  // invincible: no hit pauses inside the frame
    StageInit(g);
    for (auto _ : state) {
        state.PauseTiming();
        FillTheCanvas(g);
        state.ResumeTiming();
        UpdateAndDraw(g);
        benchmark::DoNotOptimize(g.Crt.Pixels().data());
    }
}
BENCHMARK(BM_BusiestFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
