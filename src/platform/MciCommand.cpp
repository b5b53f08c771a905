/*
 * Turns a command string into at most one action on a music device. A string that begins like an
 * open command is trimmed from both ends down to its path; any other is split at spaces and
 * compared whole with a fixed list of word sequences. mciSendString parses first, then weighs the
 * command against the device's mode, and answers with 0 or an error code.
 */
#include "platform/MciCommand.h"

#include <vector>

namespace {
constexpr std::string_view kOpenPrefix = "open \"";
constexpr std::string_view kOpenSuffix = "\" alias MIDI";
constexpr std::string_view kNotify = " notify";

bool EndsWith(std::string_view s, std::string_view tail) {
    // The size test must come first: for a shorter s the subtraction would wrap and substr would
    // throw.
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Needs a command that starts with kOpenPrefix, which ParseMciCommand has checked. The optional
// notify goes before the alias because it stands last: open "M\a.mid" alias MIDI notify shrinks to
// M\a.mid.
std::optional<MciCommand> ParseOpen(std::string_view command) {
    command.remove_prefix(kOpenPrefix.size());
    if (EndsWith(command, kNotify)) command.remove_suffix(kNotify.size());
    if (!EndsWith(command, kOpenSuffix)) return std::nullopt;
    command.remove_suffix(kOpenSuffix.size());
    // What is left is the path, quotes, spaces and all. A NUL would cut it short further down.
    const std::string_view path = command;
    if (path.find('\0') != std::string_view::npos) return std::nullopt;
    const std::size_t slash = path.rfind('\\');
    // Without a backslash, or with nothing after the last one, there is no folder and file name to
    // split.
    if (slash == std::string_view::npos || slash + 1 == path.size()) return std::nullopt;
    const std::string dir(path.substr(0, slash));
    const std::string name(path.substr(slash + 1));
    // MciText::Open writes an empty folder as a lone leading backslash, so "\a.mid" comes back as
    // plain a.mid.
    return MciCommand{MciVerb::Open, dir.empty() ? std::filesystem::path(name) : std::filesystem::path(dir) / name};
}

// Splits at each single space, so two spaces in a row leave an empty word that matches no form.
// The result has at least one word, even for an empty string, and its views point into s.
std::vector<std::string_view> Words(std::string_view s) {
    std::vector<std::string_view> words;
    std::size_t start = 0;
    for (;;) {
        const std::size_t space = s.find(' ', start);
        words.push_back(s.substr(start, space == std::string_view::npos ? std::string_view::npos : space - start));
        if (space == std::string_view::npos) return words;
        start = space + 1;
    }
}
}  // namespace

std::optional<MciCommand> ParseMciCommand(std::string_view command) {
    if (command.substr(0, kOpenPrefix.size()) == kOpenPrefix) return ParseOpen(command);
    std::vector<std::string_view> w = Words(command);
    if (w.size() > 1 && w.back() == "notify") w.pop_back();  // no one listens for the notification
    using W = std::vector<std::string_view>;
    struct Form {
        W words;
        MciVerb verb;
    };
    // Whole sequences are compared, so "play MIDI from 0" cannot be taken for "play MIDI" and the
    // order of the rows does not matter.
    static const Form kForms[] = {
        {{"close", "MIDI"}, MciVerb::Close},
        {{"play", "MIDI"}, MciVerb::Play},
        {{"play", "MIDI", "from", "0"}, MciVerb::PlayFromStart},
        {{"stop", "MIDI"}, MciVerb::Stop},
        {{"seek", "MIDI", "to", "start"}, MciVerb::SeekToStart},
        {{"status", "MIDI", "mode"}, MciVerb::StatusMode},
    };
    for (const Form& f : kForms)
        if (w == f.words) return MciCommand{f.verb, {}};
    return std::nullopt;
}

std::string MciText::Open(const std::filesystem::path& dir, const std::string& name) {
    return "open \"" + dir.string() + "\\" + name + "\" alias MIDI";
}

uint32_t CommandStringDevice::mciSendString(const std::string& command, std::string* reply, int replyLength) {
    const std::optional<MciCommand> cmd = ParseMciCommand(command);
    if (!cmd) return MCIERR_UNRECOGNIZED_COMMAND;
    const MusicMode mode = device_.Mode();

    if (cmd->Verb == MciVerb::Open) {
        if (mode != MusicMode::Closed) return MCIERR_DEVICE_OPEN;  // the alias is taken
        return device_.Open(cmd->File.parent_path(), cmd->File.filename().string()) ? 0u
                                                                                    : uint32_t{MCIERR_FILE_NOT_FOUND};
    }
    // Only an open command gets past a closed device; unknown text was already refused above,
    // whatever the mode.
    if (mode == MusicMode::Closed) return MCIERR_INVALID_DEVICE_NAME;

    switch (cmd->Verb) {
        case MciVerb::Close:
            device_.Close();
            break;
        case MciVerb::Play:
            device_.Play();
            break;
        case MciVerb::PlayFromStart:
            device_.PlayFromStart();
            break;
        case MciVerb::Stop:
            device_.Stop();
            break;
        case MciVerb::SeekToStart:
            device_.SeekToStart();
            break;
        case MciVerb::StatusMode: {
            const std::string answer = mode == MusicMode::Playing ? "playing" : "stopped";
            // Without a reply buffer the query still succeeds. Both answers have 7 characters, so
            // replyLength must be at least 8; at 7 the call fails and leaves the reply untouched.
            if (!reply) break;
            // The buffer length counts the terminating character, as the device's callers expect.
            if (replyLength <= static_cast<int>(answer.size())) return MCIERR_PARAM_OVERFLOW;
            *reply = answer;
            break;
        }
        case MciVerb::Open:
            break;
    }
    return 0;
}
