// Keyboard, joystick, the millisecond clock and the wait that paces every loop. Every reader polls
// its device at the moment it is called; nothing is buffered.
#include "core/Numeric.h"
#include "platform/Services.h"

namespace {
constexpr uint32_t kJoyInfoSize = 52;
constexpr uint32_t kJoyReadFlags = JOY_RETURNX | JOY_RETURNY | JOY_RETURNBUTTONS;  // 0x83
constexpr int kShotModeButton = 1;

// One query of the joystick. A reading that fails (the stick was pulled out) is the stick at rest
// with no button down, so the ship stays put until a stick is plugged in again.
JOYINFOEX ReadJoystickOn(JoystickDevice& device, const DeviceState& g, uint32_t id, uint32_t flags,
                         uint32_t* result = nullptr) {
    JOYINFOEX info{};
    info.dwSize = kJoyInfoSize;
    info.dwFlags = flags;
    uint32_t r = device.joyGetPosEx(id, info);
    if (result) *result = r;
    if (r != 0) {
        info.dwXpos = static_cast<uint32_t>(g.JoyCenterX);
        info.dwYpos = static_cast<uint32_t>(g.JoyCenterY);
        info.dwButtons = 0;
    }
    return info;
}

JOYINFOEX ReadJoystick(DeviceState& g, uint32_t id, uint32_t flags, uint32_t* result = nullptr) {
    return ReadJoystickOn(*g.P.joystick, g, id, flags, result);
}

bool JoystickPresent(DeviceState& g, uint32_t id) {
    uint32_t result = 1;
    ReadJoystick(g, id, 0, &result);
    return result == 0;
}

uint16_t Key(DeviceState& g, int vk) {
    return g.P.keys->GetAsyncKeyState(vk);
}
}  // namespace

bool JoyCheck(DeviceState& g) {
    g.JoyButtonBit = {0, 1, 2, 4, 8};
    if (g.P.joystick->joyGetNumDevs() == 0) return false;
    if (JoystickPresent(g, 0)) {
        g.JoyId = 0;
    } else if (JoystickPresent(g, 1)) {
        g.JoyId = 1;
    } else {
        return false;  // JoyEnabled is the caller's to act on
    }
    g.JoyEnabled = true;
    // The stick is taken to be at rest now: this reading is its neutral position from here on.
    JOYINFOEX rest = ReadJoystick(g, static_cast<uint32_t>(g.JoyId), kJoyReadFlags);
    g.JoyCenterX = static_cast<int32_t>(rest.dwXpos);
    g.JoyCenterY = static_cast<int32_t>(rest.dwYpos);
    return true;
}

int DirectionCode(bool up, bool right, bool down, bool left) {
    int d = 0;
    if (up) d = 1;
    if (right) d = 3;
    if (down) d = 5;
    if (left) d = 7;
    if (up && right) d = 2;
    if (up && left) d = 8;
    if (down && right) d = 4;
    if (down && left) d = 6;
    return d;
}

int JoyDirection(DeviceState& g, uint32_t* buttons) {
    if (buttons) *buttons = 0;
    if (!g.JoyEnabled) return 0;
    JOYINFOEX info = ReadJoystick(g, static_cast<uint32_t>(g.JoyId), kJoyReadFlags);
    if (buttons) *buttons = info.dwButtons;
    const int32_t x = static_cast<int32_t>(info.dwXpos);
    const int32_t y = static_cast<int32_t>(info.dwYpos);
    // Any reading off the recorded centre is a deflection; the device's own calibration is the
    // only dead zone.
    return DirectionCode(y<g.JoyCenterY, x> g.JoyCenterX, y > g.JoyCenterY, x < g.JoyCenterX);
}

