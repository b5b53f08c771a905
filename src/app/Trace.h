// The trace of a session: one line per call of the music device (written as the command string it
// stands for) and per sound effect played, each prefixed with the number of event servicings so
// far. Decorators sit in front of the real devices and pass everything on.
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

// Writes each call as the command string it stands for.
class TracingMusic : public MusicDevice {
public:
    TracingMusic(MusicDevice& inner, TraceLog& log) : inner_(inner), log_(log) {}
    bool Open(const std::filesystem::path& dir, const std::string& name) override;
    void Close() override;
    void Play() override;
    void PlayFromStart() override;
    void Stop() override;
    void SeekToStart() override;
    MusicMode Mode() override;
    // Not a command string of its own (it follows the repeat flag the play command carries), so
    // not a line of the trace.
    void SetRepeat(bool on) override { inner_.SetRepeat(on); }
    uint32_t LengthMs() override;
    uint32_t PositionMs() override;

private:
    MusicDevice& inner_;
    TraceLog& log_;
};

// Names the effect by comparing it with the two sounds the game loaded.
class TracingEffects : public EffectsDevice {
public:
    TracingEffects(EffectsDevice& inner, TraceLog& log, const PlayState& g) : inner_(inner), log_(log), g_(g) {}
    void Play(const std::vector<uint8_t>& image) override;

private:
    EffectsDevice& inner_;
    TraceLog& log_;
    const PlayState& g_;
};
