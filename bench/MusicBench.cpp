// The music on the real synthesiser: what a change of piece costs the game's thread, what the
// synthesiser costs a core while it plays (targets: 2 ms a change; under 1% of a core), and the
// memory it holds.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <ctime>
#include <fstream>
#include <iterator>

#include "platform/Services.h"
#include "platform/sdl/SdlPlatform.h"
#include "support/Fakes.h"

namespace {
double ThreadCpuSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

const char* const kPieces[] = {"Stage1.mid", "Stage2.Mid",  "Stage3.Mid",   "Atacck.Mid", "boss.mid",
                               "boss02.mid", "Cleared.Mid", "gameover.mid", "End.mid"};

// A change of piece as the game makes it (close, open, play with repeat), alternating between the
// stage and the boss piece, on the audio device SDL opens (set SDL_AUDIODRIVER to choose it).
void BM_PieceChange(benchmark::State& state) {
    SdlServices sdl = CreateSdlServices();
    sdl.Sound->Opened().Engine->WaitReady();  // the soundfont is loaded at start-up, long before a game begins
    TestGame t(QUILMARE_PROGRAM_DIR);
    t->P.music = sdl.Sound->Opened().Music.get();
    const char* pieces[] = {"Stage1.mid", "boss.mid"};
    int next = 0;
    for (auto _ : state) {
        MidiOpen(t.g(), pieces[next]);
        MidiPlay(t.g(), true);
        next ^= 1;
    }
    MidiClose(t.g());
}
BENCHMARK(BM_PieceChange)->Unit(benchmark::kMillisecond)->UseRealTime();

std::vector<uint8_t> ReadPiece(const char* name) {
    std::ifstream in(std::filesystem::path(QUILMARE_PROGRAM_DIR) / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The synthesiser renders one second of sound each second of play: the CPU time it takes to render
// a stretch, over the length of that stretch, is its share of a core in paced play.
void BM_SynthCpuShare(benchmark::State& state) {
    const char* piece = kPieces[state.range(0)];
    SoundEngine engine;
    engine.WaitReady();
    constexpr int kBlock = 1024;
    std::vector<float> block(2 * kBlock);
    double cpu = 0, audio = 0;
    for (auto _ : state) {
        engine.Load(ReadPiece(piece));
        engine.Start();
        const double c0 = ThreadCpuSeconds();
        for (int i = 0; i < 20 * SoundEngine::kRate / kBlock; ++i) engine.Mix(block.data(), kBlock);
        cpu += ThreadCpuSeconds() - c0;
        audio += static_cast<double>(20 * SoundEngine::kRate / kBlock * kBlock) / SoundEngine::kRate;
        benchmark::DoNotOptimize(block.data());
    }
    state.SetLabel(piece);
    state.counters["core_share"] = audio > 0 ? cpu / audio : 0.0;
}
BENCHMARK(BM_SynthCpuShare)->DenseRange(0, 8)->Iterations(1)->Unit(benchmark::kMillisecond);

double HeapMegabytes() {  // every arena's blocks in use, and the blocks on pages of their own
    const struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd) / (1 << 20);
}

// What the synthesiser keeps in the heap: once it is ready (the soundfont's presets a channel starts
// with), after the first stage's piece has been opened, and after all nine (the presets and samples
// of every instrument the game plays).
void BM_SynthMemory(benchmark::State& state) {
    double ready = 0, stage1 = 0, all = 0;
    for (auto _ : state) {
        const double before = HeapMegabytes();
        SoundEngine engine;
        engine.WaitReady();
        ready = HeapMegabytes() - before;
        for (const char* piece : kPieces) {
            engine.Load(ReadPiece(piece));
            if (piece == kPieces[0]) stage1 = HeapMegabytes() - before;
        }
        all = HeapMegabytes() - before;
    }
    state.counters["ready_MB"] = ready;
    state.counters["stage1_MB"] = stage1;
    state.counters["all_pieces_MB"] = all;
}
BENCHMARK(BM_SynthMemory)->Iterations(2)->Unit(benchmark::kMillisecond);
}  // namespace

namespace {
// An effect as the game plays it: the WAVE image read into the mix.
void BM_EffectPlay(benchmark::State& state) {
    SdlServices sdl = CreateSdlServices();
    std::ifstream in(std::filesystem::path(QUILMARE_PROGRAM_DIR) / "Wave1.wav", std::ios::binary);
    const std::vector<uint8_t> image{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    for (auto _ : state) sdl.Sound->Opened().Effects->Play(image);
}
BENCHMARK(BM_EffectPlay)->Unit(benchmark::kMicrosecond);
}  // namespace
