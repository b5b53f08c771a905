// Pads through the real SDL joystick device and the game's own readers, on SDL's virtual
// joysticks: a standard pad by its mapping, a plain joystick by numbers, pads plugged in and pulled
// out during play, and the player's own mapping file.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <fstream>

#include "platform/JoyMapping.h"
#include "platform/Services.h"
#include "platform/sdl/SdlPlatform.h"
#include "support/Fakes.h"

namespace {
int16_t Percent(double p) {
    return static_cast<int16_t>(std::lround(p * 32767 / 100));
}

// The game wired to the machine's joystick device with the session's virtual pad plugged in.
struct PadGame : ::testing::Test {
    SdlServices Sdl;
    TestGame T;
    void SetUp() override {
        Sdl = CreateSdlServices({{}, true});
        if (Sdl.Joystick->joyGetNumDevs() == 0) GTEST_SKIP() << "no joystick support on this machine";
        if (SDL_NumJoysticks() != 1) GTEST_SKIP() << "a joystick is plugged into this machine";
        T->P.joystick = Sdl.Joystick.get();
        ASSERT_TRUE(JoyCheck(T.g()));
    }
    VirtualPad& Pad() { return *Sdl.Pad; }
    int Direction() { return JoyDirection(T.g()); }
    // What the game makes of the buttons: shot-mode button 1, fire button 2, Start.
    std::array<bool, 3> Buttons() { return {JoyButton(T.g(), 1), JoyButton(T.g(), 2), JoyStartPressed(T.g())}; }
};

TEST_F(PadGame, TheStickAndTheDpadGiveTheEightDirections) {
    EXPECT_EQ(T->JoyCenterX, 32767);
    EXPECT_EQ(T->JoyCenterY, 32767);
    struct Case {
        double x, y;  // percent of the stick's travel
        int direction;
    } sticks[] = {
        {0, 0, 0},    {0, -100, 1}, {70, -70, 2},      {100, 0, 3},  {70, 70, 4},  {0, 100, 5},
        {-70, 70, 6}, {-100, 0, 7}, {-70, -70, 8},     {38, -92, 1}, {41, -91, 2}, {-92, -38, 7},
        {-19, 0, 0},  {0, 19, 0},   {-13.4, -13.4, 0},  // 19% along a diagonal is still at rest
        {-21, 0, 7},  {0, 21, 5},   {14.9, 14.9, 4},
    };
    for (const auto& c : sticks) {
        Pad().SetStick(Percent(c.x), Percent(c.y));
        EXPECT_EQ(Direction(), c.direction) << c.x << ", " << c.y;
    }
    Pad().SetStick(0, 0);
    struct Dpad {
        std::vector<PadButton> held;
        int direction;
    } dpads[] = {
        {{PadButton::DpadUp}, 1},    {{PadButton::DpadUp, PadButton::DpadRight}, 2},
        {{PadButton::DpadRight}, 3}, {{PadButton::DpadDown, PadButton::DpadRight}, 4},
        {{PadButton::DpadDown}, 5},  {{PadButton::DpadDown, PadButton::DpadLeft}, 6},
        {{PadButton::DpadLeft}, 7},  {{PadButton::DpadUp, PadButton::DpadLeft}, 8},
    };
    for (const auto& c : dpads) {
        for (PadButton b : c.held) Pad().SetButton(b, true);
        EXPECT_EQ(Direction(), c.direction);
        Pad().SetStick(Percent(-100), 0);  // the d-pad steers over the stick
        EXPECT_EQ(Direction(), c.direction);
        Pad().SetStick(0, 0);
        for (PadButton b : c.held) Pad().SetButton(b, false);
    }
    EXPECT_EQ(Direction(), 0);
}

TEST_F(PadGame, SouthFiresWestAndEastToggleTheShotModeAndStartIsSpace) {
    struct Case {
        PadButton button;
        std::array<bool, 3> reads;  // button 1, button 2, Start
    } cases[] = {
        {PadButton::South, {false, true, false}}, {PadButton::West, {true, false, false}},
        {PadButton::East, {true, false, false}},  {PadButton::North, {false, false, false}},
        {PadButton::Start, {false, false, true}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Buttons(), (std::array<bool, 3>{false, false, false}));
        Pad().SetButton(c.button, true);
        EXPECT_EQ(Buttons(), c.reads) << static_cast<int>(c.button);
        EXPECT_EQ(KeyPressed(T.g(), VK_SPACE), c.button == PadButton::Start);
        EXPECT_EQ(Direction(), 0);
        Pad().SetButton(c.button, false);
    }
    // Held across many frames, West toggles the shot mode once.
    ShotModeInput(T.g(), T.g());  // nothing held: the next press counts
    Pad().SetButton(PadButton::West, true);
    for (int frame = 0; frame < 5; ++frame) ShotModeInput(T.g(), T.g());
    Pad().SetButton(PadButton::West, false);
    ShotModeInput(T.g(), T.g());
    EXPECT_EQ(T->ShotMode, 1);
}

// The player's layout, read at every reading: North fires and South no longer does, East pauses
// (and is no longer a shot-mode button), Start stays Space but pauses no more, and each reading
// notes the buttons held for the controls dialog.
TEST_F(PadGame, AReboundLayoutGivesTheGameTheSameButtonsFromOtherButtons) {
    PadLayout layout;
    layout.Fire = PadBit(3);  // y, North
    layout.ShotMode = PadBit(PadX);
    layout.Pause = PadBit(PadB);
    layout.Abandon = PadBit(PadA);
    SdlServices sdl;  // the fixture's pad, read through this layout
    Sdl = {};
    sdl = CreateSdlServices({{}, true, nullptr, &layout});
    T->P.joystick = sdl.Joystick.get();
    ASSERT_TRUE(JoyCheck(T.g()));
    struct Case {
        PadButton button;
        std::array<bool, 3> reads;  // button 1, button 2, Start
        bool pause, abandon;
    } cases[] = {
        {PadButton::North, {false, true, false}, false, false}, {PadButton::South, {false, false, false}, false, true},
        {PadButton::East, {false, false, false}, true, false},  {PadButton::West, {true, false, false}, false, false},
        {PadButton::Start, {false, false, true}, false, false},
    };
    for (const auto& c : cases) {
        sdl.Pad->SetButton(c.button, true);
        EXPECT_EQ(Buttons(), c.reads) << static_cast<int>(c.button);
        EXPECT_EQ(PadRoleHeld(T.g(), *sdl.Joystick, JOY_PAD_PAUSE), c.pause) << static_cast<int>(c.button);
        EXPECT_EQ(PadRoleHeld(T.g(), *sdl.Joystick, JOY_PAD_ABANDON), c.abandon) << static_cast<int>(c.button);
        EXPECT_NE(layout.Seen, 0u);
        sdl.Pad->SetButton(c.button, false);
    }
    T->P.joystick = nullptr;
}

// The buttons' names are the library's own.
TEST(PadNames, AreTheGameControllerLibrarysOwn) {
    for (std::size_t b = 0; b < kPadButtonNames.size(); ++b) {
        const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(b));
        ASSERT_NE(name, nullptr) << b;
        EXPECT_EQ(kPadButtonNames[b], name) << b;
        EXPECT_EQ(PadButtonNamed(name), static_cast<int>(b));
    }
    EXPECT_EQ(kPadButtonNames.size(), static_cast<std::size_t>(SDL_CONTROLLER_BUTTON_MAX));
}

