// The one servicing of the window's event queue, and the music watchdog that rides on it.
#include "core/Numeric.h"
#include "platform/Services.h"

namespace {
constexpr int32_t kWatchdogInterval = 1000;
}  // namespace

void DoEvents(GameState& g) {
    g.P.events->DoEvents();
    // The music watchdog is a timer of the window: it can only tick while events are serviced.
    uint32_t now = ClockNow(g);
    if (ClockDiff(now, g.BgmLastCheck) >= kWatchdogInterval) {
        g.BgmLastCheck = now;
        Bgm_Check(g);
    }
}
