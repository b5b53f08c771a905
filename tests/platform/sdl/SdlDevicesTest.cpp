// The SDL devices on the machine's own audio and joystick support. Run with dummy audio, so they
// pass with no sound card; what they check is that the real library does what the game's music
// and effects rely on.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/MciCommand.h"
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

std::string Mode(MciDevice& mci, uint32_t* result = nullptr) {
    std::string buffer(16, ' ');
    uint32_t r = mci.mciSendString("status MIDI mode", &buffer, 15);
    if (result) *result = r;
    return buffer.substr(0, 7);
}

std::string OpenCommand(const std::filesystem::path& dir, const std::string& file) {
    return "open \"" + dir.string() + "\\" + file + "\" alias MIDI";
}
}  // namespace

TEST(SdlMusicTest, PlaysPausesResumesAndNoticesThePieceEnding) {
    SdlServices sdl = CreateSdlServices();
    MciDevice& mci = *sdl.Mci;
    const std::filesystem::path dir = MakeTempDir("sdl-music");
    WriteShortMidi(dir / "Short.mid");

    ASSERT_EQ(mci.mciSendString(OpenCommand(dir, "Short.mid"), nullptr, 0), 0u);
    EXPECT_EQ(Mode(mci), "stopped");
    EXPECT_EQ(mci.mciSendString("play MIDI notify", nullptr, 0), 0u);
    EXPECT_EQ(Mode(mci), "playing");
    EXPECT_EQ(mci.mciSendString("stop MIDI notify", nullptr, 0), 0u);
    EXPECT_EQ(Mode(mci), "stopped");
    std::this_thread::sleep_for(std::chrono::milliseconds(400));  // a paused piece does not run out
    EXPECT_EQ(mci.mciSendString("play MIDI notify", nullptr, 0), 0u);
    EXPECT_EQ(Mode(mci), "playing");

    // The piece is a quarter of a second long: it is reported stopped about when it ends, not
    // after the synthesiser has let it ring out, so a repeating piece starts again within a second.
    const auto resumed = std::chrono::steady_clock::now();
    while (Mode(mci) == "playing" && std::chrono::steady_clock::now() - resumed < std::chrono::seconds(5))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(Mode(mci), "stopped");
    EXPECT_LT(std::chrono::steady_clock::now() - resumed, std::chrono::milliseconds(1500));
    EXPECT_EQ(mci.mciSendString("seek MIDI to start", nullptr, 0), 0u);
    EXPECT_EQ(mci.mciSendString("play MIDI from 0", nullptr, 0), 0u);
    EXPECT_EQ(Mode(mci), "playing");
    EXPECT_EQ(mci.mciSendString("close MIDI notify", nullptr, 0), 0u);
    uint32_t result = 0;
    EXPECT_EQ(Mode(mci, &result), "       ");
    EXPECT_NE(result, 0u);
    std::filesystem::remove_all(dir);
}

TEST(SdlMusicTest, TheGamesOwnPiecesOpenAndMissingOrOddPathsFail) {
    SdlServices sdl = CreateSdlServices();
    MciDevice& mci = *sdl.Mci;
    const std::filesystem::path bin = QUILMARE_PROGRAM_DIR;
    for (const char* piece : {"Stage1.mid", "Stage2.Mid", "boss.mid", "End.mid"}) {
        EXPECT_EQ(mci.mciSendString("close MIDI notify", nullptr, 0) == 0, piece != std::string("Stage1.mid"));
        EXPECT_EQ(mci.mciSendString(OpenCommand(bin, piece), nullptr, 0), 0u) << piece;
        EXPECT_EQ(mci.mciSendString("play MIDI notify", nullptr, 0), 0u) << piece;
        EXPECT_EQ(Mode(mci), "playing") << piece;
    }
    mci.mciSendString("close MIDI notify", nullptr, 0);
    EXPECT_NE(mci.mciSendString(OpenCommand(bin, "Nothing.mid"), nullptr, 0), 0u);
    // A directory whose name carries quotes and command words is still just a directory name.
    EXPECT_NE(mci.mciSendString(OpenCommand(bin / "x\" alias MIDI", "Stage1.mid"), nullptr, 0), 0u);
    EXPECT_NE(mci.mciSendString("play MIDI notify", nullptr, 0), 0u);
}

TEST(SdlWaveTest, PlaysTheGamesEffectsAndNothingForAnythingElse) {
    SdlServices sdl = CreateSdlServices();
    const std::filesystem::path bin = QUILMARE_PROGRAM_DIR;
    const std::vector<uint8_t> wave1 = ReadFile(bin / "Wave1.wav");
    const std::vector<uint8_t> wave2 = ReadFile(bin / "Wave2.wav");
    ASSERT_GT(wave1.size(), 64u);
    ASSERT_GT(wave2.size(), 64u);
    // Played without waiting: still sounding when the call returns, on the one effect channel.
    sdl.Wave->sndPlaySound(wave1);
    EXPECT_EQ(Mix_Playing(-1), 1);
    sdl.Wave->sndPlaySound(wave2);  // cuts the first one off
    EXPECT_EQ(Mix_Playing(-1), 1);
    Mix_HaltChannel(-1);

    std::vector<uint8_t> header(wave1.begin(), wave1.begin() + 12);
    std::vector<uint8_t> garbage(4096, 0xA5);
    std::vector<uint8_t> lying = wave1;
    for (std::size_t i = 12; i < 64; ++i) lying[i] = 0xFF;  // wild chunk sizes
    std::vector<uint8_t> notWave = wave1;
    notWave[8] = 'A';  // RIFF, but not the WAVE form
    for (const auto& bad : {std::vector<uint8_t>{}, header, garbage, lying, notWave}) {
        sdl.Wave->sndPlaySound(bad);
        EXPECT_EQ(Mix_Playing(-1), 0);
    }
    // A cut file plays what it holds or nothing, and never reads past its end.
    for (std::size_t cut : {std::size_t{13}, std::size_t{44}, wave1.size() / 3})
        sdl.Wave->sndPlaySound(std::vector<uint8_t>(wave1.begin(), wave1.begin() + static_cast<std::ptrdiff_t>(cut)));
    sdl.Wave->sndPlaySound(wave1);
    EXPECT_EQ(Mix_Playing(-1), 1);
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