TEST_F(PadGame, APadPulledOutReadsAsRestAndOnePluggedInIsTakenUpAtTheNextReading) {
    Pad().SetStick(Percent(100), Percent(-100));
    Pad().SetButton(PadButton::South, true);
    ASSERT_EQ(Direction(), 2);
    Pad().Unplug();
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(Direction(), 0);
        EXPECT_EQ(Buttons(), (std::array<bool, 3>{false, false, false}));
    }
    EXPECT_TRUE(T->JoyEnabled);  // the option stays on, waiting for a pad
    Pad().Plug();
    Pad().SetStick(Percent(-100), 0);
    Pad().SetButton(PadButton::East, true);
    EXPECT_EQ(Direction(), 7);
    EXPECT_EQ(Buttons(), (std::array<bool, 3>{true, false, false}));
}

// With the joystick option off nothing is read, plugged in or not.
TEST_F(PadGame, WithTheOptionOffAPadIsLeftAlone) {
    T->JoyEnabled = false;
    Pad().SetButton(PadButton::Start, true);
    Pad().SetStick(Percent(100), 0);
    EXPECT_EQ(Direction(), 0);
    EXPECT_EQ(Buttons(), (std::array<bool, 3>{false, false, false}));
    EXPECT_FALSE(KeyPressed(T.g(), VK_SPACE));
}

// A joystick SDL has no layout for: two axes, a hat and four buttons, on the numbers it has.
struct PlainStick {
    int Index = -1;
    SDL_Joystick* Stick = nullptr;
    PlainStick() {
        SDL_InitSubSystem(SDL_INIT_JOYSTICK);
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
        desc.naxes = 2;
        desc.nhats = 1;
        desc.nbuttons = 4;
        desc.name = "Plain test stick";
        Index = SDL_JoystickAttachVirtualEx(&desc);
        Stick = Index < 0 ? nullptr : SDL_JoystickOpen(Index);
    }
    ~PlainStick() {
        if (Stick) SDL_JoystickClose(Stick);
        if (Index >= 0) SDL_JoystickDetachVirtual(Index);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
    // As a mapping file names it: without the check sum of its name in bytes 2 and 3.
    std::string Guid() const {
        char text[33] = {};
        SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(Index), text, sizeof text);
        std::string guid = text;
        guid.replace(4, 4, "0000");
        return guid;
    }
};

