/*
 * Checks how raw stick and pad readings become the positions and button bits the game reads. The
 * mapping functions are called directly for exact numbers, and small fake devices also put
 * FillJoyInfo and FillPadInfo behind joyGetPosEx so that the game's own readers judge the result.
 * JoyCheck must run while the device is at rest, since it records that position as the centre.
 * JoyDirection then takes one unit off it as a deflection, so the mapping has to flatten small
 * offsets to one exact value.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/JoyMapping.h"
#include "platform/Services.h"
#include "support/Fakes.h"

// Outside the dead zone the position is raw + 32768, not rescaled: -2501 gives 30267 and 2501
// gives 35269. The edges at -2500 and 2500 still belong to the centre.
TEST(JoyMappingTest, AxesSpanTheDriverRangeWithASmallDeadZoneAtTheCentre) {
    struct Case {
        int16_t raw;
        uint32_t position;
    } cases[] = {
        {-32768, 0},         {-2501, 30267},         {-2500, kJoyAxisCentre}, {-1, kJoyAxisCentre}, {0, kJoyAxisCentre},
        {1, kJoyAxisCentre}, {2500, kJoyAxisCentre}, {2501, 35269},           {32767, 65535},
    };
    for (const auto& c : cases) EXPECT_EQ(JoyAxisPosition(c.raw), c.position) << c.raw;
}

// Positive y points down, so up is position 0 and a raw y of -20000 gives 12768.
TEST(JoyMappingTest, AHatIsFullDeflectionOverTheStick) {
    struct Case {
        int16_t x, y;
        uint8_t hat;
        uint32_t expectX, expectY;
    } cases[] = {
        {0, 0, 0, kJoyAxisCentre, kJoyAxisCentre},
        {0, 0, JoyHatUp, kJoyAxisCentre, 0},
        {0, 0, JoyHatRight | JoyHatDown, 65535, 65535},
        {-20000, 0, JoyHatLeft, 0, kJoyAxisCentre},
        {20000, 20000, JoyHatLeft | JoyHatUp, 0, 0},  // the hat wins over the stick
        {20000, -20000, 0, 52768, 12768},
    };
    for (const auto& c : cases) {
        JOYINFOEX info{};
        FillJoyInfo({c.x, c.y, c.hat, 0x5}, info);
        EXPECT_EQ(info.dwXpos, c.expectX);
        EXPECT_EQ(info.dwYpos, c.expectY);
        EXPECT_EQ(info.dwButtons, 0x5u);
    }
}

// A stick that rests a little off its middle, read through the mapping: the game, which compares
// with the centre exactly, sees it at rest.
TEST(JoyMappingTest, AStickRestingSlightlyOffItsMiddleGivesNoDirection) {
    struct MappedStick : JoystickDevice {
        StickReading Now;
        uint32_t joyGetNumDevs() override { return 16; }
        uint32_t joyGetPosEx(uint32_t id, JOYINFOEX& info) override {
            if (id != 0) return 167;
            FillJoyInfo(Now, info);
            return 0;
        }
    };
    TestGame t;
    MappedStick stick;
    // Off the middle on both axes but inside the dead zone, so JoyCheck records the exact centre
    // rather than this offset.
    stick.Now = {-300, 420, 0, 0};
    t->P.joystick = &stick;
    ASSERT_TRUE(JoyCheck(t.g()));
    for (int16_t jitter : {-900, 0, 1200}) {
        stick.Now = {jitter, static_cast<int16_t>(-jitter), 0, 0};
        EXPECT_EQ(JoyDirection(t.g()), 0);
    }
    stick.Now = {0, 0, JoyHatDown | JoyHatLeft, 0};
    EXPECT_EQ(JoyDirection(t.g()), 6);
    // Full right and full up give direction 2, and button word 2 is the bit of button 2.
    stick.Now = {32767, -32768, 0, 2};
    EXPECT_EQ(JoyDirection(t.g()), 2);
    EXPECT_TRUE(JoyButton(t.g(), 2));
}

namespace {
// Percent of full travel as a raw axis value: 100 gives 32767, and 101 would give 33095, too large
// for int16_t.
int16_t Percent(double p) {
    return static_cast<int16_t>(std::lround(p * 32767 / 100));
}

// The direction code the game makes of a pad's reading, with the centre a resting pad reports.
int PadDirection(const PadReading& r) {
    struct Pad : JoystickDevice {
        PadReading Now;
        uint32_t joyGetNumDevs() override { return 16; }
        uint32_t joyGetPosEx(uint32_t, JOYINFOEX& info) override {
            FillPadInfo(Now, info);
            return 0;
        }
    } pad;
    TestGame t;
    t->P.joystick = &pad;
    JoyCheck(t.g());
    // Set only after JoyCheck; otherwise the deflected reading would become the centre and every
    // direction would come out as 0.
    pad.Now = r;
    return JoyDirection(t.g());
}
}  // namespace

// Sectors are 45 degrees wide with edges at 22.5, 67.5 and so on, so 22 degrees is still up and 23
// is up-right. The rest zone goes by distance, not by axis: 21% at 45 degrees is only about 15% on
// each axis, yet gives direction 2.
TEST(PadMappingTest, TheStickRestsWithinAFifthOfItsTravelAndOutsideFollowsItsAngleInEightSectors) {
    struct Case {
        double percent, degrees;  // degrees clockwise from straight up
        int direction;
    } cases[] = {
        {0, 0, 0},     {19, 0, 0},    {19, 45, 0},  {19, 200, 0},  {19.99, 300, 0}, {21, 0, 1},    {21, 45, 2},
        {21, 90, 3},   {21, 135, 4},  {21, 180, 5}, {21, 225, 6},  {21, 270, 7},    {21, 315, 8},  {100, 22, 1},
        {100, 23, 2},  {100, 67, 2},  {100, 68, 3}, {100, 112, 3}, {100, 113, 4},   {100, 202, 5}, {100, 203, 6},
        {100, 337, 8}, {100, 338, 1}, {60, 100, 3}, {100, 359, 1}, {141, 45, 2},  // a square stick's corner reaches
                                                                                  // past the circle
    };
    for (const auto& c : cases) {
        const double rad = c.degrees * std::acos(-1.0) / 180;
        const double x = std::clamp(std::sin(rad) * c.percent, -100.0, 100.0);
        // Negated because y grows downwards while 0 degrees is straight up.
        const double y = std::clamp(-std::cos(rad) * c.percent, -100.0, 100.0);
        PadReading r;
        r.X = Percent(x);
        r.Y = Percent(y);
        EXPECT_EQ(PadDirection(r), c.direction) << c.percent << "% at " << c.degrees << " degrees";
    }
    PadReading corner;
    // The lowest int16_t, which Percent never yields here and whose negation does not fit the
    // type.
    corner.X = -32768;
    corner.Y = -32768;
    EXPECT_EQ(PadDirection(corner), 8);
}

// If the stick were added to the d-pad, full right with up would read as 2 instead of 1.
TEST(PadMappingTest, TheDpadSteersOverTheStickAndButtonsTakeTheGamesNumbers) {
    struct Case {
        PadReading pad;
        int direction;
        uint32_t buttons;
    } cases[] = {
        {{0, 0, JoyHatUp, false, false, false, false}, 1, 0},
        {{0, 0, JoyHatDown | JoyHatLeft, false, false, false, false}, 6, 0},
        {{32767, 0, JoyHatUp, false, false, false, false}, 1, 0},  // the stick is not added to the d-pad
        {{32767, 0, 0, false, false, false, false}, 3, 0},
        {{0, 0, 0, true, false, false, false}, 0, 2},  // South fires
        {{0, 0, 0, false, true, false, false}, 0, 1},  // East and West toggle the shot mode
        {{0, 0, 0, false, false, true, false}, 0, 1},
        {{0, 0, 0, false, true, true, false}, 0, 1},
        // Start is Space and, while the ship flies, the pause button.
        {{0, 0, 0, false, false, false, true}, 0, JOY_PAD_START | JOY_PAD_PAUSE},
        {{0, 0, 0, true, true, false, true}, 0, 3 | JOY_PAD_START | JOY_PAD_PAUSE},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PadDirection(c.pad), c.direction);
        JOYINFOEX info{};
        FillPadInfo(c.pad, info);
        EXPECT_EQ(info.dwButtons, c.buttons);
    }
    // At rest a pad reports exactly the middle of the driver's range.
    JOYINFOEX info{};
    // About 19.6% from the middle in all, so still inside the rest zone.
    FillPadInfo({Percent(-19), Percent(5), 0, false, false, false, false}, info);
    EXPECT_EQ(info.dwXpos, kJoyAxisCentre);
    EXPECT_EQ(info.dwYpos, kJoyAxisCentre);
}
