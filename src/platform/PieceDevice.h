// The music device over a player that can load, start, pause and halt one piece: the device keeps
// where the piece stands (at its start, paused, playing, at its end), the player only sounds it.
// The player is the audio library's; tests give it a fake.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "core/Devices.h"

struct MusicPlayer {
    virtual ~MusicPlayer() = default;
    virtual bool Load(const std::filesystem::path& file) = 0;  // false: nothing can be played
    virtual void Unload() = 0;
    virtual void Start() = 0;  // from the beginning
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void Halt() = 0;
    virtual bool Finished() = 0;  // the started piece has played to its end
    // Whether the piece starts again by itself at its end, and so never finishes.
    virtual void SetRepeat(bool) {}
    // Milliseconds of the loaded piece (0 if unknown), and how far it has been played since its start.
    virtual uint32_t LengthMs() = 0;
    virtual uint32_t PositionMs() = 0;
};

class PieceDevice : public MusicDevice {
public:
    explicit PieceDevice(MusicPlayer& player) : player_(player) {}
    bool Open(const std::filesystem::path& dir, const std::string& name) override;
    void Close() override;
    void Play() override;
    void PlayFromStart() override;
    void Stop() override;
    void SeekToStart() override;
    MusicMode Mode() override;
    void SetRepeat(bool on) override;
    uint32_t LengthMs() override;
    uint32_t PositionMs() override;

private:
    MusicPlayer& player_;
    MusicMode mode_ = MusicMode::Closed;
};
