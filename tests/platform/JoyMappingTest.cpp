#include <gtest/gtest.h>

#include "platform/JoyMapping.h"
#include "platform/Services.h"
#include "support/Fakes.h"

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
    stick.Now = {-300, 420, 0, 0};
    t->P.joystick = &stick;
    ASSERT_TRUE(JoyCheck(t.g()));
    for (int16_t jitter : {-900, 0, 1200}) {
        stick.Now = {jitter, static_cast<int16_t>(-jitter), 0, 0};
        EXPECT_EQ(JoyDirection(t.g()), 0);
    }
    stick.Now = {0, 0, JoyHatDown | JoyHatLeft, 0};
    EXPECT_EQ(JoyDirection(t.g()), 6);
    stick.Now = {32767, -32768, 0, 2};
    EXPECT_EQ(JoyDirection(t.g()), 2);
    EXPECT_TRUE(JoyButton(t.g(), 2));
}
