// The score line at the top of the canvas, printed last so it lies over everything.
#include <cstdio>

#include "game/Numeric.h"
#include "platform/Services.h"
#include "render/Render.h"

namespace {

// The frame rate is taken from one frame's time, about four times a second.
void UpdateFps(GameState& g) {
    if (ClockDiff(static_cast<uint32_t>(g.FpsNextTime), static_cast<uint32_t>(g.FpsNowTime)) >= 0 || g.FrameTime < 1) {
        g.FpsNowTime = static_cast<int32_t>(ClockNow(g));
    } else {
        g.FpsNextTime = static_cast<int32_t>(ClockNow(g) + 250u);
        g.Fps = 1000 / g.FrameTime;
    }
}

}  // namespace

void DrawHud(GameState& g) {
    UpdateFps(g);
    g.Crt.CurrentX = 5;
    g.Crt.CurrentY = 2;
    char line[96];
    std::snprintf(line, sizeof line, "HISCORE %06d  SCORE %06d   POWER %d     FPS %05d", static_cast<int>(g.HiScore),
                  static_cast<int>(g.Score), static_cast<int>(g.ShotMode), static_cast<int>(g.Fps));
    Print(g.Crt, line);
}
