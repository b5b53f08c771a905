// The score line at the top of the canvas, printed last so it lies over everything.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "core/Numeric.h"
#include "platform/Services.h"
#include "render/Render.h"

void UpdateFps(PlayState& g, DeviceState& devices) {
    if (ClockDiff(static_cast<uint32_t>(g.FpsNextTime), static_cast<uint32_t>(g.FpsNowTime)) >= 0 || g.FrameTime < 1) {
        g.FpsNowTime = static_cast<int32_t>(ClockNow(devices));
    } else {
        g.FpsNextTime = static_cast<int32_t>(ClockNow(devices) + 250u);
        g.Fps = 1000 / g.FrameTime;
    }
}

namespace {

// A number with at least `digits` digits, leading zeros filling the field; a negative number
// keeps all its digits and gets its minus sign in front of them ("-000250").
struct ZeroPadded {
    int64_t Value;
    int Digits;
};

// The line is formatted into a buffer of its own, so printing it every frame allocates nothing.
class HudLine {
public:
    HudLine& operator<<(std::string_view text) {
        Append(text);
        return *this;
    }
    HudLine& operator<<(ZeroPadded n) {
        // The magnitude in unsigned arithmetic, which the lowest 64-bit number has too.
        const uint64_t magnitude = n.Value < 0 ? 0 - static_cast<uint64_t>(n.Value) : static_cast<uint64_t>(n.Value);
        char digits[24];
        const auto written = static_cast<std::size_t>(std::to_chars(digits, std::end(digits), magnitude).ptr - digits);
        if (n.Value < 0) Append("-");
        for (std::size_t i = written; i < static_cast<std::size_t>(std::max(n.Digits, 0)); ++i) Append("0");
        Append({digits, written});
        return *this;
    }
    HudLine& operator<<(int n) {
        char digits[16];
        Append({digits, static_cast<std::size_t>(std::to_chars(digits, std::end(digits), n).ptr - digits)});
        return *this;
    }
    std::string_view Text() const { return {text_, length_}; }

private:
    void Append(std::string_view more) {
        const std::size_t n = std::min(more.size(), sizeof text_ - length_);
        std::copy_n(more.data(), n, text_ + length_);
        length_ += n;
    }
    char text_[96] = {};
    std::size_t length_ = 0;
};

}  // namespace

void DrawHud(const PlayState& g, SurfaceState& s) {
    s.Crt.CurrentX = 5;
    s.Crt.CurrentY = 2;
    HudLine line;
    line << "HISCORE " << ZeroPadded{g.HiScore, 6} << "  SCORE " << ZeroPadded{g.Score, 6} << "   POWER "
         << static_cast<int>(g.ShotMode) << "     FPS " << ZeroPadded{g.Fps, 5};
    Print(s.Crt, line.Text());
}
