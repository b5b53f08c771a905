/*
 * Checks which banners DrawMessage lays on the canvas for a given game state, and how it counts
 * MessageTime. The message sheet is made so that a pixel's colour tells its own coordinates;
 * Expected builds the right canvas from a list of Blocks, and MessageFixture counts the pixels
 * that differ from it. One test sets single states, the other runs many frames in a row to find
 * when the banner is visible.
 */
#include <gtest/gtest.h>

#include <vector>

#include "interludes/Interludes.h"
#include "support/Fakes.h"

namespace {
// A message sheet of 272 x 392 whose every pixel names its own place, so a canvas pixel tells which
// sheet pixel was laid there.
constexpr Color kMark = 1u << 18;
constexpr Color kCanvas = 1u << 22;  // what the canvas held before: OR must keep it
// x fills bits 0 to 8, y bits 9 to 17, and the two marks lie above them, so nothing overlaps: (3,
// 2) gives 0x40403. The mark makes even pixel (0, 0) visible.
Color SheetColor(int x, int y) {
    return kMark | static_cast<Color>(x) | (static_cast<Color>(y) << 9);
}

Image CoordinateSheet() {
    Image img;
    img.Width = 272;
    img.Height = 392;
    img.Pixels.resize(272 * 392);
    for (int y = 0; y < img.Height; ++y)
        for (int x = 0; x < img.Width; ++x) img.Pixels[static_cast<std::size_t>(y) * 272 + x] = SheetColor(x, y);
    return img;
}

struct Block {
    int SheetX, SheetY, Width, Height, CanvasX, CanvasY;
};
const Block kStage{0, 0, 180, 50, 60, 200};
// Digits stand side by side, 48 pixels apart, so stage 3 starts at sheet column 96. Stage 5 ends
// at column 239; a sixth would run past the sheet's 272.
Block Digit(int stage) {
    return {48 * (stage - 1), 144, 48, 48, 230, 200};
}
const Block kAttackStage{0, 0, 172, 48, 80, 180};
const Block kScoreAttack{0, 96, 272, 48, 35, 228};
const Block kGameOver{0, 200, 180, 90, 85, 190};
const Block kNiceClear{0, 293, 300, 60, 40, 190};

// What the canvas must hold when exactly `blocks` were ORed onto a canvas of kCanvas.
std::vector<Color> Expected(const std::vector<Block>& blocks) {
    std::vector<Color> px(320 * 480, kCanvas);
    for (const Block& b : blocks)
        for (int y = 0; y < b.Height; ++y)
            for (int x = 0; x < b.Width; ++x) {
                const int sx = b.SheetX + x, sy = b.SheetY + y, cx = b.CanvasX + x, cy = b.CanvasY + y;
                // Parts outside the sheet or the canvas leave the canvas as it was. kNiceClear is
                // 300 wide but the sheet only 272, so canvas columns 312 to 319 stay untouched.
                if (sx >= 272 || sy >= 392 || cx >= 320 || cy >= 480) continue;
                px[static_cast<std::size_t>(cy) * 320 + cx] |= SheetColor(sx, sy);
            }
    return px;
}

struct MessageFixture {
    TestGame t;
    MessageFixture() {
        t->MessagePic.SetPicture(CoordinateSheet());
        t->Crt.SetBackColor(kCanvas);
    }
    // Which canvas pixels differ from the expectation; empty when the frame is right.
    int Mismatches(const std::vector<Block>& blocks) {
        const auto want = Expected(blocks);
        int bad = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 320; ++x)
                if (t->Crt.PixelAt(x, y) != want[static_cast<std::size_t>(y) * 320 + x]) ++bad;
        return bad;
    }
};
}  // namespace

TEST(DrawMessageTest, LaysTheBannersOfTheStateWithOr) {
    // The banner window goes by the count after the call: 19 becomes 20 and shows, 100 becomes 101
    // and does not. The count stops at 110. A gameOver of 1 or 2 suppresses the stage clear
    // banner, but only 1 shows its own.
    struct Case {
        const char* what;
        int16_t stageNo;
        int32_t timeBefore;
        int16_t gameOver;
        bool messageFlag;
        std::vector<Block> blocks;
        int32_t timeAfter;
    } cases[] = {
        {"stage 1 frame 19", 1, 18, 0, false, {}, 19},
        {"stage 1 frame 20", 1, 19, 0, false, {kStage, Digit(1)}, 20},
        {"stage 3 frame 100", 3, 99, 0, false, {kStage, Digit(3)}, 100},
        {"stage 2 frame 101", 2, 100, 0, false, {}, 101},
        {"held at 110", 2, 110, 0, false, {}, 110},
        {"stage 5 digit", 5, 50, 0, false, {kStage, Digit(5)}, 51},
        {"stage 6 nothing", 6, 50, 0, false, {}, 51},
        {"negative stage nothing", -1, 50, 0, false, {}, 51},
        {"score attack", 0, 50, 0, false, {kAttackStage, kScoreAttack}, 51},
        {"stage clear", 1, 110, 0, true, {kNiceClear}, 110},
        {"game over hides stage clear", 1, 110, 1, true, {kGameOver}, 110},
        {"game over over the stage banner", 2, 40, 1, false, {kStage, Digit(2), kGameOver}, 41},
        {"ship still sinking", 1, 110, 2, true, {}, 110},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MessageFixture f;
        f.t->StageNo = c.stageNo;
        f.t->MessageTime = c.timeBefore;
        f.t->GameOver = c.gameOver;
        f.t->MessageFlag = c.messageFlag;
        DrawMessage(f.t.g(), f.t.g());
        EXPECT_EQ(f.Mismatches(c.blocks), 0);
        EXPECT_EQ(f.t->MessageTime, c.timeAfter);
    }
}

TEST(DrawMessageTest, EveryNewStageShowsItsBannerFromItsTwentiethFrame) {
    MessageFixture f;
    auto bannerFrames = [&f](int frames) {
        std::vector<int> shown;
        for (int frame = 1; frame <= frames; ++frame) {
            // DrawMessage only adds bits, so without this the banner would stay on the canvas
            // after its last frame.
            f.t->Crt.Cls();
            DrawMessage(f.t.g(), f.t.g());
            // This pixel lies in both the stage banner and the digit, so either one marks the
            // frame as shown.
            if (f.t->Crt.PixelAt(230, 200) != kCanvas) shown.push_back(frame);
        }
        return shown;
    };
    std::vector<int> window;
    for (int frame = 20; frame <= 100; ++frame) window.push_back(frame);

    f.t->StageNo = 1;
    f.t->MessageTime = 0;
    EXPECT_EQ(bannerFrames(300), window);
    // The next stage restarts the count, as the stage change does.
    f.t->StageNo = 2;
    // Left at 110, where the last run ended, the count would stand still and the second banner
    // would not appear.
    f.t->MessageTime = 0;
    EXPECT_EQ(bannerFrames(300), window);
    EXPECT_EQ(f.t->Crt.PixelAt(230, 200), kCanvas);
}
