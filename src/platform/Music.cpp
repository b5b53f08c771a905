// Background music through the command-string device under the alias "MIDI", its watchdog, and the
// sound effects. Every result code is ignored: a missing piece or device simply stays silent.
#include <cctype>

#include "platform/Services.h"

namespace {
void Send(GameState& g, const std::string& command) {
    g.P.mci->mciSendString(command, nullptr, 0);
}
}  // namespace

void MidiOpen(GameState& g, const std::string& fileName) {
    g.BgmRepeat = false;
    Send(g, "close MIDI notify");  // opening a new piece silently replaces the old one
    Send(g, "open \"" + g.P.ProgramDir.string() + "\\" + fileName + "\" alias MIDI");
}

void MidiPlay(GameState& g, bool repeat) {
    if (!g.P.settings->Bgm()) return;
    if (repeat) g.BgmRepeat = true;
    Send(g, "play MIDI notify");
}

void MidiStop(GameState& g) {
    g.BgmRepeat = false;
    Send(g, "stop MIDI notify");
}

void MidiClose(GameState& g) {
    g.BgmRepeat = false;
    Send(g, "close MIDI notify");
}

// Restarts a repeating piece that has played to its end. A paused piece (MidiStop) or no piece at
// all is left alone: the first has lost its repeat, the second leaves the reply blank.
void Bgm_Check(GameState& g) {
    std::string reply(16, ' ');
    g.P.mci->mciSendString("status MIDI mode", &reply, 15);
    std::string mode = reply.substr(0, 7);
    for (char& c : mode) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (mode == "STOPPED" && g.BgmRepeat) {
        Send(g, "seek MIDI to start");
        Send(g, "play MIDI from 0");
    }
}

void PlayWave(GameState& g, const std::vector<uint8_t>& data) {
    if (g.P.settings->Effects()) g.P.wave->sndPlaySound(data);
}
