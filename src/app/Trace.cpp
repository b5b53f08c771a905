/*
 * Wraps the music and effects players so that each call first writes a line, the servicing count
 * and the command's text, and then goes to the wrapped player, whose result comes back unchanged;
 * logging first leaves a record even of a call that does not return.
 */
#include "app/Trace.h"

#include "platform/MciCommand.h"

// Opens for appending, so a further run adds to an existing file.
TraceLog::TraceLog(const std::filesystem::path& file, const uint64_t& servicings)
    : out_(file, std::ios::app), servicings_(servicings) {}

void TraceLog::Line(std::string_view text) {
    // Flushed at once: the program may end at any moment.
    out_ << servicings_ << ' ' << text << std::endl;
}

bool TracingMusic::Open(const std::filesystem::path& dir, const std::string& name) {
    log_.Line(MciText::Open(dir, name));
    return inner_.Open(dir, name);
}
void TracingMusic::Close() {
    log_.Line(MciText::Close);
    inner_.Close();
}
void TracingMusic::Play() {
    log_.Line(MciText::Play);
    inner_.Play();
}
void TracingMusic::PlayFromStart() {
    log_.Line(MciText::PlayFromStart);
    inner_.PlayFromStart();
}
void TracingMusic::Stop() {
    log_.Line(MciText::Stop);
    inner_.Stop();
}
void TracingMusic::SeekToStart() {
    log_.Line(MciText::SeekToStart);
    inner_.SeekToStart();
}
MusicMode TracingMusic::Mode() {
    log_.Line(MciText::StatusMode);
    return inner_.Mode();
}
uint32_t TracingMusic::LengthMs() {
    log_.Line(MciText::StatusLength);
    return inner_.LengthMs();
}
uint32_t TracingMusic::PositionMs() {
    log_.Line(MciText::StatusPosition);
    return inner_.PositionMs();
}

// Sounds are recognised by comparing their bytes, so a copy of the first wave is still logged as
// "Wave1".
void TracingEffects::Play(const std::vector<uint8_t>& image) {
    if (image == g_.Wave1Data)
        log_.Line("sound Wave1");
    else if (image == g_.Wave2Data)
        log_.Line("sound Wave2");
    else
        log_.Line("sound other");
    inner_.Play(image);
}
