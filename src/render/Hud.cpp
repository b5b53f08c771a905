// The score line at the top of the canvas, printed last so it lies over everything.
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/Numeric.h"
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

// A number with at least `digits` digits, leading zeros filling the field; a negative number
// keeps all its digits and gets its minus sign in front of them ("-000250").
std::string ZeroPadded(int64_t v, int digits) {
    char text[32];
    std::snprintf(text, sizeof text, "%s%0*lld", v < 0 ? "-" : "", digits, static_cast<long long>(v < 0 ? -v : v));
    return text;
}

}  // namespace

void DrawHud(GameState& g) {
    UpdateFps(g);
    g.Crt.CurrentX = 5;
    g.Crt.CurrentY = 2;
    const std::string line = "HISCORE " + ZeroPadded(g.HiScore, 6) + "  SCORE " + ZeroPadded(g.Score, 6) + "   POWER " +
                             std::to_string(g.ShotMode) + "     FPS " + ZeroPadded(g.Fps, 5);
    Print(g.Crt, line);
}
