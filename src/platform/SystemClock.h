// The real millisecond clock: milliseconds since an arbitrary start, wrapping at 2^32.
#pragma once

#include <chrono>
#include <thread>

#include "platform/Platform.h"

class SystemClock : public Clock {
public:
    explicit SystemClock(uint32_t offset = 0) : start_(std::chrono::steady_clock::now()), offset_(offset) {}
    uint32_t Now() override {
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_);
        return offset_ + static_cast<uint32_t>(ms.count());
    }
    void Idle(uint32_t ms) override {
        if (ms == 0)
            std::this_thread::yield();
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }

private:
    std::chrono::steady_clock::time_point start_;
    uint32_t offset_;
};
