#include "app/Trace.h"

TraceLog::TraceLog(const std::filesystem::path& file, const uint64_t& servicings)
    : out_(file, std::ios::app), servicings_(servicings) {}

void TraceLog::Line(std::string_view text) {
    // Flushed at once: the program may end at any moment.
    out_ << servicings_ << ' ' << text << std::endl;
}

uint32_t TracingMci::mciSendString(const std::string& command, std::string* reply, int replyLength) {
    log_.Line(command);
    return inner_.mciSendString(command, reply, replyLength);
}

void TracingWave::sndPlaySound(const std::vector<uint8_t>& image) {
    if (image == g_.Wave1Data)
        log_.Line("sound Wave1");
    else if (image == g_.Wave2Data)
        log_.Line("sound Wave2");
    else
        log_.Line("sound other");
    inner_.sndPlaySound(image);
}
