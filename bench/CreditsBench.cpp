// The drawing of one pass of the credits screen, a hundred passes a second while the title is left
// alone: the background scrolled under the credits picture, with the game's own pictures. Arg 0 is
// the scroll and then an ORed transfer of the whole picture; arg 1 what the screen does, the scroll
// and then only the picture's ink.
#include <benchmark/benchmark.h>

#include "render/Render.h"
#include "support/Fakes.h"

namespace {

void BM_CreditsPass(benchmark::State& state) {
    TestGame t(QUILMARE_PROGRAM_DIR);
    GameState& g = t.g();
    g.Backdrop.SetPicture(g.Resources.Load(101));
    g.MessagePic.SetPicture(g.Resources.Load(103));
    const std::vector<InkRun> ink = FindInk(g.MessagePic);
    g.BgScrollSpeed = 1;
    const bool onePass = state.range(0) == 1;
    for (auto _ : state) {
        if (onePass) {
            ScrollBackgroundUnder(g, g, g.MessagePic, ink);
        } else {
            ScrollBackground(g, g);
            BitBlt(g.Crt, 0, 0, g.MessagePic.Width(), g.MessagePic.Height(), g.MessagePic, 0, 0, Rop::Or);
        }
        benchmark::DoNotOptimize(g.Crt.Row(0));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CreditsPass)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
