// The title screen: the slide-in picture, the wait for a start, the credits screen after six idle
// seconds, and one game at a time with its high score read before and saved after.
#include "app/App.h"
#include "core/Numeric.h"
#include "game/Game.h"
#include "interludes/Interludes.h"
#include "platform/Services.h"
#include "render/Render.h"

namespace {
constexpr int32_t kIdleBeforeCredits = 6000;

// Nothing on the title moves, and without a joystick in use nothing but the window can start a
// game: a key, a click (a menu command, a replay to watch) or the close box all come as its
// events. So between passes the loop sleeps on the window until one comes or the credits are due,
// instead of looking every 10 ms for a key that has not been pressed. A pad says nothing to the
// window: with one in use the title looks every pass, as it always has.
void SleepUntilSomethingHappens(DeviceState& g, uint32_t t0) {
    if (g.JoyEnabled || (g.P.replays && g.P.replays->WatchWaiting())) return;
    const int32_t untilCredits = kIdleBeforeCredits - ClockDiff(ClockNow(g), t0);
    if (untilCredits > 0) g.P.events->Window().WaitForEventsAtMost(static_cast<uint32_t>(untilCredits));
}

void LoadTitlePicture(SurfaceState& g) {
    g.Backdrop.SetPicture(g.Resources.Load(102));
}

// One game, from disabling the settings it depends on to saving its high score.
void PlayOneGame(GameState& g) {
    MenuMarks& marks = *g.P.menu;
    marks.SetEnabled(MenuItem::DifficultyMenu, false);
    marks.SetEnabled(MenuItem::DigestMenu, false);
    marks.SetEnabled(MenuItem::ReplayMenu, false);
    marks.SetEnabled(MenuItem::Controls, false);
    g.Crt.SetPicture(EmptyImage());
    g.Crt.Dirty = true;  // like a clear: shown at the next servicing of events
    WaitMs(g, 500);
    KeyPressed(g, VK_ESCAPE);  // an earlier Escape must not end the new game at once

    ReadHiScores(g, g);
    if (int32_t* field = HiScoreField(g, g)) g.HiScore = *field;
    const bool tryOut = TryOut(g);
    const bool keep = g.P.replays ? g.P.replays->RunGame(g, GameMain) : (GameMain(g), true);
    g.Where = Scene::Title;
    MidiClose(g);
    if (keep && !tryOut && !TryOut(g)) {
        if (int32_t* field = HiScoreField(g, g)) *field = g.HiScore;
        WriteHiScores(g, g);  // whatever the mode; a failed save has said so and play goes on
    }

    LoadTitlePicture(g);
    marks.SetEnabled(MenuItem::DifficultyMenu, true);
    marks.SetEnabled(MenuItem::DigestMenu, true);
    marks.SetEnabled(MenuItem::ReplayMenu, true);
    marks.SetEnabled(MenuItem::Controls, true);
    WaitMs(g, 500);
}
}  // namespace

void DrawTitle(const PlayState& g, SurfaceState& surfaces, DeviceState& devices) {
    LoadTitlePicture(surfaces);
    // The left half slides in from the left edge, the right half from the right, until they meet.
    const int half = g.CanvasWidth / 2;
    for (int i = 0; i <= half; i += 2) {
        BitBlt(surfaces.Crt, 0, 0, i, g.CanvasHeight, surfaces.Backdrop, half - i, 0, Rop::Copy);
        BitBlt(surfaces.Crt, g.CanvasWidth - i, 0, i, g.CanvasHeight, surfaces.Backdrop, half, 0, Rop::Copy);
        RefreshCrt(devices, surfaces);
    }
}

void TitleLoop(GameState& g) {
    g.Where = Scene::Title;
    bool StartButtonReleased = false;
    KeyPressed(g, VK_SPACE);
    DrawTitle(g, g, g);
    uint32_t t0 = ClockNow(g);
    for (;;) {
        DoEvents(g, g);
        // Both halves are always asked, as the device sees it; only a released-then-pressed
        // button 2 starts a game.
        bool space = KeyPressed(g, VK_SPACE);
        bool button = JoyButton(g, 2);
        const bool watch = g.P.replays && g.P.replays->WatchWaiting();
        if (space || (StartButtonReleased && button) || watch) {
            PlayOneGame(g);
            KeyPressed(g, VK_SPACE);
            StartButtonReleased = false;
            DrawTitle(g, g, g);
            t0 = ClockNow(g);
        }
        if (ClockDiff(ClockNow(g), t0) >= kIdleBeforeCredits) {
            g.Where = Scene::Credits;
            CreditScreen(g, g, g);
            g.Where = Scene::Title;
            DrawTitle(g, g, g);
            t0 = ClockNow(g);
        }
        WaitMs(g, 10);
        SleepUntilSomethingHappens(g, t0);
        if (!JoyButton(g, 2)) StartButtonReleased = true;
    }
}
