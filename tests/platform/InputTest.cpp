#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Services.h"
#include "support/Fakes.h"

namespace {
// The key table, with every query written down in order.
struct RecordingKeyboard : Keyboard {
    KeyStateTable* Keys = nullptr;
    std::vector<int> Reads;
    uint16_t GetAsyncKeyState(int vk) override {
        Reads.push_back(vk);
        return Keys->GetAsyncKeyState(vk);
    }
};

// A joystick that writes down what each query was given and, when it fails, leaves the answer as
// it found it or scribbles on it (a driver need not leave it alone).
struct ProbingJoystick : JoystickDevice {
    struct Query {
        uint32_t Id, Size, Flags, X, Y, Buttons;
    };
    uint32_t NumDevs = 16;
    bool Present[2] = {false, false};
    JOYINFOEX State;
    bool ScribbleOnFailure = false;  // a failed query fills the answer with rubbish
    std::vector<Query> Queries;
    uint32_t joyGetNumDevs() override { return NumDevs; }
    uint32_t joyGetPosEx(uint32_t id, JOYINFOEX& info) override {
        Queries.push_back({id, info.dwSize, info.dwFlags, info.dwXpos, info.dwYpos, info.dwButtons});
        if (id > 1 || !Present[id]) {
            if (ScribbleOnFailure) info.dwXpos = info.dwYpos = info.dwButtons = 0xFFFFFFFFu;
            return 167;
        }
        info.dwXpos = State.dwXpos;
        info.dwYpos = State.dwYpos;
        info.dwButtons = State.dwButtons;
        return 0;
    }
};

constexpr uint32_t kCentre = 32767;

void EnableJoystick(TestGame& t, uint32_t cx = kCentre, uint32_t cy = kCentre) {
    t.Joy.NumDevs = 16;
    t.Joy.Present[0] = true;
    t.Joy.State = {};
    t.Joy.State.dwXpos = cx;
    t.Joy.State.dwYpos = cy;
    ASSERT_TRUE(JoyCheck(t.g()));
}
}  // namespace

TEST(KeyStateTest, WordsSayHeldAndPressedSinceThatKeysLastQuery) {
    KeyStateTable keys;
    keys.KeyDown(VK_X);
    EXPECT_EQ(keys.GetAsyncKeyState(VK_Z), 0);       // another key's query leaves X alone
    EXPECT_EQ(keys.GetAsyncKeyState(VK_X), 0x8001);  // held, and pressed since the last query
    EXPECT_EQ(keys.GetAsyncKeyState(VK_X), 0x8000);  // still held; the press is used up
    keys.KeyUp(VK_X);
    EXPECT_EQ(keys.GetAsyncKeyState(VK_X), 0);
    keys.Tap(VK_X);  // down and up between two queries still counts once
    EXPECT_EQ(keys.GetAsyncKeyState(VK_X), 0x0001);
    EXPECT_EQ(keys.GetAsyncKeyState(VK_X), 0);
    keys.KeyDown(VK_X);
    keys.KeyUp(VK_X);
    keys.KeyDown(VK_X);
    EXPECT_EQ(keys.GetAsyncKeyState(VK_X), 0x8001);
    EXPECT_EQ(keys.GetAsyncKeyState(-1), 0);
    EXPECT_EQ(keys.GetAsyncKeyState(100000), 0);
    keys.KeyDown(-5);
    keys.KeyDown(4096);
}