bool JoyButton(DeviceState& g, int k) {
    if (!g.JoyEnabled) return false;
    if (k < 0 || k >= static_cast<int>(g.JoyButtonBit.size())) return false;
    JOYINFOEX info = ReadJoystick(g, static_cast<uint32_t>(g.JoyId), kJoyReadFlags);
    return (g.JoyButtonBit[static_cast<std::size_t>(k)] & info.dwButtons) != 0;
}

int KeyDirection(DeviceState& g) {
    int d = 0;
    if (Key(g, VK_UP)) d = 1;
    if (Key(g, VK_RIGHT)) d = 3;
    if (Key(g, VK_DOWN)) d = 5;
    if (Key(g, VK_LEFT)) d = 7;
    // Each diagonal reads both keys afresh: the reads above have already used up any press made
    // since the last frame, so only keys held now make a diagonal.
    auto both = [&g](int a, int b) {
        uint16_t first = Key(g, a);
        uint16_t second = Key(g, b);
        return (first & second) != 0;
    };
    if (both(VK_UP, VK_RIGHT)) d = 2;
    if (both(VK_UP, VK_LEFT)) d = 8;
    if (both(VK_DOWN, VK_RIGHT)) d = 4;
    if (both(VK_DOWN, VK_LEFT)) d = 6;
    // Forget presses made since the previous frame, so a tap lasts one frame.
    Key(g, VK_UP);
    Key(g, VK_RIGHT);
    Key(g, VK_DOWN);
    Key(g, VK_LEFT);
    return d;
}

bool SlowHeld(DeviceState& g, uint32_t padButtons) {
    if (!g.P.SlowKey) return false;
    return Key(g, VK_SHIFT) != 0 || (padButtons & JOY_PAD_SLOW) != 0;
}

void ShotModeInput(PlayState& g, DeviceState& devices) {
    // Both the key and the button are read every time, in this order.
    const bool key = Key(devices, VK_Z) != 0;
    const bool button = JoyButton(devices, kShotModeButton);
    if ((key || button) && g.ShotKeyReleased) {
        g.ShotMode = static_cast<uint8_t>(g.ShotMode + 1);
        if (g.ShotMode == 2) g.ShotMode = 0;
    }
    const bool keyUp = Key(devices, VK_Z) == 0;
    const bool buttonUp = !JoyButton(devices, kShotModeButton);
    g.ShotKeyReleased = keyUp && buttonUp;
}

bool PadRoleHeld(const DeviceState& g, JoystickDevice& device, uint32_t role) {
    if (!g.JoyEnabled) return false;
    JOYINFOEX info = ReadJoystickOn(device, g, static_cast<uint32_t>(g.JoyId), kJoyReadFlags);
    return (info.dwButtons & role) != 0;
}

bool PadStartHeld(const DeviceState& g, JoystickDevice& device) {
    return PadRoleHeld(g, device, JOY_PAD_START);
}

bool PadPlugged(const DeviceState& g, JoystickDevice& device) {
    uint32_t result = 1;
    ReadJoystickOn(device, g, static_cast<uint32_t>(g.JoyId), kJoyReadFlags, &result);
    return result == 0;
}

bool JoyStartPressed(DeviceState& g) {
    return PadStartHeld(g, *g.P.joystick);
}

bool KeyPressed(DeviceState& g, int vk) {
    const bool key = Key(g, vk) != 0;
    // A pad's Start is Space wherever the game waits for Space. Both are read every time, so a
    // read that forgets an earlier Space also looks at the pad.
    if (vk == VK_SPACE) return JoyStartPressed(g) || key;
    return key;
}

// Waits until more than n milliseconds have passed since the call. The window gets no servicing
// meanwhile.
void WaitMs(DeviceState& g, int32_t n) {
    Clock& clock = *g.P.clock;
    const uint32_t t0 = clock.Now();
    const uint32_t t1 = clock.Now();
    if (ClockDiff(t1, t0) > n) return;
    clock.IdlePast(t0, n);
}

uint32_t ClockNow(DeviceState& g) {
    return g.P.clock->Now() - g.PausedTime;
}
