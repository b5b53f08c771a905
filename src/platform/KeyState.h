// Key-state words kept from key events: bit 15 while the key is held, bit 0 once it has been
// pressed since that key's previous query. Auto-repeat is the caller's to drop.
#pragma once

#include <array>
#include <cstdint>

#include "core/Devices.h"

class KeyStateTable : public Keyboard {
public:
    void KeyDown(int vk) {
        if (!Valid(vk)) return;
        held_[vk] = true;
        pressed_[vk] = true;
    }
    void KeyUp(int vk) {
        if (Valid(vk)) held_[vk] = false;
    }
    // Down and up at once: pressed since the last query, but not held.
    void Tap(int vk) {
        KeyDown(vk);
        KeyUp(vk);
    }
    // Held, as found when the window gets the keyboard back: no fresh press.
    void Hold(int vk) {
        if (Valid(vk)) held_[vk] = true;
    }
    void ReleaseAll() { held_.fill(false); }
    bool HeldNow(int vk) override { return Valid(vk) && held_[vk]; }
    uint16_t GetAsyncKeyState(int vk) override {
        if (!Valid(vk)) return 0;
        uint16_t word = static_cast<uint16_t>((held_[vk] ? 0x8000 : 0) | (pressed_[vk] ? 1 : 0));
        pressed_[vk] = false;
        return word;
    }

private:
    static bool Valid(int vk) { return vk >= 0 && vk < 256; }
    std::array<bool, 256> held_{};
    std::array<bool, 256> pressed_{};
};