TEST(KeyDirectionTest, HeldAndTappedKeysGiveTheDirectionCode) {
    struct Case {
        std::vector<int> held, tapped;
        int expected;
    } cases[] = {
        {{}, {}, 0},
        {{VK_UP}, {}, 1},
        {{VK_RIGHT}, {}, 3},
        {{VK_DOWN}, {}, 5},
        {{VK_LEFT}, {}, 7},
        {{VK_UP, VK_RIGHT}, {}, 2},
        {{VK_DOWN, VK_RIGHT}, {}, 4},
        {{VK_DOWN, VK_LEFT}, {}, 6},
        {{VK_UP, VK_LEFT}, {}, 8},
        {{VK_UP, VK_DOWN}, {}, 5},  // opposite keys: the later in the order wins
        {{VK_LEFT, VK_RIGHT}, {}, 7},
        {{VK_UP, VK_RIGHT, VK_DOWN, VK_LEFT}, {}, 6},
        {{VK_UP, VK_RIGHT, VK_LEFT}, {}, 8},
        {{}, {VK_UP}, 1},  // a tap counts as a single direction
        {{}, {VK_LEFT}, 7},
        {{}, {VK_UP, VK_RIGHT}, 3},  // ... but never in a diagonal
        {{VK_UP}, {VK_RIGHT}, 3},
        {{VK_RIGHT}, {VK_UP}, 3},
        {{VK_DOWN}, {VK_LEFT}, 7},
    };
    for (const auto& c : cases) {
        TestGame t;
        for (int vk : c.held) t.Keys.KeyDown(vk);
        for (int vk : c.tapped) t.Keys.Tap(vk);
        EXPECT_EQ(KeyDirection(t.g()), c.expected) << "case " << &c - cases;
        // Next frame: the taps are forgotten, the held keys still count (now without a fresh press).
        TestGame held;
        for (int vk : c.held) held.Keys.KeyDown(vk);
        KeyDirection(held.g());
        EXPECT_EQ(KeyDirection(t.g()), KeyDirection(held.g())) << "case " << &c - cases;
    }
}

TEST(KeyDirectionTest, ReadsSinglesThenBothKeysOfEachDiagonalThenForgetsEveryArrow) {
    TestGame t;
    RecordingKeyboard rec;
    rec.Keys = &t.Keys;
    t->P.keys = &rec;
    KeyDirection(t.g());
    const std::vector<int> expected = {VK_UP,   VK_RIGHT, VK_DOWN, VK_LEFT,  // singles
                                       VK_UP,   VK_RIGHT, VK_UP,   VK_LEFT,
                                       VK_DOWN, VK_RIGHT, VK_DOWN, VK_LEFT,   // diagonals
                                       VK_UP,   VK_RIGHT, VK_DOWN, VK_LEFT};  // forgotten
    EXPECT_EQ(rec.Reads, expected);
}

TEST(JoyCheckTest, FindsJoystickZeroOrOneAndRecordsItsRestingPosition) {
    struct Case {
        uint32_t numDevs;
        bool present0, present1;
        bool found;
        int32_t joyId;  // JoyId starts at 7 to show a failed search leaves it alone
        std::vector<uint32_t> queriedIds;
    } cases[] = {
        {0, true, true, false, 7, {}},  // no joystick support: the device is not even asked
        {16, true, false, true, 0, {0, 0}},    {16, true, true, true, 0, {0, 0}},
        {16, false, true, true, 1, {0, 1, 1}}, {16, false, false, false, 7, {0, 1}},
    };
    for (bool enabledBefore : {false, true}) {
        for (const auto& c : cases) {
            TestGame t;
            ProbingJoystick joy;
            joy.NumDevs = c.numDevs;
            joy.Present[0] = c.present0;
            joy.Present[1] = c.present1;
            joy.State.dwXpos = 30000;
            joy.State.dwYpos = 41000;
            t->P.joystick = &joy;
            t->JoyId = 7;
            t->JoyEnabled = enabledBefore;
            t->JoyButtonBit = {9, 9, 9, 9, 9};
            EXPECT_EQ(JoyCheck(t.g()), c.found);
            EXPECT_EQ(t->JoyId, c.joyId);
            EXPECT_EQ(t->JoyEnabled, c.found || enabledBefore);
            EXPECT_EQ(t->JoyButtonBit, (std::array<uint32_t, 5>{0, 1, 2, 4, 8}));
            std::vector<uint32_t> ids;
            for (const auto& q : joy.Queries) ids.push_back(q.Id);
            EXPECT_EQ(ids, c.queriedIds);
            for (std::size_t i = 0; i < joy.Queries.size(); ++i) {
                const auto& q = joy.Queries[i];
                EXPECT_EQ(q.Size, 52u);
                // Presence tests ask for nothing; the last query of a success reads the position.
                const bool reading = c.found && i + 1 == joy.Queries.size();
                EXPECT_EQ(q.Flags, reading ? 0x83u : 0u);
                EXPECT_EQ(q.X | q.Y | q.Buttons, 0u);
            }
            if (c.found) {
                EXPECT_EQ(t->JoyCenterX, 30000);
                EXPECT_EQ(t->JoyCenterY, 41000);
                // Later readings go to the joystick found.
                joy.Queries.clear();
                JoyDirection(t.g());
                JoyButton(t.g(), 2);
                ASSERT_EQ(joy.Queries.size(), 2u);
                EXPECT_EQ(joy.Queries[0].Id, static_cast<uint32_t>(c.joyId));
                EXPECT_EQ(joy.Queries[1].Id, static_cast<uint32_t>(c.joyId));
            }
        }
    }
}