TEST(PlainStickTest, AStickWithNoMappingKeepsItsNumbersAndTheExactComparison) {
    PlainStick plain;
    ASSERT_TRUE(plain.Stick) << SDL_GetError();
    if (SDL_NumJoysticks() != 1) GTEST_SKIP() << "a joystick is plugged into this machine";
    SdlServices sdl = CreateSdlServices();
    TestGame t;
    t->P.joystick = sdl.Joystick.get();
    ASSERT_TRUE(JoyCheck(t.g()));
    // 19% is already a deflection, and a stick a little off up reads up-right: no sectors.
    SDL_JoystickSetVirtualAxis(plain.Stick, 0, Percent(19));
    EXPECT_EQ(JoyDirection(t.g()), 3);
    SDL_JoystickSetVirtualAxis(plain.Stick, 0, Percent(10));
    SDL_JoystickSetVirtualAxis(plain.Stick, 1, Percent(-100));
    EXPECT_EQ(JoyDirection(t.g()), 2);
    SDL_JoystickSetVirtualAxis(plain.Stick, 0, 0);
    SDL_JoystickSetVirtualAxis(plain.Stick, 1, 0);
    SDL_JoystickSetVirtualHat(plain.Stick, 0, SDL_HAT_LEFTDOWN);
    EXPECT_EQ(JoyDirection(t.g()), 6);
    SDL_JoystickSetVirtualButton(plain.Stick, 1, 1);  // its second button is button 2
    EXPECT_TRUE(JoyButton(t.g(), 2));
    EXPECT_FALSE(JoyButton(t.g(), 1));
    EXPECT_FALSE(JoyStartPressed(t.g()));
    for (int b = 0; b < 4; ++b) SDL_JoystickSetVirtualButton(plain.Stick, b, 1);
    EXPECT_FALSE(JoyStartPressed(t.g()));  // none of its buttons is a pad's Start
}

// The player's gamecontrollerdb.txt, or SDL_GAMECONTROLLERCONFIG, gives a plain stick a pad's layout.
TEST(PlainStickTest, AMappingFromTheUsersFileOrTheEnvironmentMakesItAPad) {
    std::string guid;
    {
        PlainStick probe;
        ASSERT_TRUE(probe.Stick) << SDL_GetError();
        guid = probe.Guid();
    }
    // Its fourth button is South and its second Start.
    const std::string mapping = guid + ",Plain test stick,a:b3,start:b1,leftx:a0,lefty:a1,platform:Linux,";
    const std::filesystem::path dir = MakeTempDir("pad-mappings");
    for (bool fromFile : {true, false}) {
        if (fromFile)
            std::ofstream(dir / "gamecontrollerdb.txt") << "# my pads\n" << mapping << "\n";
        else
            setenv("SDL_GAMECONTROLLERCONFIG", mapping.c_str(), 1);
        PlainStick plain;
        ASSERT_TRUE(plain.Stick);
        SdlServices sdl = CreateSdlServices({fromFile ? dir / "gamecontrollerdb.txt" : "", false});
        unsetenv("SDL_GAMECONTROLLERCONFIG");
        std::filesystem::remove(dir / "gamecontrollerdb.txt");
        TestGame t;
        t->P.joystick = sdl.Joystick.get();
        ASSERT_TRUE(JoyCheck(t.g()));
        SDL_JoystickSetVirtualButton(plain.Stick, 3, 1);
        EXPECT_TRUE(JoyButton(t.g(), 2)) << fromFile;
        SDL_JoystickSetVirtualButton(plain.Stick, 1, 1);
        EXPECT_TRUE(JoyStartPressed(t.g())) << fromFile;
        SDL_JoystickSetVirtualAxis(plain.Stick, 0, Percent(19));  // inside a pad's dead zone
        EXPECT_EQ(JoyDirection(t.g()), 0) << fromFile;
    }
    std::filesystem::remove_all(dir);
}

TEST(PlainStickTest, AMappingFileThatIsNoneIsSaidOnceAndThePlainStickStillWorks) {
    const std::filesystem::path dir = MakeTempDir("pad-mappings-bad");
    std::filesystem::create_directories(dir / "folder.txt");
    std::ofstream(dir / "rubbish.txt") << "\x01\x02 not a mapping,,,\n,a:b0\nxxxxxxxxxxxxxxxx,platform:Linux,a:\n";
    std::ofstream(dir / "empty.txt");
    struct Case {
        const char* file;
        bool said;
    } cases[] = {{"missing.txt", false}, {"folder.txt", true}, {"empty.txt", true}, {"rubbish.txt", false}};
    for (const auto& c : cases) {
        PlainStick plain;
        ASSERT_TRUE(plain.Stick);
        testing::internal::CaptureStderr();
        SdlServices sdl = CreateSdlServices({dir / c.file, false});
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.find(c.file) != std::string::npos, c.said) << c.file << ": " << err;
        TestGame t;
        t->P.joystick = sdl.Joystick.get();
        ASSERT_TRUE(JoyCheck(t.g()));
        SDL_JoystickSetVirtualButton(plain.Stick, 1, 1);
        EXPECT_TRUE(JoyButton(t.g(), 2)) << c.file;
    }
    std::filesystem::remove_all(dir);
}
}  // namespace
