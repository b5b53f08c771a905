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
void HoldWhilePaused(GameState& g) {
    const uint32_t start = g.P.clock->Now();
    HoldMusic(g);
    g.P.shell->ShowPaused(true);
    EventPump& window = g.P.events->Window();
    while (g.Paused && !g.ReturnToTitle) {
        window.WaitForEvents();
        window.DoEvents();
        HoldMusic(g);  // "BGM" checked again while paused starts the piece; hold it once more
    }
    g.Paused = false;
    g.P.shell->ShowPaused(false);
    g.PausedTime += g.P.clock->Now() - start;
    if (g.ReturnToTitle) g.MusicHeld = false;  // the title closes the piece; it does not play on
    ReleaseMusic(g);
}
}  // namespace

void TogglePause(GameState& g) {
    g.Paused = !g.Paused && InPlay(g);
}

bool PadPauseKey::Pressed(GameState& g, JoystickDevice& pad) {
    if (g.Where != Scene::Game || g.MyDead) {
        released_ = false;
        return false;
    }
    const bool start = PadStartHeld(g, pad);
    const bool pressed = start && released_;
    released_ = !start;
    return pressed;
}

void PauseOnFocusLoss(GameState& g) {
    if (InPlay(g)) g.Paused = true;
}

bool PadLoss::PulledOut(GameState& g, JoystickDevice& pad) {
    if (!g.JoyEnabled) {
        plugged_ = false;
        return false;
    }
    const bool plugged = PadPlugged(g, pad);
    const bool pulled = plugged_ && !plugged;
    plugged_ = plugged;
    return pulled && InPlay(g);
}

void DoEvents(GameState& g) {
    g.P.events->DoEvents();
    if (g.Paused) HoldWhilePaused(g);
    // The music watchdog is a timer of the window: it can only tick while events are serviced.
    uint32_t now = ClockNow(g);
    if (ClockDiff(now, g.BgmLastCheck) >= kWatchdogInterval) {
        g.BgmLastCheck = now;
        Bgm_Check(g);
    }
}
