// The SDL devices on the machine's own audio and joystick support. Run with dummy audio, so they
// pass with no sound card; what they check is that the real library does what the game's music
// and effects rely on.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>

#include "platform/sdl/SdlPlatform.h"
#include "support/Fakes.h"

namespace {
std::vector<uint8_t> ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A quarter of a second of one note.
void WriteShortMidi(const std::filesystem::path& p) {
    const uint8_t bytes[] = {'M', 'T', 'h', 'd', 0,  0,    0,    6,  0,   0,    0,    1,  0, 96,   'M',  'T',  'r',
                             'k', 0,   0,   0,   12, 0x00, 0x90, 60, 100, 0x30, 0x80, 60, 0, 0x00, 0xFF, 0x2F, 0x00};
    std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// The read system calls this thread has made so far, as Linux counts them for it. Each call of
// Count is one more read of its own, made after its figure was taken.
class ThreadReads {
public:
    ThreadReads() : fd_(open("/proc/thread-self/io", O_RDONLY)) {}
    ~ThreadReads() {
        if (fd_ >= 0) close(fd_);
    }
    std::optional<uint64_t> Count() const {
        char text[512];
        const ssize_t n = pread(fd_, text, sizeof text - 1, 0);
        if (n <= 0) return std::nullopt;
        text[n] = '\0';
        const char* at = std::strstr(text, "syscr: ");
        if (!at) return std::nullopt;
        return std::strtoull(at + 7, nullptr, 10);
    }

private:
    int fd_;
};

const char* const kPieces[] = {"Stage1.mid", "Stage2.Mid",  "Stage3.Mid",   "Atacck.Mid", "boss.mid",
                               "boss02.mid", "Cleared.Mid", "gameover.mid", "End.mid"};

bool Within(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto start = std::chrono::steady_clock::now();
    while (!done()) {
        if (std::chrono::steady_clock::now() - start > limit) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}
}  // namespace

TEST(SdlMusicTest, PlaysPausesResumesAndNoticesThePieceEnding) {
    SdlServices sdl = CreateSdlServices();
    MusicDevice& music = sdl.Sound->Music();
    const std::filesystem::path dir = MakeTempDir("sdl-music");
    WriteShortMidi(dir / "Short.mid");

    ASSERT_TRUE(music.Open(dir, "Short.mid"));
    EXPECT_EQ(music.Mode(), MusicMode::Stopped);
    EXPECT_EQ(music.LengthMs(), 250u);
    EXPECT_EQ(music.PositionMs(), 0u);
    EXPECT_FALSE(music.Open(dir, "Short.mid"));  // one piece at a time
    music.Play();
    EXPECT_EQ(music.Mode(), MusicMode::Playing);
    music.Stop();
    EXPECT_EQ(music.Mode(), MusicMode::Paused);
    const uint32_t pausedAt = music.PositionMs();
    std::this_thread::sleep_for(std::chrono::milliseconds(400));  // a paused piece does not run out
    EXPECT_EQ(music.PositionMs(), pausedAt);
    music.Play();
    EXPECT_EQ(music.Mode(), MusicMode::Playing);

    // The piece is a quarter of a second long: it is reported ended about when it ends, not after
    // the synthesiser has let it ring out, so a repeating piece starts again within a second.
    EXPECT_TRUE(Within([&] { return music.Mode() != MusicMode::Playing; }, std::chrono::milliseconds(1500)));
    EXPECT_EQ(music.Mode(), MusicMode::Ended);
    EXPECT_EQ(music.PositionMs(), 250u);
    music.Play();  // it stands at its end
    EXPECT_EQ(music.Mode(), MusicMode::Ended);
    music.SeekToStart();
    EXPECT_EQ(music.Mode(), MusicMode::Stopped);
    music.PlayFromStart();
    EXPECT_EQ(music.Mode(), MusicMode::Playing);
    EXPECT_TRUE(Within([&] { return music.PositionMs() > 0; }, std::chrono::milliseconds(1000)));
    music.Close();
    EXPECT_EQ(music.Mode(), MusicMode::Closed);
    EXPECT_EQ(music.LengthMs(), 0u);
    std::filesystem::remove_all(dir);
}

// Told to repeat, the device runs the piece round itself: a quarter-second piece is still playing
// a second later, its position having come back round, until the repeat is taken back; then it
// ends. A new open forgets the repeat.
TEST(SdlMusicTest, ARepeatingPieceComesRoundByItselfUntilTheRepeatIsTakenBack) {
    SdlServices sdl = CreateSdlServices();
    MusicDevice& music = sdl.Sound->Music();
    const std::filesystem::path dir = MakeTempDir("sdl-music-repeat");
    WriteShortMidi(dir / "Short.mid");
    ASSERT_TRUE(music.Open(dir, "Short.mid"));
    music.SetRepeat(true);
    music.Play();
    bool cameRound = false;
    uint32_t last = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1000);
    while (std::chrono::steady_clock::now() < until) {
        EXPECT_EQ(music.Mode(), MusicMode::Playing);
        const uint32_t at = music.PositionMs();
        EXPECT_LE(at, 250u);
        cameRound = cameRound || at < last;
        last = at;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(cameRound);
    music.SetRepeat(false);
    EXPECT_TRUE(Within([&] { return music.Mode() == MusicMode::Ended; }, std::chrono::milliseconds(1500)));
    music.Close();
    ASSERT_TRUE(music.Open(dir, "Short.mid"));
    music.Play();
    EXPECT_TRUE(Within([&] { return music.Mode() == MusicMode::Ended; }, std::chrono::milliseconds(1500)));
    music.Close();
    std::filesystem::remove_all(dir);
}

TEST(SdlMusicTest, TheGamesOwnPiecesOpenAndMissingOddOrHostileFilesDoNot) {
    SdlServices sdl = CreateSdlServices();
    MusicDevice& music = sdl.Sound->Music();
    const std::filesystem::path bin = QUILMARE_PROGRAM_DIR;
    for (const char* piece : kPieces) {
        music.Close();
        EXPECT_TRUE(music.Open(bin, piece)) << piece;
        EXPECT_GT(music.LengthMs(), 5000u) << piece;
        music.Play();
        EXPECT_EQ(music.Mode(), MusicMode::Playing) << piece;
    }
    music.Close();
    const std::filesystem::path dir = MakeTempDir("sdl-music-bad");
    std::ofstream(dir / "Garbage.mid", std::ios::binary) << std::string(5000, '\xA5');
    std::ofstream(dir / "Huge.mid", std::ios::binary) << std::string(3u << 20, 'M');
    std::filesystem::create_directory(dir / "Folder.mid");
    for (const char* bad : {"Nothing.mid", "Huge.mid", "Folder.mid"}) {
        EXPECT_FALSE(music.Open(dir, bad)) << bad;
        EXPECT_EQ(music.Mode(), MusicMode::Closed) << bad;
    }
    // A directory whose name carries quotes and command words is still just a directory name.
    EXPECT_FALSE(music.Open(bin / "x\" alias MIDI", "Stage1.mid"));
    // Bytes that are no MIDI file open (the device cannot tell before playing) but sound nothing
    // and end at once.
    if (music.Open(dir, "Garbage.mid")) {
        music.Play();
        EXPECT_TRUE(Within([&] { return music.Mode() != MusicMode::Playing; }, std::chrono::milliseconds(1000)));
    }
    music.Close();
    std::filesystem::remove_all(dir);
}

TEST(SdlWaveTest, PlaysTheGamesEffectsAndNothingForAnythingElse) {
    SdlServices sdl = CreateSdlServices();
    SoundEngine& engine = *sdl.Sound->Opened().Engine;
    EffectsDevice& effects = sdl.Sound->Effects();
    const std::filesystem::path bin = QUILMARE_PROGRAM_DIR;
    const std::vector<uint8_t> wave1 = ReadFile(bin / "Wave1.wav");
    const std::vector<uint8_t> wave2 = ReadFile(bin / "Wave2.wav");
    ASSERT_GT(wave1.size(), 64u);
    ASSERT_GT(wave2.size(), 64u);
    // Played without waiting: still sounding when the call returns.
    effects.Play(wave1);
    EXPECT_TRUE(engine.EffectSounding());
    effects.Play(wave2);  // cuts the first one off
    EXPECT_TRUE(engine.EffectSounding());
    engine.PlayEffect(nullptr);
    EXPECT_FALSE(engine.EffectSounding());

    std::vector<uint8_t> header(wave1.begin(), wave1.begin() + 12);
    std::vector<uint8_t> garbage(4096, 0xA5);
    std::vector<uint8_t> lying = wave1;
    for (std::size_t i = 12; i < 64; ++i) lying[i] = 0xFF;  // wild chunk sizes
    std::vector<uint8_t> notWave = wave1;
    notWave[8] = 'A';  // RIFF, but not the WAVE form
    for (const auto& bad : {std::vector<uint8_t>{}, header, garbage, lying, notWave}) {
        effects.Play(bad);
        EXPECT_FALSE(engine.EffectSounding());
    }
    // A cut file plays what it holds or nothing, and never reads past its end.
    for (std::size_t cut : {std::size_t{13}, std::size_t{44}, wave1.size() / 3})
        effects.Play(std::vector<uint8_t>(wave1.begin(), wave1.begin() + static_cast<std::ptrdiff_t>(cut)));
    effects.Play(wave1);
    EXPECT_TRUE(engine.EffectSounding());
}

// The engine alone, rendered by hand: the piece sounds, a pause is silent once the notes are cut,
// and the effect is mixed over the music.
TEST(SoundEngineTest, RendersThePieceAndTheEffectIntoOneStream) {
    SoundEngine engine;
    ASSERT_TRUE(engine.WaitReady());
    const std::filesystem::path bin = QUILMARE_PROGRAM_DIR;
    engine.Load(ReadFile(bin / "Stage1.mid"));
    engine.Start();
    std::vector<float> block(2 * 4410);
    auto rms = [&block] {
        double sum = 0;
        for (float v : block) sum += double(v) * v;
        return std::sqrt(sum / double(block.size()));
    };
    double loudest = 0;
    for (int i = 0; i < 20; ++i) {  // two seconds
        engine.Mix(block.data(), 4410);
        loudest = std::max(loudest, rms());
    }
    EXPECT_GT(loudest, 0.01);
    EXPECT_EQ(engine.PlayedFrames(), 20u * 4410u);
    engine.Pause();
    engine.Mix(block.data(), 4410);
    engine.Mix(block.data(), 4410);
    EXPECT_LT(rms(), 1e-4);
    EXPECT_EQ(engine.PlayedFrames(), 20u * 4410u);
    const std::optional<std::vector<float>> boom = DecodeWave(ReadFile(bin / "Wave1.wav"));
    ASSERT_TRUE(boom);
    engine.PlayEffect(std::make_shared<const std::vector<float>>(*boom));
    engine.Mix(block.data(), 4410);
    EXPECT_GT(rms(), 0.01);
}

// The player selects its programs while it renders, on the audio thread. Each piece's instruments
// are in memory before it starts, so rendering a whole piece never reads the soundfont (a file
// read there can make the sound stutter), and every piece still sounds, all its instruments found.
TEST(SoundEngineTest, RendersEachOfTheGamesPiecesWithoutReadingTheSoundfont) {
    const ThreadReads reads;
    if (!reads.Count()) GTEST_SKIP() << "this system does not count a thread's reads";
    SoundEngine engine;
    ASSERT_TRUE(engine.WaitReady());
    const std::filesystem::path bin = QUILMARE_PROGRAM_DIR;
    constexpr int kBlock = 4096;
    std::vector<float> block(2 * kBlock);
    for (const char* piece : kPieces) {
        engine.Load(ReadFile(bin / piece));
        engine.Start();
        ASSERT_GT(engine.LengthFrames(), 0u) << piece;
        uint64_t readsWhileMixing = 0;
        float loudest = 0;
        while (engine.PlayedFrames() < engine.LengthFrames()) {
            const uint64_t before = *reads.Count();
            engine.Mix(block.data(), kBlock);
            readsWhileMixing += *reads.Count() - before - 1;
            for (float v : block) loudest = std::max(loudest, std::fabs(v));
        }
        EXPECT_EQ(readsWhileMixing, 0u) << piece;
        EXPECT_GT(loudest, 0.05f) << piece;
    }
}

// A released note of the synth strings (a four-second release) rings on until it has died away
// 60 dB, at most five eighths of its release, and then ends in silence: faded, with no step in the
// wave, and its voice freed so that what follows is rendered exactly silent.
TEST(SoundEngineTest, AReleasedNoteEndsOnceItHasDiedAwayWithoutAStep) {
    // Program 50, middle C for half a second, then six seconds of nothing (96 ticks a half second).
    const std::vector<uint8_t> piece = {'M',  'T', 'h', 'd',  0,    0,  0, 6,    0,    0,    0,    1,   0,
                                        96,   'M', 'T', 'r',  'k',  0,  0, 0,    16,   0,    0xC0, 50,  0,
                                        0x90, 60,  100, 0x60, 0x80, 60, 0, 0x89, 0x00, 0xFF, 0x2F, 0x00};
    SoundEngine engine;
    ASSERT_TRUE(engine.WaitReady());
    engine.Load(piece);
    engine.Start();
    std::vector<float> wave;
    std::vector<float> block(2 * 1024);
    while (engine.PlayedFrames() < engine.LengthFrames()) {
        engine.Mix(block.data(), 1024);
        wave.insert(wave.end(), block.begin(), block.end());
    }
    float peak = 0;
    std::size_t last = 0;  // the last sample that sounds
    for (std::size_t i = 0; i < wave.size(); ++i) {
        peak = std::max(peak, std::fabs(wave[i]));
        if (wave[i] != 0.0f) last = i;
    }
    ASSERT_GT(peak, 0.01f);
    const double noteOff = 0.5, endsAt = static_cast<double>(last / 2) / SoundEngine::kRate;
    EXPECT_GT(endsAt, noteOff + 1.0);
    EXPECT_LT(endsAt, noteOff + 4.0 * 5 / 8 + 0.2);
    // Over its last fifth of a second it is more than 50 dB down, and over its last two
    // milliseconds faded to nothing: it ends without a step.
    const auto loudestBefore = [&](double seconds) {
        const auto frames = static_cast<std::size_t>(seconds * SoundEngine::kRate);
        float loudest = 0;
        for (std::size_t i = last - std::min(last, 2 * frames); i <= last; ++i)
            loudest = std::max(loudest, std::fabs(wave[i]));
        return loudest / peak;
    };
    EXPECT_LT(loudestBefore(0.2), 0.00316f);
    EXPECT_LT(loudestBefore(0.002), 1e-5f);
}

// A machine without the synthesiser's library: one line says so, the music is silent, the effects
// still sound.
TEST(SoundEngineTest, WithoutTheSynthesiserLibraryTheMusicIsSilentAndTheEffectsSound) {
    testing::internal::CaptureStderr();
    SoundEngine engine(SoundEngine::kMusicGain, "libquilmare-no-such-synthesiser.so.3");
    EXPECT_FALSE(engine.WaitReady());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("cannot open the synthesiser"), std::string::npos) << said;

    const std::filesystem::path bin = QUILMARE_PROGRAM_DIR;
    engine.Load(ReadFile(bin / "Stage1.mid"));
    engine.Start();
    EXPECT_TRUE(engine.Finished());
    std::vector<float> block(2 * 1024, 1.0f);
    EXPECT_FALSE(engine.Mix(block.data(), 1024));  // silence, said so
    EXPECT_TRUE(std::all_of(block.begin(), block.end(), [](float v) { return v == 0.0f; }));
    const std::optional<std::vector<float>> boom = DecodeWave(ReadFile(bin / "Wave1.wav"));
    ASSERT_TRUE(boom);
    engine.PlayEffect(std::make_shared<const std::vector<float>>(*boom));
    EXPECT_TRUE(engine.Mix(block.data(), 1024));
    EXPECT_TRUE(std::any_of(block.begin(), block.end(), [](float v) { return v != 0.0f; }));
    engine.Halt();
    engine.Unload();
}

TEST(SdlJoystickTest, AnswersForIdsZeroAndOneOnly) {
    SdlServices sdl = CreateSdlServices();
    JoystickDevice& joy = *sdl.Joystick;
    if (joy.joyGetNumDevs() == 0) GTEST_SKIP() << "no joystick support on this machine";
    for (uint32_t id : {0u, 1u}) {
        JOYINFOEX info{};
        info.dwSize = 52;
        info.dwFlags = 0x83;
        if (joy.joyGetPosEx(id, info) == 0) {
            EXPECT_LE(info.dwXpos, 65535u);
            EXPECT_LE(info.dwYpos, 65535u);
        }
    }
    JOYINFOEX info{};
    EXPECT_NE(joy.joyGetPosEx(2, info), 0u);
    EXPECT_NE(joy.joyGetPosEx(0xFFFFFFFFu, info), 0u);
}
