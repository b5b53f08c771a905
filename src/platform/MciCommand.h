// The music device behind the command strings: a small interpreter of exactly the strings the
// music routines and their watchdog send, over a player that can load, start, pause and halt one
// piece. The player is the audio library's; tests give it a fake.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/Devices.h"

// Result codes of the command-string device (0 is success).
enum MciError : uint32_t {
    MCIERR_UNRECOGNIZED_COMMAND = 261,
    MCIERR_INVALID_DEVICE_NAME = 263,
    MCIERR_DEVICE_OPEN = 265,
    MCIERR_CANNOT_LOAD_DRIVER = 266,
    MCIERR_FILE_NOT_FOUND = 275,
    MCIERR_PARAM_OVERFLOW = 276,
};

enum class MciVerb { Open, Close, Play, PlayFromStart, Stop, SeekToStart, StatusMode };

struct MciCommand {
    MciVerb Verb;
    std::filesystem::path File;  // Open only
};

// Reads one command string, or nothing if it is not one the device knows. The path of an open
// command is taken literally from between its quotes; only its last backslash, the one before the
// file name, is read (as the path separator).
std::optional<MciCommand> ParseMciCommand(std::string_view command);

struct MusicPlayer {
    virtual ~MusicPlayer() = default;
    virtual bool Load(const std::filesystem::path& file) = 0;  // false: nothing can be played
    virtual void Unload() = 0;
    virtual void Start() = 0;  // from the beginning
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void Halt() = 0;
    virtual bool Finished() = 0;  // the started piece has played to its end
};

// One piece at a time under the alias "MIDI": play goes on from where the piece stands (the start
// after open or seek, the paused place after stop, nowhere once it has played to its end), stop
// pauses, seek rewinds, and the status query answers "playing" or "stopped".
class CommandStringDevice : public MciDevice {
public:
    explicit CommandStringDevice(MusicPlayer& player) : player_(player) {}
    uint32_t mciSendString(const std::string& command, std::string* reply, int replyLength) override;

private:
    enum class Mode { Closed, Stopped, Playing, Paused, AtEnd };
    MusicPlayer& player_;
    Mode mode_ = Mode::Closed;
};
