// The one servicing of the window's event queue, and the music watchdog that rides on it.
#include "core/Numeric.h"
#include "platform/Services.h"

namespace {
constexpr int32_t kWatchdogInterval = 1000;
}  // namespace

namespace {
bool InPlay(const PlayState& g) {
    return g.Where == Scene::Game || g.Where == Scene::Ending;
}

// Play stands still here, between the servicing and the frame's wait, until the pause key comes
// again. The window is serviced whenever it has something to say (menu commands and the close box
// still work, and a script goes on counting its servicings); nothing is polled meanwhile. The
// time spent here is taken out of the game's clock, so the frame goes on as if it had not been.
void HoldWhilePaused(const PlayState& play, DeviceState& g) {
    const uint32_t start = g.P.clock->Now();
    HoldMusic(g);
    g.P.shell->ShowPaused(true);
    EventPump& window = g.P.events->Window();
    while (g.Paused && !play.ReturnToTitle) {
        window.WaitForEvents();
        window.DoEvents();
        HoldMusic(g);  // "BGM" checked again while paused starts the piece; hold it once more
    }
    g.Paused = false;
    g.P.shell->ShowPaused(false);
    g.PausedTime += g.P.clock->Now() - start;
    if (play.ReturnToTitle) g.MusicHeld = false;  // the title closes the piece; it does not play on
    ReleaseMusic(g);
}
}  // namespace

void TogglePause(const PlayState& play, DeviceState& g) {
    g.Paused = !g.Paused && InPlay(play);
}

bool PadPauseKey::Pressed(const PlayState& play, DeviceState& g, JoystickDevice& pad) {
    if (play.Where != Scene::Game || play.MyDead) {
        released_ = false;
        return false;
    }
    const bool start = PadRoleHeld(g, pad, JOY_PAD_PAUSE);
    const bool pressed = start && released_;
    released_ = !start;
    return pressed;
}

void PauseOnFocusLoss(const PlayState& play, DeviceState& g) {
    if (InPlay(play)) g.Paused = true;
}

bool PadLoss::PulledOut(const PlayState& play, DeviceState& g, JoystickDevice& pad) {
    if (!g.JoyEnabled) {
        plugged_ = false;
        return false;
    }
    const bool plugged = PadPlugged(g, pad);
    const bool pulled = plugged_ && !plugged;
    plugged_ = plugged;
    return pulled && InPlay(play);
}

void DoEvents(const PlayState& play, DeviceState& g) {
    g.P.events->DoEvents();
    if (g.Paused) HoldWhilePaused(play, g);
    // The music watchdog is a timer of the window: it can only tick while events are serviced.
    uint32_t now = ClockNow(g);
    if (ClockDiff(now, g.BgmLastCheck) >= kWatchdogInterval) {
        g.BgmLastCheck = now;
        Bgm_Check(g);
    }
}
