// How a stick reading from the game-controller library becomes the position a joystick driver
// reports: axes over 0..65535, a small dead zone round the middle snapped to the centre value (as
// a driver's calibration would), a hat at full deflection, buttons as a bit word (button 1 in bit 0).
//
// A standard pad the library knows by name is read by its parts instead: its left stick and d-pad
// become one of eight directions at full deflection (a resting stick, inside its dead zone, reads
// exactly the centre), South is button 2 (fire), West and East are button 1 (shot mode) and Start
// sets JOY_PAD_START.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "core/Devices.h"

constexpr uint32_t kJoyAxisCentre = 32767;
constexpr int kJoyDeadZone = 2500;  // of 32768 either side
constexpr int kJoyRawButtons = 30;  // the top two bits of the button word are a pad's Start and slow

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

// The parts of a standard pad the game reads. Stick axes as the library gives them, -32768..32767
// with down positive.
struct PadReading {
    int16_t X = 0;
    int16_t Y = 0;
    uint8_t Dpad = 0;  // JoyHat bits
    bool South = false, East = false, West = false, Start = false, LeftShoulder = false;
};

// A stick held within a fifth of its travel from the middle is at rest.
constexpr double kPadDeadZone = 0.2 * 32767;

// The stick's direction as JoyHat bits: nothing inside the dead zone, else the nearest of the eight
// directions, each owning the 45 degrees round it.
inline uint8_t PadStickDirection(int16_t x, int16_t y) {
    const double dx = x, dy = y;
    if (std::hypot(dx, dy) <= kPadDeadZone) return 0;
    // tan 22.5 degrees: nearer an axis than this, the stick points along that axis alone.
    constexpr double kSectorEdge = 0.41421356237309503;
    uint8_t hat = 0;
    if (std::abs(dy) > std::abs(dx) * kSectorEdge) hat |= dy < 0 ? JoyHatUp : JoyHatDown;
    if (std::abs(dx) > std::abs(dy) * kSectorEdge) hat |= dx < 0 ? JoyHatLeft : JoyHatRight;
    return hat;
}

// The d-pad, when any of it is pressed, steers; otherwise the stick does.
inline void FillPadInfo(const PadReading& r, JOYINFOEX& info) {
    StickReading s;
    s.Hat = r.Dpad ? r.Dpad : PadStickDirection(r.X, r.Y);
    if (r.West || r.East) s.Buttons |= 1;
    if (r.South) s.Buttons |= 2;
    if (r.Start) s.Buttons |= JOY_PAD_START;
    if (r.LeftShoulder) s.Buttons |= JOY_PAD_SLOW;
    FillJoyInfo(s, info);
}
