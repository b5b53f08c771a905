// The score line at the top of the canvas, printed last so it lies over everything.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string_view>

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
struct ZeroPadded {
    int64_t Value;
    int Digits;
};

// The line is formatted into a buffer of its own, so printing it every frame allocates nothing.
class HudLine {
public:
    HudLine& operator<<(const char* text) {
        Append("%s", text);
        return *this;
    }
    HudLine& operator<<(ZeroPadded n) {
        Append("%s%0*lld", n.Value < 0 ? "-" : "", n.Digits, static_cast<long long>(n.Value < 0 ? -n.Value : n.Value));
        return *this;
    }
    HudLine& operator<<(int n) {
        Append("%d", n);
        return *this;
    }
    std::string_view Text() const { return {text_, length_}; }

private:
    template <typename... Args>
    void Append(const char* format, Args... args) {
        const int n = std::snprintf(text_ + length_, sizeof text_ - length_, format, args...);
        if (n > 0) length_ = std::min(length_ + static_cast<std::size_t>(n), sizeof text_ - 1);
    }
    char text_[96] = {};
    std::size_t length_ = 0;
};

}  // namespace

void DrawHud(GameState& g) {
    UpdateFps(g);
    g.Crt.CurrentX = 5;
    g.Crt.CurrentY = 2;
    HudLine line;
    line << "HISCORE " << ZeroPadded{g.HiScore, 6} << "  SCORE " << ZeroPadded{g.Score, 6} << "   POWER "
         << static_cast<int>(g.ShotMode) << "     FPS " << ZeroPadded{g.Fps, 5};
    Print(g.Crt, line.Text());
}
