// One game, one frame per pass: every per-frame routine in the game's fixed order, one servicing of
// the event queue, then the wait that makes a frame last 39 ms.
#include <chrono>

#include "core/Numeric.h"
#include "enemies/Enemies.h"
#include "game/BetweenFrames.h"
#include "game/Game.h"
#include "interludes/Interludes.h"
#include "platform/Services.h"
#include "player/Player.h"
#include "render/Render.h"

namespace {
constexpr int32_t kFrameBudget = 38;

uint32_t TimeOfDaySeed() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
}

int32_t ClockValue(DeviceState& g) {
    return static_cast<int32_t>(ClockNow(g));
}

void BeforeTheFirstFrame(GameState& g) {
    g.ReturnToTitle = false;
    g.StarWarp = false;
    g.Rng.seed(g.P.Seed ? *g.P.Seed : TimeOfDaySeed());
    StageInit(g);
    if (g.P.FromRecord) StartAtRecord(g, *g.P.FromRecord);
    g.EndingRequest = false;
    ScrollBackground(g, g);
    g.ShotMode = 0;
    // A press made before the game began is not a fresh press.
    KeyPressed(g, VK_X);
    KeyPressed(g, VK_Z);
}

}  // namespace

void UpdateAndDraw(GameState& g) {
    MoveShip(g, g);
    FireShot(g, g);
    ShotModeInput(g, g);
    ScrollBackground(g, g);
    MoveShots(g);
    DrawShip(g, g);
    MoveEnemy(g, g, g);
    MoveEnemyShots(g, g, g);
    DrawBom(g, g, g);
    DrawPowerGauge(g, g);
    DrawMessage(g, g);
    DrawStars(g, g);
    UpdateFps(g, g);
    DrawHud(g, g);
}

void GameMain(GameState& g) {
    g.Where = Scene::Game;
    BeforeTheFirstFrame(g);
    for (;;) {
        g.FrameStartTime = ClockValue(g);
        StageScript(g);
        if (g.EndingRequest) {
            g.Where = Scene::Ending;
            Ending(g, g, g);
            g.Where = Scene::Game;
        }
        // Escape is read every pass, so a press between two passes still ends the game.
        bool escape = KeyPressed(g, VK_ESCAPE);
        if (g.ReturnToTitle || escape) return;
        {
            const KeptDrawing kept(g, g, g);  // for the pictures between this frame and the next
            UpdateAndDraw(g);
        }
        DoEvents(g, g);
        g.FrameEndTime = ClockValue(g);
        g.FrameWorkTime = ClockDiff(static_cast<uint32_t>(g.FrameEndTime), static_cast<uint32_t>(g.FrameStartTime));
        if (g.P.settings->Wait() && g.FrameWorkTime < kFrameBudget)
            WaitShowingBetween(g, kFrameBudget - g.FrameWorkTime);
        g.FrameTime = ClockDiff(ClockNow(g), static_cast<uint32_t>(g.FrameStartTime));
    }
}
