// How a stick reading from the game-controller library becomes the position a joystick driver
// reports: axes over 0..65535, a small dead zone round the middle snapped to the centre value (as
// a driver's calibration would), a hat at full deflection, buttons as a bit word (button 1 in bit 0).
#pragma once

#include <cstdint>
#include <cstdlib>

#include "core/Devices.h"

constexpr uint32_t kJoyAxisCentre = 32767;
constexpr int kJoyDeadZone = 2500;  // of 32768 either side

enum JoyHat : uint8_t { JoyHatUp = 1, JoyHatRight = 2, JoyHatDown = 4, JoyHatLeft = 8 };

struct StickReading {
    int16_t X = 0;
    int16_t Y = 0;
    uint8_t Hat = 0;  // JoyHat bits
    uint32_t Buttons = 0;
};

inline uint32_t JoyAxisPosition(int16_t raw) {
    if (std::abs(static_cast<int>(raw)) <= kJoyDeadZone) return kJoyAxisCentre;
    return static_cast<uint32_t>(static_cast<int32_t>(raw) + 32768);
}

inline void FillJoyInfo(const StickReading& r, JOYINFOEX& info) {
    info.dwXpos = JoyAxisPosition(r.X);
    info.dwYpos = JoyAxisPosition(r.Y);
    if (r.Hat & JoyHatLeft) info.dwXpos = 0;
    if (r.Hat & JoyHatRight) info.dwXpos = 65535;
    if (r.Hat & JoyHatUp) info.dwYpos = 0;
    if (r.Hat & JoyHatDown) info.dwYpos = 65535;
    info.dwButtons = r.Buttons;
}
