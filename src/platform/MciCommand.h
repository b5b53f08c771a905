// The multimedia command strings that drive the music under the alias "MIDI": the text each call of
// the music device stands for (the trace writes these), and a small interpreter of exactly those
// strings over a music device.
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

// The command strings' own interface (mciSendString). A reply buffer of replyLength characters is
// passed only for the status query.
struct MciDevice {
    virtual ~MciDevice() = default;
    virtual uint32_t mciSendString(const std::string& command, std::string* reply, int replyLength) = 0;
};

// The command string that stands for each call of the music device, as the trace writes it.
namespace MciText {
inline constexpr std::string_view Close = "close MIDI notify";
inline constexpr std::string_view Play = "play MIDI notify";
inline constexpr std::string_view PlayFromStart = "play MIDI from 0";
inline constexpr std::string_view Stop = "stop MIDI notify";
inline constexpr std::string_view SeekToStart = "seek MIDI to start";
inline constexpr std::string_view StatusMode = "status MIDI mode";
inline constexpr std::string_view StatusLength = "status MIDI length";
inline constexpr std::string_view StatusPosition = "status MIDI position";
// "open", the quoted folder, a backslash and the file name, then the alias.
std::string Open(const std::filesystem::path& dir, const std::string& name);
}  // namespace MciText

// The command strings read into calls of a music device, with the answers and result codes of the
// command-string interface: "playing" or "stopped" to the status query, an error for a command on
// the alias while nothing is open.
class CommandStringDevice : public MciDevice {
public:
    explicit CommandStringDevice(MusicDevice& device) : device_(device) {}
    uint32_t mciSendString(const std::string& command, std::string* reply, int replyLength) override;

private:
    MusicDevice& device_;
};
