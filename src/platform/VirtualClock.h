// A simulated millisecond clock: it stands still until something idles on it, and then advances by
// exactly the time idled (at least one tick).
#pragma once

#include "core/Devices.h"

class VirtualClock : public Clock {
public:
    explicit VirtualClock(uint32_t start = 0) : now_(start) {}
    uint32_t Now() override { return now_; }
    void Idle(uint32_t ms) override { now_ += ms == 0 ? 1 : ms; }
    void Set(uint32_t ms) { now_ = ms; }
    void Advance(uint32_t ms) { now_ += ms; }

private:
    uint32_t now_;
};
