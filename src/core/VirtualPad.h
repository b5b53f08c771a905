// A pad that exists only in software, for scripted sessions: the script plugs it in, presses its
// buttons and moves its stick the way a player would, and the game reads it through the joystick
// like any pad in the machine.
#pragma once

#include <cstdint>

enum class PadButton { South, East, West, North, Start, DpadUp, DpadDown, DpadLeft, DpadRight, LeftShoulder, Count };

struct VirtualPad {
    virtual ~VirtualPad() = default;
    // A pad plugged in comes at rest; plugging in one already in, or pulling out one already out,
    // does nothing.
    virtual void Plug() = 0;
    virtual void Unplug() = 0;
    virtual void SetButton(PadButton button, bool down) = 0;
    // The left stick, -32768..32767 on each axis, down positive.
    virtual void SetStick(int16_t x, int16_t y) = 0;
};
