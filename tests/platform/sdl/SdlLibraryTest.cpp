// SDL's library as the game opens it at run time: the table of its functions, the game with no SDL
// at all, and the services started on a thread of their own.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/sdl/SdlLibrary.h"
#include "platform/sdl/SdlPlatform.h"

namespace {
constexpr const char* kNoSuchLibrary = "libquilmare-no-such-sdl.so.0";

std::vector<uint8_t> ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
}  // namespace

TEST(SdlLibraryTest, EveryFunctionIsFoundInTheSystemsSdlAndNoneElsewhere) {
    struct Case {
        const char* Name;
        bool Opens;
        const char* Why;  // a part of the reason given
    };
    const Case cases[] = {
        {kSdlLibrary, true, ""},
        {kNoSuchLibrary, false, kNoSuchLibrary},
        {"libm.so.6", false, "libm.so.6 has no SDL_GetError"},  // a library, but not SDL
    };
    for (const Case& c : cases) {
        std::string why;
        std::unique_ptr<const SdlLibrary> sdl = OpenSdlLibrary(c.Name, why);
        EXPECT_EQ(sdl != nullptr, c.Opens) << c.Name << ": " << why;
        EXPECT_NE(why.find(c.Why), std::string::npos) << c.Name << ": " << why;
    }
    // The table calls the very library this test is linked with.
    std::string why;
    std::unique_ptr<const SdlLibrary> sdl = OpenSdlLibrary(kSdlLibrary, why);
    ASSERT_TRUE(sdl);
    EXPECT_EQ(sdl->SDL_NumJoysticks, &SDL_NumJoysticks);
    EXPECT_EQ(SharedSdlLibrary(), SharedSdlLibrary(kSdlLibrary));
}

// A machine without SDL: one line says so, and the game has no pad, no joystick and no sound,
// whatever it asks of them.
TEST(SdlLibraryTest, WithoutTheLibraryThereIsNoPadAndNoSoundAndOneLineSaysSo) {
    testing::internal::CaptureStderr();
    {
        SdlServices sdl = CreateSdlServices({{}, true, kNoSuchLibrary});
        ASSERT_TRUE(sdl.Joystick && sdl.Pad && sdl.Sound);
        EXPECT_EQ(sdl.Joystick->joyGetNumDevs(), 0u);
        JOYINFOEX info{};
        EXPECT_NE(sdl.Joystick->joyGetPosEx(0, info), 0u);
        sdl.Pad->SetButton(PadButton::South, true);
        sdl.Pad->SetStick(100, -100);
        sdl.Pad->Unplug();
        sdl.Pad->Plug();
        SdlSound& sound = sdl.Sound->Opened();
        EXPECT_FALSE(sound.Out->Ok());
        const std::filesystem::path bin = QUILMARE_PROGRAM_DIR;
        EXPECT_FALSE(sound.Music->Open(bin, "Stage1.mid"));
        sound.Music->Play();
        sdl.Sound->Effects().Play(ReadFile(bin / "Wave1.wav"));
        EXPECT_FALSE(DecodeWave(SharedSdlLibrary(kNoSuchLibrary), ReadFile(bin / "Wave1.wav")));
        // A second start in the same run says nothing more.
        SdlServices again = CreateSdlServices({{}, false, kNoSuchLibrary});
        EXPECT_EQ(again.Joystick->joyGetNumDevs(), 0u);
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("cannot open SDL"), std::string::npos) << said;
    EXPECT_NE(said.find(kNoSuchLibrary), std::string::npos) << said;
}

// The start on its own thread gives what the plain start does, the session's pad plugged in; one
// never told to go on stops once its library is open and starts nothing.
TEST(SdlStartTest, StartsTheJoystickOnlyOnceLetAndHandsOverTheServices) {
    {
        SdlStart start({{}, true});
        start.WaitUntilOpened();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));  // a chance to go on wrongly
        EXPECT_EQ(SDL_WasInit(SDL_INIT_JOYSTICK), 0u);
    }
    {
        SdlStart start({{}, true, kNoSuchLibrary});  // a library that cannot be opened is open too
        testing::internal::CaptureStderr();
        start.WaitUntilOpened();
        testing::internal::GetCapturedStderr();
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_JOYSTICK), 0u);
    {
        SdlStart start({{}, true});
        start.EnvironmentSettled();
        SdlServices sdl = start.Take();
        ASSERT_TRUE(sdl.Joystick && sdl.Pad && sdl.Sound);
        if (sdl.Joystick->joyGetNumDevs() == 0) GTEST_SKIP() << "no joystick support on this machine";
        EXPECT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
        EXPECT_GE(SDL_NumJoysticks(), 1);  // the session's pad
        JOYINFOEX info{};
        info.dwSize = 52;
        info.dwFlags = 0x83;
        EXPECT_EQ(sdl.Joystick->joyGetPosEx(0, info), 0u);
    }
    EXPECT_EQ(SDL_WasInit(SDL_INIT_JOYSTICK), 0u);  // all given back with the services
    {
        SdlStart start({});  // taken without being told first: it goes on then
        SdlServices sdl = start.Take();
        ASSERT_TRUE(sdl.Joystick);
        EXPECT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    }
}
