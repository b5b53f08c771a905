// Pictures shown faster than the screen refreshes are never seen, yet each one costs a transfer to
// the X server and a composite there. A picture shown sooner than one refresh after the last is
// held instead; the last one held goes at the next refresh. A burst of pictures drawn straight
// after one another (the title sliding in) is shown as it comes: its last picture is the one that
// stays, and it should not wait. Times are nanoseconds of a steady clock.
#pragma once

#include <algorithm>
#include <cstdint>

class ShowPacer {
public:
    // One refresh of the screen; 0 (a screen that does not say) shows every picture.
    void SetPeriod(int64_t ns) { period_ = std::max<int64_t>(ns, 0); }

    // How long a picture shown at `now` would be held for its refresh: 0 when it would go at once.
    int64_t WouldHold(int64_t now) const {
        const bool burst = asked_ && now - lastAsked_ < kBurst;
        return shown_ && !burst ? HeldFor(now) : 0;
    }
    // A picture to show at `now`: true to show it now, false when it is held.
    bool ShowNow(int64_t now) {
        const bool hold = WouldHold(now) > 0;
        asked_ = true;
        lastAsked_ = now;
        if (hold) {
            held_ = true;
            return false;
        }
        Shown(now);
        return true;
    }
    // A picture whose caller paces the pictures itself (smooth motion: one at each refresh), shown
    // at `now` whatever came before it; one held before it is never shown.
    void ShowUnpaced(int64_t now) {
        asked_ = true;
        lastAsked_ = now;
        Shown(now);
    }
    // How long the held picture waits for its refresh, from `now`.
    int64_t HeldFor(int64_t now) const { return std::max<int64_t>(last_ + period_ - now, 0); }
    // The held picture, if any, at its refresh: true when one was held, now shown.
    bool TakeHeld(int64_t now) {
        if (!held_) return false;
        Shown(now);
        return true;
    }

private:
    void Shown(int64_t now) {
        shown_ = true;
        held_ = false;
        last_ = now;
    }

    static constexpr int64_t kBurst = 2000000;  // a picture this soon after the one before

    int64_t period_ = 0;
    int64_t last_ = 0;       // the last picture shown
    int64_t lastAsked_ = 0;  // the last picture to show, shown or held
    bool shown_ = false;
    bool asked_ = false;
    bool held_ = false;
};