TEST(JoyDirectionTest, ComparesWithTheCentreExactly) {
    struct Case {
        int dx, dy, expected;
    } cases[] = {
        {0, 0, 0},  {0, -1, 1}, {1, -1, 2},  {1, 0, 3},      {1, 1, 4},         {0, 1, 5},
        {-1, 1, 6}, {-1, 0, 7}, {-1, -1, 8}, {0, -32767, 1}, {32768, 32768, 4}, {-32767, 5000, 6},
    };
    for (const auto& c : cases) {
        TestGame t;
        EnableJoystick(t);
        t.Joy.State.dwXpos = static_cast<uint32_t>(static_cast<int>(kCentre) + c.dx);
        t.Joy.State.dwYpos = static_cast<uint32_t>(static_cast<int>(kCentre) + c.dy);
        // One unit off the centre is a deflection, and stays one frame after frame.
        EXPECT_EQ(JoyDirection(t.g()), c.expected) << c.dx << "," << c.dy;
        EXPECT_EQ(JoyDirection(t.g()), c.expected) << c.dx << "," << c.dy;
    }
}

TEST(JoyDirectionTest, WithoutAJoystickReadersAnswerNothingAndLeaveTheDeviceAlone) {
    TestGame t;
    t.Joy.NumDevs = 16;
    t.Joy.Present[0] = true;
    t.Joy.State.dwXpos = 5;
    t.Joy.State.dwButtons = 0xFF;
    ShotModeInput(t.g(), t.g());
    EXPECT_EQ(JoyDirection(t.g()), 0);
    for (int k = 0; k < 5; ++k) EXPECT_FALSE(JoyButton(t.g(), k));
    EXPECT_EQ(t.Joy.Queries, 0);
}

// A stick pulled out is at rest with nothing pressed until one is plugged in again, whatever the
// driver left in the answer: a failed query reading as (0, 0) would steer the ship up-left.
TEST(JoyDirectionTest, AStickPulledOutReadsAsTheCentreWithNoButtons) {
    TestGame t;
    ProbingJoystick joy;
    joy.Present[0] = true;
    joy.State.dwXpos = 30000;
    joy.State.dwYpos = 31000;
    joy.State.dwButtons = 3 | JOY_PAD_START;
    t->P.joystick = &joy;
    ASSERT_TRUE(JoyCheck(t.g()));
    EXPECT_TRUE(JoyButton(t.g(), 2));
    joy.Present[0] = false;
    for (bool scribble : {false, true}) {
        joy.ScribbleOnFailure = scribble;
        EXPECT_EQ(JoyDirection(t.g()), 0);
        EXPECT_FALSE(JoyButton(t.g(), 1));
        EXPECT_FALSE(JoyButton(t.g(), 2));
        EXPECT_FALSE(JoyStartPressed(t.g()));
    }
    joy.Present[0] = true;  // plugged in again: read at once, no menu command needed
    joy.State.dwXpos = 65535;
    EXPECT_EQ(JoyDirection(t.g()), 3);
    EXPECT_EQ(joy.Queries.back().Id, 0u);
}

