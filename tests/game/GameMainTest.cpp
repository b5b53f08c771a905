// The frame loop's own work: when it ends, the pacing, the clock boundary, and the music watchdog
// of each servicing.
#include <gtest/gtest.h>

#include "app/App.h"
#include "game/Game.h"
#include "platform/Services.h"
#include "support/Fakes.h"

namespace {
using M = MenuItem;

struct LeaveLoop {};

TEST(GameMain, EscapeHeldAtTheStartEndsTheGameBeforeTheFirstServicing) {
    TestGame t;
    t.Keys.KeyDown(VK_ESCAPE);
    GameMain(t.g());
    EXPECT_EQ(t.Events.Count, 0);
    EXPECT_EQ(t->Where, Scene::Game);
}

TEST(GameMain, EscapeTappedBetweenPassesOrReturnToTitleEndsItAtTheNextPass) {
    for (bool viaMenu : {false, true}) {
        TestGame t;
        t.Events.OnService = [&](int n) {
            if (n == 4) viaMenu ? MenuClick(t.g(), M::BackToTitle) : t.Keys.Tap(VK_ESCAPE);
            if (n > 4) throw LeaveLoop{};
        };
        GameMain(t.g());
        EXPECT_EQ(t.Events.Count, 4) << viaMenu;
    }
}

// FrameWorkTime is the time up to the servicing's end; with "Wait" the frame lasts 39 ms unless
// the work alone took 38 ms or more.
TEST(GameMain, FramesArePacedToThirtyNineMillisecondsWhileWaitIsChecked) {
    struct Case {
        const char* name;
        bool wait;
        uint32_t work;  // ms the work of a pass takes
        int32_t frameTime;
    };
    for (const Case& c : {Case{"idle", true, 0, 39}, Case{"busy", true, 30, 39}, Case{"budget", true, 38, 38},
                          Case{"over", true, 45, 45}, Case{"no wait", false, 5, 5}}) {
        TestGame t;
        t.Menu.SetChecked(M::Wait, c.wait);
        std::vector<int32_t> frameTimes, workTimes;
        t.Events.OnService = [&](int n) {
            t.Clock.Advance(c.work);
            if (n > 1) frameTimes.push_back(t->FrameTime), workTimes.push_back(t->FrameWorkTime);
            if (n == 5) throw LeaveLoop{};
        };
        EXPECT_THROW(GameMain(t.g()), LeaveLoop);
        EXPECT_EQ(frameTimes, std::vector<int32_t>(4, c.frameTime)) << c.name;
        EXPECT_EQ(workTimes, std::vector<int32_t>(4, static_cast<int32_t>(c.work))) << c.name;
    }
}

// Across the 2^31 boundary and the 2^32 wrap the frames keep their length.
TEST(GameMain, TheClockBoundaryIsHarmless) {
    for (uint32_t start : {0x7FFFFF00u, 0xFFFFFF00u}) {
        TestGame t;
        t.Clock.Set(start);
        std::vector<int32_t> frameTimes;
        t.Events.OnService = [&](int n) {
            t.Clock.Advance(3);
            if (n > 1) frameTimes.push_back(t->FrameTime);
            if (n == 12) throw LeaveLoop{};
        };
        EXPECT_THROW(GameMain(t.g()), LeaveLoop);
        EXPECT_EQ(frameTimes, std::vector<int32_t>(11, 39)) << std::hex << start;
        EXPECT_EQ(t->FrameWorkTime, 3);
    }
}

TEST(GameMain, EveryGameStartUsesTheFixedSeed) {
    TestGame t;
    t.Keys.KeyDown(VK_ESCAPE);
    GameMain(t.g());
    uint32_t first = t->Rng();
    GameMain(t.g());
    EXPECT_EQ(t->Rng(), first);
}

// The watchdog asks for the music's state once a second of the clock, only while events are
// serviced; across the wrap of the clock too.
TEST(DoEvents, TheMusicWatchdogTicksEveryThousandMilliseconds) {
    for (uint32_t start : {0u, 0xFFFFFE00u}) {
        TestGame t;
        t.Clock.Set(start);
        t->BgmLastCheck = start;
        std::vector<int> ticks;
        for (uint32_t step : {999u, 1u, 500u, 499u, 1u, 2500u, 0u}) {
            t.Clock.Advance(step);
            std::size_t before = t.Music.Commands.size();
            DoEvents(t.g(), t.g());
            ticks.push_back(static_cast<int>(t.Music.Commands.size() - before));
        }
        EXPECT_EQ(ticks, (std::vector<int>{0, 1, 0, 0, 1, 1, 0})) << start;
        ASSERT_FALSE(t.Music.Commands.empty());
        EXPECT_EQ(t.Music.Commands.back(), "status MIDI mode");
        EXPECT_EQ(t.Events.Count, 7);
    }
}

TEST(DoEvents, TheWatchdogRestartsARepeatingPieceThatHasEnded) {
    TestGame t;
    t->BgmRepeat = true;
    t.Music.Reply = MusicMode::Stopped;
    t.Clock.Advance(1000);
    DoEvents(t.g(), t.g());
    EXPECT_EQ(t.Music.Commands,
              (std::vector<std::string>{"status MIDI mode", "seek MIDI to start", "play MIDI from 0"}));
}
}  // namespace
