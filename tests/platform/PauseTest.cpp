// The pause: play waits inside the servicing until the pause key comes again, the music is held
// and played on, and the game's clock leaves the paused time out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/App.h"
#include "platform/Services.h"
#include "support/Fakes.h"

namespace {
long CountOf(const std::vector<std::string>& commands, const std::string& command) {
    return std::count(commands.begin(), commands.end(), command);
}

// Each servicing takes half a second of real time; the fifth one while paused brings the key.
struct PausedGame {
    TestGame t;
    std::vector<int> Services;
    PausedGame() {
        t->Where = Scene::Game;
        t->BgmRepeat = true;
        t.Music.Reply = MusicMode::Playing;
        t.Events.OnService = [this](int n) {
            Services.push_back(n);
            t.Clock.Advance(500);
            if (n > 1) t.Music.Reply = MusicMode::Paused;  // the device stopped when the pause held it
            if (OnPausedService) OnPausedService(n);
            if (n == 6) TogglePause(t.g(), t.g());
        };
    }
    std::function<void(int)> OnPausedService;
};

TEST(Pause, PlayWaitsInTheServicingAndTheClockLeavesThePausedTimeOut) {
    PausedGame p;
    GameState& g = p.t.g();
    TogglePause(g, g);
    ASSERT_TRUE(g.Paused);
    const uint32_t before = ClockNow(g);
    g.BgmLastCheck = before;
    DoEvents(g, g);

    EXPECT_EQ(p.Services, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_FALSE(g.Paused);
    // 3 s went by, of which only the first servicing's half second was play.
    EXPECT_EQ(p.t.Clock.Now() - before, 3000u);
    EXPECT_EQ(ClockNow(g) - before, 500u);
    EXPECT_EQ(p.t.Shell.PauseSigns, (std::vector<bool>{true, false}));
    // The piece was held once and played on, keeping its repeat; the watchdog saw no second go by.
    const auto& sent = p.t.Music.Commands;
    EXPECT_EQ(CountOf(sent, "stop MIDI notify"), 1);
    EXPECT_EQ(sent.back(), "play MIDI notify");
    EXPECT_EQ(CountOf(sent, "seek MIDI to start"), 0);
    EXPECT_TRUE(g.BgmRepeat);
}

TEST(Pause, MenuCommandsDuringThePauseKeepTheirMeaning) {
    struct Case {
        const char* what;
        std::vector<MenuItem> clicks;
        bool playsOn;
        int services;
    } cases[] = {
        {"nothing chosen", {}, true, 6},
        {"BGM unchecked", {MenuItem::Bgm}, false, 6},
        {"BGM unchecked and checked again", {MenuItem::Bgm, MenuItem::Bgm}, true, 6},
        {"return to the title", {MenuItem::BackToTitle}, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PausedGame p;
        GameState& g = p.t.g();
        p.OnPausedService = [&](int n) {
            if (n != 3) return;
            for (MenuItem item : c.clicks) {
                MenuClick(g, item);
                // A piece played again by "BGM" is playing until the pause holds it once more.
                if (p.t.Music.Commands.back() == "play MIDI notify") p.t.Music.Reply = MusicMode::Playing;
            }
        };
        TogglePause(g, g);
        DoEvents(g, g);
        EXPECT_EQ(static_cast<int>(p.Services.size()), c.services);
        EXPECT_FALSE(g.Paused);
        const auto& sent = p.t.Music.Commands;
        // After the last servicing of the pause nothing plays unless the piece plays on.
        EXPECT_EQ(sent.back() == "play MIDI notify", c.playsOn) << sent.back();
    }
}

// The pad's Start, looked at once a servicing: a press after a release counts once, however long
// it is held; the Start still held from the title does not count.
TEST(PadPauseKeyTest, APressAfterAReleaseCountsOnceWhileTheShipFlies) {
    TestGame t;
    t.Joy.NumDevs = 16;
    t.Joy.Present[0] = true;
    ASSERT_TRUE(JoyCheck(t.g()));
    t->Where = Scene::Game;
    PadPauseKey key;
    const bool held[] = {true, true, false, true, true, true, false, true, false};
    const bool counted[] = {false, false, false, true, false, false, false, true, false};
    for (std::size_t i = 0; i < std::size(held); ++i) {
        // The pause button (a pad's Start, unless the player chose another); the game's buttons and
        // Space's button are not it.
        t.Joy.State.dwButtons = held[i] ? JOY_PAD_PAUSE : 0x3 | JOY_PAD_START;
        EXPECT_EQ(key.Pressed(t.g(), t.g(), t.Joy), counted[i]) << i;
    }
}

TEST(PadPauseKeyTest, WhereStartIsSpaceOrThePadIsOffItNeverCounts) {
    struct Case {
        Scene where;
        bool dead, joystickOn;
    } cases[] = {{Scene::Title, false, true},
                 {Scene::Credits, false, true},
                 {Scene::Ending, false, true},
                 {Scene::Game, true, true},
                 {Scene::Game, false, false}};
    for (const Case& c : cases) {
        TestGame t;
        t.Joy.NumDevs = 16;
        t.Joy.Present[0] = true;
        ASSERT_TRUE(JoyCheck(t.g()));
        t->JoyEnabled = c.joystickOn;
        t->Where = c.where;
        t->MyDead = c.dead;
        PadPauseKey key;
        const int detection = t.Joy.Queries;
        for (int n = 0; n < 6; ++n) {
            t.Joy.State.dwButtons = n % 2 ? JOY_PAD_START | JOY_PAD_PAUSE : 0;
            EXPECT_FALSE(key.Pressed(t.g(), t.g(), t.Joy));
        }
        if (!c.joystickOn) {
            EXPECT_EQ(t.Joy.Queries, detection);  // the pad is not even asked
        }
    }
}

TEST(Pause, OnlyPlayPausesAndFocusLossNeverResumes) {
    for (Scene where : {Scene::Title, Scene::Credits}) {
        TestGame t;
        t->Where = where;
        TogglePause(t.g(), t.g());
        PauseOnFocusLoss(t.g(), t.g());
        EXPECT_FALSE(t->Paused);
    }
    for (Scene where : {Scene::Game, Scene::Ending}) {
        TestGame t;
        t->Where = where;
        PauseOnFocusLoss(t.g(), t.g());
        EXPECT_TRUE(t->Paused);
        PauseOnFocusLoss(t.g(), t.g());
        EXPECT_TRUE(t->Paused);
        TogglePause(t.g(), t.g());
        EXPECT_FALSE(t->Paused);
    }
}
}  // namespace