// Wherever the game waits for Space, a pad's Start does as well, but only while the joystick is in
// use; both are read every time.
TEST(KeyPressedTest, APadsStartCountsAsSpaceOnly) {
    struct Case {
        bool joystick, start, space;
        bool spacePressed;
    } cases[] = {
        {false, false, false, false}, {false, true, false, false}, {false, false, true, true},
        {true, false, false, false},  {true, true, false, true},   {true, true, true, true},
        {true, false, true, true},
    };
    for (const auto& c : cases) {
        TestGame t;
        if (c.joystick) EnableJoystick(t);
        t.Joy.State.dwButtons = c.start ? JOY_PAD_START : 0;
        if (c.space) t.Keys.KeyDown(VK_SPACE);
        const int before = t.Joy.Queries;
        EXPECT_EQ(KeyPressed(t.g(), VK_SPACE), c.spacePressed) << c.joystick << c.start << c.space;
        EXPECT_EQ(t.Joy.Queries - before, c.joystick ? 1 : 0);
        EXPECT_FALSE(KeyPressed(t.g(), VK_X));
        EXPECT_FALSE(JoyButton(t.g(), 1) || JoyButton(t.g(), 2));  // Start is none of the numbered buttons
        EXPECT_EQ(JoyDirection(t.g()), 0);
    }
}

TEST(JoyButtonTest, EachIndexHasItsOwnBitAndIndexZeroIsNeverPressed) {
    struct Case {
        uint32_t buttons;
        std::array<bool, 5> expected;
    } cases[] = {
        {0x0, {false, false, false, false, false}},  {0x1, {false, true, false, false, false}},
        {0x2, {false, false, true, false, false}},   {0x4, {false, false, false, true, false}},
        {0x8, {false, false, false, false, true}},   {0xFFFFFFFF, {false, true, true, true, true}},
        {0x10, {false, false, false, false, false}},
    };
    for (const auto& c : cases) {
        TestGame t;
        EnableJoystick(t);
        t.Joy.State.dwButtons = c.buttons;
        for (int k = 0; k < 5; ++k) EXPECT_EQ(JoyButton(t.g(), k), c.expected[k]) << c.buttons << " k=" << k;
        EXPECT_FALSE(JoyButton(t.g(), -1));
        EXPECT_FALSE(JoyButton(t.g(), 5));
    }
}

TEST(ShotModeInputTest, TogglesOncePerPressAfterARelease) {
    enum Input { None, HoldZ, TapZ, HoldButton, Both };
    struct Case {
        const char* name;
        std::vector<Input> frames;
        std::vector<int> modes;  // ShotMode after each frame
    } cases[] = {
        // The first press after start-up does not toggle if the key is already down.
        {"held from start", {HoldZ, HoldZ, HoldZ, None, HoldZ, HoldZ, None, HoldZ}, {0, 0, 0, 0, 1, 1, 1, 0}},
        {"released first", {None, HoldZ, HoldZ, HoldZ, HoldZ, None, None, HoldZ}, {0, 1, 1, 1, 1, 1, 1, 0}},
        {"taps", {None, TapZ, TapZ, None, TapZ}, {0, 1, 0, 0, 1}},
        {"button", {None, HoldButton, HoldButton, None, HoldButton}, {0, 1, 1, 1, 0}},
        // Key and button together, or one handed over to the other, are still one press.
        {"both", {None, Both, HoldZ, HoldButton, Both, None, Both}, {0, 1, 1, 1, 1, 1, 0}},
    };
    for (const auto& c : cases) {
        TestGame t;
        EnableJoystick(t);
        ASSERT_EQ(c.frames.size(), c.modes.size());
        bool zDown = false;
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            const Input in = c.frames[i];
            const bool holdZ = in == HoldZ || in == Both;
            if (holdZ && !zDown) t.Keys.KeyDown(VK_Z);
            if (!holdZ && zDown) t.Keys.KeyUp(VK_Z);
            zDown = holdZ;
            if (in == TapZ) t.Keys.Tap(VK_Z);
            t.Joy.State.dwButtons = (in == HoldButton || in == Both) ? 1 : 0;
            t.Joy.Queries = 0;
            ShotModeInput(t.g(), t.g());
            EXPECT_EQ(t->ShotMode, c.modes[i]) << c.name << " frame " << i;
            EXPECT_EQ(t.Joy.Queries, 2) << c.name;  // the button is read at both steps every time
        }
    }
}

