/*
 * Draws each stage as a strip of a single picture and saves it as a PNG. WriteTimelinePng sizes
 * one canvas for the longest stage, stacks the panels from top to bottom and has DrawStage paint
 * each from the frames its stage record points at. Later paint covers earlier paint, so the order
 * of the fills decides what stays visible. All drawing ends in Canvas::Put, which does the
 * clipping.
 */
#include "Plot.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "core/Font.h"
#include "core/StbImage.h"

namespace {

constexpr int kSecondWidth = 4;  // pixels a second
constexpr int kLeft = 40;
constexpr int kPanelHeight = 150;
constexpr int kPlotTop = 28;      // below the title and the spawn ticks
constexpr int kPlotHeight = 100;  // the table's size, or 25 bullets a second
constexpr double kBulletsScale = 25;

struct Rgb {
    uint8_t R, G, B;
};
constexpr Rgb kBack = {255, 255, 255}, kInk = {0, 0, 0}, kGrid = {225, 225, 225}, kBoss = {200, 200, 200},
              kBars = {60, 90, 200}, kLine = {230, 130, 0}, kFull = {220, 0, 0}, kSpawn = {0, 140, 60};

class Canvas {
public:
    Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h * 3, 255) {}
    void Put(int x, int y, Rgb c) {
        // Pixels outside the picture are dropped, so callers may draw past an edge; a title too
        // long for the canvas is simply cut off.
        if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
        uint8_t* p = &px_[(static_cast<std::size_t>(y) * w_ + x) * 3];
        p[0] = c.R, p[1] = c.G, p[2] = c.B;
    }
    void Fill(int x, int y, int w, int h, Rgb c) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) Put(i, j, c);
    }
    void Text(int x, int y, const std::string& s, Rgb c) {
        for (unsigned char ch : s) {
            const auto& rows = Glyph(ch);
            for (int r = 0; r < kGlyphHeight; ++r)
                for (int k = 0; k < kGlyphWidth; ++k)
                    if (rows[static_cast<std::size_t>(r)] & (0x10 >> k)) Put(x + k, y + r, c);
            x += kGlyphAdvance;
        }
    }
    bool Save(const std::filesystem::path& file) const {
        return stbi_write_png(file.string().c_str(), w_, h_, 3, px_.data(), w_ * 3) != 0;
    }

private:
    int w_, h_;
    std::vector<uint8_t> px_;
};

std::string StageTitle(int16_t no) {
    return no == 0 ? "score attack" : "stage " + std::to_string(no);
}

void DrawStage(Canvas& c, int top, const playbot::GameRecord& game, const playbot::StageRecord& st) {
    const int seconds = static_cast<int>(std::ceil(st.Frames * playbot::kFrameSeconds));
    const int base = top + kPlotTop + kPlotHeight;
    c.Text(4, top + 4,
           StageTitle(st.StageNo) + ": bars bullets fired a second (top 25), line most in flight (top " +
               std::to_string(game.TableSlots) + "), red table full, grey boss",
           kInk);
    // The end is included so that a stage of exactly 60 seconds still gets its closing grid line
    // and label.
    for (int s = 0; s <= seconds; s += 10) {
        const int x = kLeft + s * kSecondWidth;
        c.Fill(x, top + kPlotTop, 1, kPlotHeight, kGrid);
        if (s % 30 == 0) c.Text(x - 6, base + 4, std::to_string(s), kInk);
    }
    for (int level : {0, 5, 10, 15, 20, 25}) {
        const int y = base - static_cast<int>(level / kBulletsScale * kPlotHeight);
        c.Fill(kLeft - 3, y, 3, 1, kInk);
        c.Text(kLeft - 20, y - 3, std::to_string(level), kInk);
    }
    for (int s = 0; s < seconds; ++s) {
        int fired = 0, most = 0, spawned = 0;
        bool boss = false, full = false;
        // Frame indexes count from the stage's start, hence st.First below; the min stops a last,
        // partial second from running into frames after the stage.
        for (int i = playbot::FramesIn(s); i < std::min(st.Frames, playbot::FramesIn(s + 1)); ++i) {
            const playbot::FrameRecord& f = game.Frames[static_cast<std::size_t>(st.First + i)];
            fired += f.Fired;
            most = std::max(most, f.Live);
            spawned += static_cast<int>(f.Spawned.size());
            boss |= f.BossKind >= 0;
            full |= f.Full;
        }
        const int x = kLeft + s * kSecondWidth;
        // Painted before the bars and the line, which would otherwise vanish under the grey.
        if (boss) c.Fill(x, top + kPlotTop, kSecondWidth, kPlotHeight, kBoss);
        // Ten bullets give 40 pixels; 30 would give 120 and are cut to 100.
        const int h = std::min(kPlotHeight, static_cast<int>(fired / kBulletsScale * kPlotHeight));
        c.Fill(x, base - h, kSecondWidth - 1, h, kBars);
        // With 200 slots, 50 bullets in flight sit 25 pixels above the base; the max avoids
        // dividing by zero slots.
        const int y = base - most * kPlotHeight / std::max(1, game.TableSlots);
        c.Fill(x, y - 1, kSecondWidth, 2, full ? kFull : kLine);
        if (full) c.Fill(x, top + kPlotTop - 4, kSecondWidth, 3, kFull);
        // Ticks grow upwards from a fixed foot, one pixel an enemy up to eight, which keeps them
        // above the red mark.
        if (spawned) c.Fill(x + 1, top + kPlotTop - 6 - std::min(spawned, 8), 2, std::min(spawned, 8), kSpawn);
    }
    c.Fill(kLeft, base, seconds * kSecondWidth, 1, kInk);
}

}  // namespace

bool WriteTimelinePng(const std::filesystem::path& file, const playbot::GameRecord& game,
                      const std::vector<playbot::StageRecord>& stages) {
    int width = 400;
    // Seconds are rounded up as in DrawStage, so the last column fits: 90 seconds need 420 pixels.
    for (const auto& st : stages)
        width = std::max(width,
                         kLeft + 20 + static_cast<int>(std::ceil(st.Frames * playbot::kFrameSeconds)) * kSecondWidth);
    // Without stages the picture is still one blank panel high, not zero.
    Canvas c(width, std::max(1, static_cast<int>(stages.size())) * kPanelHeight);
    c.Fill(0, 0, width, static_cast<int>(stages.size()) * kPanelHeight, kBack);
    for (std::size_t i = 0; i < stages.size(); ++i) DrawStage(c, static_cast<int>(i) * kPanelHeight, game, stages[i]);
    return c.Save(file);
}
