// The real millisecond clock: milliseconds since an arbitrary start, wrapping at 2^32.
#pragma once

#include <chrono>
#include <thread>

#include "core/Devices.h"

class SystemClock : public Clock {
public:
    explicit SystemClock(uint32_t offset = 0) : start_(std::chrono::steady_clock::now()), offset_(offset) {}
    uint32_t Now() override { return Reading(Elapsed(std::chrono::steady_clock::now())); }
    // Idle(0) sleeps to the next tick of this clock rather than spinning, so the last moments of a
    // wait cost a few wake-ups instead of a whole core, and the wait still ends on its tick.
    void Idle(uint32_t ms) override {
        if (ms > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
            return;
        }
        auto next = Elapsed(std::chrono::steady_clock::now()) + std::chrono::milliseconds(1);
        std::this_thread::sleep_until(start_ + next);
    }
    // The ticks fall on whole milliseconds from the start, so a wait is one sleep to the tick it
    // ends on: one wake-up a wait, where watching the last ticks took three or four.
    void IdlePast(uint32_t since, int32_t n) override {
        for (;;) {
            const std::chrono::milliseconds elapsed = Elapsed(std::chrono::steady_clock::now());
            const int64_t passed = ClockDiff(Reading(elapsed), since);
            if (passed > n) return;
            std::this_thread::sleep_until(start_ + elapsed + std::chrono::milliseconds(n + 1 - passed));
        }
    }

private:
    uint32_t Reading(std::chrono::milliseconds elapsed) const {
        return offset_ + static_cast<uint32_t>(elapsed.count());
    }
    std::chrono::milliseconds Elapsed(std::chrono::steady_clock::time_point t) const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(t - start_);
    }
    std::chrono::steady_clock::time_point start_;
    uint32_t offset_;
};