TEST(ShotModeInputTest, ReadsZThenButtonThenBothAgain) {
    TestGame t;
    RecordingKeyboard rec;
    rec.Keys = &t.Keys;
    t->P.keys = &rec;
    t.Keys.KeyDown(VK_Z);
    ShotModeInput(t.g(), t.g());
    EXPECT_EQ(rec.Reads, (std::vector<int>{VK_Z, VK_Z}));
}

namespace {
// A clock that writes down every idle and advances by one tick whatever it is asked (a sleep that
// wakes early).
struct RecordingClock : Clock {
    VirtualClock Inner;
    bool OneTickPerIdle = false;
    std::vector<uint32_t> Idles;
    explicit RecordingClock(uint32_t start) : Inner(start) {}
    uint32_t Now() override { return Inner.Now(); }
    void Idle(uint32_t ms) override {
        Idles.push_back(ms);
        Inner.Idle(OneTickPerIdle ? 0 : ms);
    }
};
}  // namespace

TEST(WaitMsTest, ReturnsOnTheFirstTickPastTheWaitWhereverTheClockStands) {
    struct Case {
        uint32_t start;
        int32_t n;
        uint32_t elapsed;
    } cases[] = {
        {0, 38, 39},
        {0, 10, 11},
        {0, 1, 2},
        {0, 2, 3},
        {0, 3, 4},
        {0, 0, 1},  // a zero wait still lets one tick pass
        {0, -1, 0},
        {0, -1000, 0},
        {0, INT32_MIN, 0},
        {0, 1000, 1001},
        {0x7FFFFFF0u, 38, 39},  // across the clock's sign boundary
        {0x7FFFFFFFu, 0, 1},
        {0xFFFFFFF0u, 38, 39},  // across its wrap
        {0xFFFFFFFFu, 10, 11},
    };
    for (bool oneTick : {false, true}) {
        for (const auto& c : cases) {
            TestGame t;
            RecordingClock clock(c.start);
            clock.OneTickPerIdle = oneTick;
            t->P.clock = &clock;
            WaitMs(t.g(), c.n);
            EXPECT_EQ(clock.Now() - c.start, c.elapsed) << c.start << " " << c.n << " oneTick=" << oneTick;
            EXPECT_EQ(t.Events.Count, 0);  // the window is never serviced during a wait
        }
    }
}

TEST(WaitMsTest, SleepsMostOfTheWaitAndWatchesTheLastTicks) {
    TestGame t;
    RecordingClock clock(0);
    t->P.clock = &clock;
    WaitMs(t.g(), 38);
    EXPECT_EQ(clock.Idles, (std::vector<uint32_t>{36, 0, 0, 0}));
    clock.Idles.clear();
    WaitMs(t.g(), 100000);
    EXPECT_LE(clock.Idles.size(), 4u);
}

TEST(WaitMsTest, TheVirtualClockAdvancesByExactlyWhatEachWaitNeeds) {
    TestGame t;
    WaitMs(t.g(), 38);
    EXPECT_EQ(ClockNow(t.g()), 39u);
    WaitMs(t.g(), 10);
    EXPECT_EQ(ClockNow(t.g()), 50u);
    WaitMs(t.g(), -3);
    EXPECT_EQ(ClockNow(t.g()), 50u);
}
