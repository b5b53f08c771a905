// Background music on the music device, its watchdog, and the sound effects. Nothing the devices
// answer is looked at but the watchdog's question: a missing piece or device simply stays silent.
#include <utility>

#include "platform/Services.h"

void MidiOpen(DeviceState& g, const std::string& fileName) {
    g.BgmRepeat = false;
    g.P.music->Close();  // opening a new piece silently replaces the old one
    g.P.music->Open(g.P.ProgramDir, fileName);
}

// The device is told the repeat flag with every play: a repeating piece then comes round at its
// very end, not at the watchdog's next look up to a second later. The watchdog still restarts a
// piece whose device let it end.
void MidiPlay(DeviceState& g, bool repeat) {
    if (!g.P.settings->Bgm()) return;
    if (repeat) g.BgmRepeat = true;
    g.P.music->SetRepeat(g.BgmRepeat);
    g.P.music->Play();
}

void MidiStop(DeviceState& g) {
    g.BgmRepeat = false;
    g.P.music->SetRepeat(false);
    g.P.music->Stop();
}

void MidiClose(DeviceState& g) {
    g.BgmRepeat = false;
    g.P.music->Close();
}

// Restarts a repeating piece that has played to its end. A paused piece (MidiStop) or no piece at
// all is left alone: the first has lost its repeat, the second is not there to restart.
void Bgm_Check(DeviceState& g) {
    const MusicMode mode = g.P.music->Mode();
    const bool stopped = mode != MusicMode::Closed && mode != MusicMode::Playing;
    if (stopped && g.BgmRepeat) {
        g.P.music->SeekToStart();
        g.P.music->PlayFromStart();
    }
}

void HoldMusic(DeviceState& g) {
    if (g.P.music->Mode() != MusicMode::Playing) return;
    // A plain stop, not MidiStop: the piece keeps its repeat. The watchdog does not tick while
    // paused, so it cannot take the held piece for one that has ended.
    g.P.music->Stop();
    g.MusicHeld = true;
}

void ReleaseMusic(DeviceState& g) {
    if (!std::exchange(g.MusicHeld, false)) return;
    if (g.P.settings->Bgm()) g.P.music->Play();
}

void PlayWave(DeviceState& g, const std::vector<uint8_t>& data) {
    if (g.P.settings->Effects()) g.P.effects->Play(data);
}
