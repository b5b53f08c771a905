// How a stick reading from the game-controller library becomes the position a joystick driver
// reports: axes over 0..65535, a small dead zone round the middle snapped to the centre value (as
// a driver's calibration would), a hat at full deflection, buttons as a bit word (button 1 in bit 0).
//
// A standard pad the library knows by name is read by its parts instead: its left stick and d-pad
// become one of eight directions at full deflection (a resting stick, inside its dead zone, reads
// exactly the centre), and its buttons do what the player's pad layout says: by default South is
// button 2 (fire), West and East are button 1 (shot mode) and Start sets JOY_PAD_START and
// JOY_PAD_PAUSE.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "core/Devices.h"

constexpr uint32_t kJoyAxisCentre = 32767;
constexpr int kJoyDeadZone = 2500;  // of 32768 either side
constexpr int kJoyRawButtons = 28;  // the top four bits of the button word belong to a pad's roles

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

// A standard pad's buttons by the game-controller library's numbers and names (as
// SDL_GameControllerGetStringForButton writes them): bit n of a button mask is button n.
constexpr std::array<std::string_view, 21> kPadButtonNames = {"a",
                                                              "b",
                                                              "x",
                                                              "y",
                                                              "back",
                                                              "guide",
                                                              "start",
                                                              "leftstick",
                                                              "rightstick",
                                                              "leftshoulder",
                                                              "rightshoulder",
                                                              "dpup",
                                                              "dpdown",
                                                              "dpleft",
                                                              "dpright",
                                                              "misc1",
                                                              "paddle1",
                                                              "paddle2",
                                                              "paddle3",
                                                              "paddle4",
                                                              "touchpad"};
enum PadButtonNumber : int { PadA = 0, PadB = 1, PadX = 2, PadStart = 6, PadLeftShoulder = 9 };

inline std::optional<int> PadButtonNamed(std::string_view name) {
    for (std::size_t i = 0; i < kPadButtonNames.size(); ++i)
        if (kPadButtonNames[i] == name) return static_cast<int>(i);
    return std::nullopt;
}

constexpr uint32_t PadBit(int button) {
    return button >= 0 && button < 32 ? 1u << button : 0u;
}

// Which of a pad's buttons do what, as masks of button numbers; the player may choose others. Start
// and Pause may share a button: Start is read on the title, the credits, the ending and once the
// ship is lost, Pause only while it flies.
struct PadLayout {
    uint32_t Fire = PadBit(PadA);
    uint32_t ShotMode = PadBit(PadX) | PadBit(PadB);
    uint32_t Start = PadBit(PadStart);
    uint32_t Pause = PadBit(PadStart);
    uint32_t Abandon = 0;
    uint32_t Slow = PadBit(PadLeftShoulder);
    // The buttons held at the pad's last reading, for the controls dialog to bind by pressing.
    mutable uint32_t Seen = 0;
};

// The parts of a standard pad the game reads. Stick axes as the library gives them, -32768..32767
// with down positive. The four named buttons and the mask add up.
struct PadReading {
    int16_t X = 0;
    int16_t Y = 0;
    uint8_t Dpad = 0;  // JoyHat bits
    bool South = false, East = false, West = false, Start = false, LeftShoulder = false;
    uint32_t Buttons = 0;  // by the library's numbers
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
inline void FillPadInfo(const PadReading& r, JOYINFOEX& info, const PadLayout& layout = {}) {
    StickReading s;
    s.Hat = r.Dpad ? r.Dpad : PadStickDirection(r.X, r.Y);
    uint32_t held = r.Buttons;
    if (r.South) held |= PadBit(PadA);
    if (r.East) held |= PadBit(PadB);
    if (r.West) held |= PadBit(PadX);
    if (r.Start) held |= PadBit(PadStart);
    if (r.LeftShoulder) held |= PadBit(PadLeftShoulder);
    layout.Seen = held;
    if (held & layout.ShotMode) s.Buttons |= 1;
    if (held & layout.Fire) s.Buttons |= 2;
    if (held & layout.Start) s.Buttons |= JOY_PAD_START;
    if (held & layout.Pause) s.Buttons |= JOY_PAD_PAUSE;
    if (held & layout.Abandon) s.Buttons |= JOY_PAD_ABANDON;
    if (held & layout.Slow) s.Buttons |= JOY_PAD_SLOW;
    FillJoyInfo(s, info);
}
