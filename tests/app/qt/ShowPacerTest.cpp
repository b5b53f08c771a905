#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/qt/ShowPacer.h"

namespace {
constexpr int64_t kMs = 1000000;

// Each event at its millisecond: 's' a picture to show, 't' the held picture's timer; what the
// pacer does with it: 'S' shown, 'h' held, '-' nothing held at the timer ('!' and '?' when it did
// other than it said it would).
std::string Paced(int64_t periodMs, const std::vector<std::pair<int64_t, char>>& events) {
    ShowPacer pacer;
    pacer.SetPeriod(periodMs * kMs);
    std::string did;
    for (const auto& [at, what] : events) {
        if (what == 's') {
            const bool held = pacer.WouldHold(at * kMs) > 0;  // what it says before it is asked
            did += pacer.ShowNow(at * kMs) ? (held ? '!' : 'S') : (held ? 'h' : '?');
        } else {
            did += pacer.TakeHeld(at * kMs) ? 'S' : '-';
        }
    }
    return did;
}
}  // namespace

TEST(ShowPacerTest, PicturesFasterThanTheScreenWaitForItsNextRefresh) {
    struct Case {
        const char* what;
        int64_t periodMs;
        std::vector<std::pair<int64_t, char>> events;
        std::string did;
    } cases[] = {
        {"the credits, a picture every 10 ms on a 60 Hz screen",
         16,
         {{0, 's'}, {10, 's'}, {16, 't'}, {20, 's'}, {30, 's'}, {32, 't'}, {40, 's'}},
         "ShShhSh"},
        {"play, a picture every 39 ms", 16, {{0, 's'}, {39, 's'}, {78, 's'}}, "SSS"},
        {"a held picture is shown by the next one once its refresh has passed",
         16,
         {{0, 's'}, {10, 's'}, {20, 's'}, {25, 't'}},
         "ShS-"},
        {"the timer with nothing held", 16, {{0, 's'}, {16, 't'}, {17, 's'}}, "S-S"},
        {"a screen that gives no rate", 0, {{0, 's'}, {3, 's'}, {6, 's'}}, "SSS"},
        {"a burst, each picture straight after the one before", 16, {{0, 's'}, {1, 's'}, {2, 's'}, {3, 's'}}, "SSSS"},
        {"the credits after a burst", 16, {{0, 's'}, {1, 's'}, {11, 's'}, {17, 't'}}, "SShS"},
    };
    for (const Case& c : cases) EXPECT_EQ(Paced(c.periodMs, c.events), c.did) << c.what;
}

TEST(ShowPacerTest, TheHeldPictureWaitsOnlyForTheRestOfTheRefresh) {
    ShowPacer pacer;
    pacer.SetPeriod(16 * kMs);
    ASSERT_TRUE(pacer.ShowNow(100 * kMs));
    EXPECT_EQ(pacer.WouldHold(110 * kMs), 6 * kMs);
    ASSERT_FALSE(pacer.ShowNow(110 * kMs));
    EXPECT_EQ(pacer.HeldFor(110 * kMs), 6 * kMs);
    EXPECT_EQ(pacer.WouldHold(113 * kMs), 3 * kMs);
    EXPECT_EQ(pacer.WouldHold(116 * kMs), 0);
    EXPECT_EQ(pacer.HeldFor(130 * kMs), 0);
}
