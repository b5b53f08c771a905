#include "Icons.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "Paint.h"
#include "Sheets.h"
#include "core/StbImage.h"

namespace art {
namespace {

// Coverage of the rounded square that backs the ship at the centre of pixel (x, y): 1 inside, 0
// outside, a one-pixel ramp on the edge so the corners do not look jagged on a light panel.
float BackdropCover(int x, int y, int size) {
    const float half = static_cast<float>(size) / 2.0f, inset = std::max(1.0f, size / 32.0f);
    const float radius = size * 0.22f, box = half - inset - radius;
    float px = std::fabs(static_cast<float>(x) + 0.5f - half) - box,
          py = std::fabs(static_cast<float>(y) + 0.5f - half) - box;
    float outside = std::hypot(std::max(px, 0.0f), std::max(py, 0.0f)) + std::min(std::max(px, py), 0.0f) - radius;
    return std::clamp(0.5f - outside, 0.0f, 1.0f);
}

// The night sky of the stages: deep blue at the top fading to near black.
Rgb Sky(int y, int size) {
    float t = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
    return Mix(Hex(0x1C2C6C), Hex(0x060818), t);
}

std::vector<uint8_t> DrawIcon(int size) {
    Canvas ship(size, size);
    // The ship's 64-unit frame, filling most of the square; its flames reach a little lower than its
    // nose, so it sits a touch high.
    ship.Scale = static_cast<float>(size) * 0.86f / 64.0f;
    ship.OffX = (static_cast<float>(size) - 64.0f * ship.Scale) / 2.0f;
    ship.OffY = (static_cast<float>(size) - 64.0f * ship.Scale) / 2.0f - size * 0.02f;
    DrawShip(ship, 0);
    const std::vector<uint32_t> drawn = ship.Pixels();

    std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            uint8_t* d = &rgba[(static_cast<size_t>(y) * size + x) * 4];
            float cover = BackdropCover(x, y, size);
            Rgb c = Sky(y, size);
            if (ship.Solid(x, y)) {
                uint32_t p = drawn[static_cast<size_t>(y) * size + x];
                c = {static_cast<float>(p & 0xFF), static_cast<float>((p >> 8) & 0xFF),
                     static_cast<float>((p >> 16) & 0xFF)};
                cover = 1.0f;
            }
            auto q = [](float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0l, 255l)); };
            d[0] = q(c.r), d[1] = q(c.g), d[2] = q(c.b), d[3] = q(cover * 255.0f);
        }
    return rgba;
}

}  // namespace

bool WriteIcons(const std::filesystem::path& dir, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    for (int size : kIconSizes) {
        auto file = dir / (std::to_string(size) + ".png");
        std::vector<uint8_t> rgba = DrawIcon(size);
        if (!stbi_write_png(file.string().c_str(), size, size, 4, rgba.data(), size * 4)) {
            error = "cannot write " + file.string();
            return false;
        }
    }
    return true;
}

}  // namespace art
