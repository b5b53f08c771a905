// How much of a core the paced wait takes on the real clock. The title screen waits 10 ms per pass;
// idling there must cost well under 5% of one core, where reading the clock in a loop would cost 100%.
#include <benchmark/benchmark.h>

#include <ctime>

#include "platform/Services.h"
#include "platform/SystemClock.h"
#include "support/Fakes.h"

namespace {
double ProcessCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void BM_WaitMsOnTheSystemClock(benchmark::State& state) {
    TestGame t;
    SystemClock clock;
    t->P.clock = &clock;
    const auto n = static_cast<int32_t>(state.range(0));
    double cpu = 0;
    uint64_t wall = 0;
    uint32_t overshoot = 0;
    for (auto _ : state) {
        const double c0 = ProcessCpuSeconds();
        const uint32_t t0 = clock.Now();
        WaitMs(t.g(), n);
        const uint32_t waited = clock.Now() - t0;
        cpu += ProcessCpuSeconds() - c0;
        wall += waited;
        if (waited > static_cast<uint32_t>(n) + 1) overshoot += waited - static_cast<uint32_t>(n) - 1;
    }
    // CPU share: process CPU time over wall time of the waits (target: under 0.05).
    state.counters["cpu_share"] = wall ? cpu * 1000.0 / static_cast<double>(wall) : 0.0;
    state.counters["late_ms_per_wait"] = benchmark::Counter(overshoot, benchmark::Counter::kAvgIterations);
}
}  // namespace

BENCHMARK(BM_WaitMsOnTheSystemClock)->Arg(10)->Arg(38)->UseRealTime()->Unit(benchmark::kMillisecond);
