// The trace of a session: one line per music command string sent and per sound effect played,
// each prefixed with the number of event servicings so far. Decorators sit in front of the real
// devices and pass everything on.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>

#include "core/State.h"

class TraceLog {
public:
    // Appends to `file`; `servicings` is read at every line.
    TraceLog(const std::filesystem::path& file, const uint64_t& servicings);
    bool Good() const { return out_.good(); }
    void Line(std::string_view text);

private:
    std::ofstream out_;
    const uint64_t& servicings_;
};

class TracingMci : public MciDevice {
public:
    TracingMci(MciDevice& inner, TraceLog& log) : inner_(inner), log_(log) {}
    uint32_t mciSendString(const std::string& command, std::string* reply, int replyLength) override;

private:
    MciDevice& inner_;
    TraceLog& log_;
};

// Names the effect by comparing it with the two sounds the game loaded.
class TracingWave : public WaveOut {
public:
    TracingWave(WaveOut& inner, TraceLog& log, const GameState& g) : inner_(inner), log_(log), g_(g) {}
    void sndPlaySound(const std::vector<uint8_t>& image) override;

private:
    WaveOut& inner_;
    TraceLog& log_;
    const GameState& g_;
};
