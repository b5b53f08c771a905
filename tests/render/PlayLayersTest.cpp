/*
 * Tests the layers drawn on the play canvas, which are the scrolling backdrop, the stars and the
 * score line, and the loading of the window's pictures. Scrolling and stars draw from the current
 * state and then advance it, so pixels show the old position and fields the new one. UpdateFps
 * works from clock values kept between calls, so its tests step a fake clock in order.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "game/PlayTestSupport.h"
#include "render/Render.h"
#include "render/WindowPictures.h"
#include "support/Fakes.h"

namespace {

// A row that reaches 480 goes to 0 and the excess is dropped: 479 + 2 gives 0, not 1.
TEST(BackgroundTest, ScrollRowRunsBackToTheTop) {
    struct Case {
        int16_t y, speed, next;
    } cases[] = {{0, 2, 2}, {476, 2, 478}, {478, 2, 0}, {479, 2, 0}, {477, 2, 479}, {479, 1, 0}, {0, 1, 1}};
    for (const auto& c : cases) {
        TestGame t;
        t->BgScrollY = c.y;
        t->BgScrollSpeed = c.speed;
        ScrollBackground(t.g(), t.g());
        EXPECT_EQ(t->BgScrollY, c.next) << c.y << " + " << c.speed;
    }
}

TEST(BackgroundTest, OddRowFromTheCreditsTurnsEvenAfterTheWrap) {
    TestGame t;
    t->BgScrollY = 471;
    t->BgScrollSpeed = 2;
    std::vector<int> rows;
    for (int i = 0; i < 6; ++i) {
        ScrollBackground(t.g(), t.g());
        rows.push_back(t->BgScrollY);
    }
    EXPECT_EQ(rows, (std::vector<int>{473, 475, 477, 479, 0, 2}));
}

TEST(BackgroundTest, ImageIsDrawnDownFromTheScrollRowAndWraps) {
    TestGame t;
    GameState& g = t.g();
    // The colour holds the source row above the low byte and the column modulo 256 in it, so a
    // canvas pixel tells which backdrop pixel it came from.
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 320; ++x) SetPixelV(g.Backdrop, x, y, static_cast<Color>(y << 8 | x % 256));
    g.BgScrollY = 100;
    ScrollBackground(g, g);
    EXPECT_EQ(g.Crt.PixelAt(7, 100), static_cast<Color>(0 << 8 | 7));
    EXPECT_EQ(g.Crt.PixelAt(319, 479), static_cast<Color>(379 << 8 | 63));
    // Rows above the scroll row continue the image: canvas row 0 shows source row 480 - 100 = 380.
    EXPECT_EQ(g.Crt.PixelAt(3, 0), static_cast<Color>(380 << 8 | 3));
    EXPECT_EQ(g.Crt.PixelAt(3, 99), static_cast<Color>(479 << 8 | 3));
    EXPECT_EQ(g.BgScrollY, 102);
}

// The one-pass scroll under a picture gives what the scroll and an ORed transfer of the picture
// give, at every kind of scroll row, and for a picture of another size too.
TEST(BackgroundTest, ScrollUnderAPictureIsTheScrollThenTheOrOfThePicture) {
    // A fixed hash of position and seed, so both games get equal pixels on each run; the seeds
    // keep backdrop, old canvas and picture distinct. The last mask keeps 24 bits.
    auto noise = [](int x, int y, uint32_t seed) {
        uint32_t v = (static_cast<uint32_t>(x) * 73856093u) ^ (static_cast<uint32_t>(y) * 19349663u) ^ seed;
        v ^= v >> 13;
        return static_cast<Color>((v * 2654435761u) & 0x00FFFFFFu);
    };
    struct Case {
        int16_t y;
        // Row 480 is one past the range that scrolling produces, and the 200 x 300 picture leaves
        // part of the canvas with the backdrop alone.
        int overWidth, overHeight;
    } cases[] = {{0, 320, 480}, {1, 320, 480}, {100, 320, 480}, {479, 320, 480}, {480, 320, 480}, {37, 200, 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.y << ", picture " << c.overWidth << "x" << c.overHeight);
        TestGame one, two;
        Surface over(c.overWidth, c.overHeight, 0, false);
        for (int y = 0; y < c.overHeight; ++y)
            for (int x = 0; x < c.overWidth; ++x) SetPixelV(over, x, y, (x + y) % 5 ? 0 : noise(x, y, 7));
        for (TestGame* t : {&one, &two}) {
            GameState& g = t->g();
            for (int y = 0; y < 480; ++y)
                for (int x = 0; x < 320; ++x) {
                    SetPixelV(g.Backdrop, x, y, noise(x, y, 1));
                    SetPixelV(g.Crt, x, y, noise(x, y, 2));  // what the canvas held before
                }
            g.BgScrollY = c.y;
            g.BgScrollSpeed = 1;
        }
        ScrollBackground(two.g(), two.g());
        BitBlt(two->Crt, 0, 0, over.Width(), over.Height(), over, 0, 0, Rop::Or);
        ScrollBackgroundUnder(one.g(), one.g(), over, FindInk(over));
        EXPECT_EQ(one->BgScrollY, two->BgScrollY);
        EXPECT_TRUE(one->Crt.Pixels() == two->Crt.Pixels());
    }
}

// Falling stars go to 0 once past 480, and 480 itself is allowed: 474 + 6 stays, 475 + 6 wraps.
// With StarWarp they rise and go to 480 once below 0. A wrap also picks a new column.
TEST(StarsTest, StarsFallAndWrapToTheOtherEdge) {
    struct Case {
        int16_t y, speed;
        bool warp;
        int16_t next;
        bool newColumn;
    } cases[] = {
        {475, 6, false, 0, true}, {474, 6, false, 480, false}, {480, 6, false, 0, true}, {10, 16, false, 26, false},
        {3, 6, true, 480, true},  {6, 6, true, 0, false},      {0, 6, true, 480, true},  {480, 24, true, 456, false},
    };
    for (const auto& c : cases) {
        TestGame t;
        GameState& g = t.g();
        g.StarCount = 20;
        g.StarWarp = c.warp;
        for (auto& s : g.Star) s = {-5, -5, 0};  // off the canvas, standing still
        // Column 333 is outside the 0 to 320 a wrap may choose, so a new column cannot be mistaken
        // for the old.
        g.Star[4] = {333, c.y, c.speed};
        DrawStars(g, g);
        const StarRec& s = g.Star[4];
        EXPECT_EQ(s.Y, c.next) << c.y << " " << c.speed << " " << c.warp;
        if (c.newColumn) {
            EXPECT_GE(s.X, 0);
            EXPECT_LE(s.X, 320);
        } else {
            EXPECT_EQ(s.X, 333);
        }
    }
}

TEST(StarsTest, StarIsDrawnWhiteWhereItStoodBeforeMoving) {
    TestGame t;
    GameState& g = t.g();
    for (auto& s : g.Star) s = {-5, -5, 0};
    g.Star[0] = {12, 34, 6};
    g.Star[20] = {319, 479, 6};
    DrawStars(g, g);
    EXPECT_EQ(g.Crt.PixelAt(12, 34), kWhite);
    EXPECT_EQ(g.Crt.PixelAt(12, 40), kBlack);
    EXPECT_EQ(g.Crt.PixelAt(319, 479), kWhite);
    EXPECT_EQ(g.Star[0].Y, 40);
}

// The score line as it should read, printed on a canvas of its own for comparison.
Surface Expected(const GameState& g, const char* text) {
    // Has to match the size of the play canvas, because the test compares whole pixel buffers.
    Surface s(324, 484, 2, false);
    s.ForeColor = g.Crt.ForeColor;
    s.CurrentX = 5;
    s.CurrentY = 2;
    Print(s, text);
    return s;
}

// Scores are padded to six digits and the rate to five, but longer numbers are printed whole.
// INT32_MIN is covered because its magnitude, 2147483648, does not fit in int32_t.
TEST(HudTest, LineShowsScoresShotModeAndFrameRate) {
    struct Case {
        int32_t hi, score;
        uint8_t mode;
        int32_t fps;
        const char* text;
    } cases[] = {
        {920, 30, 1, 25, "HISCORE 000920  SCORE 000030   POWER 1     FPS 00025"},
        {0, 0, 0, 0, "HISCORE 000000  SCORE 000000   POWER 0     FPS 00000"},
        {1234567, 1234567, 0, 1000, "HISCORE 1234567  SCORE 1234567   POWER 0     FPS 01000"},
        // Scores.DAT may hold a negative high score: the sign comes in front of a full field.
        {-5, -250, 0, 25, "HISCORE -000005  SCORE -000250   POWER 0     FPS 00025"},
        {INT32_MIN, 0, 1, 25, "HISCORE -2147483648  SCORE 000000   POWER 1     FPS 00025"},
    };
    for (const auto& c : cases) {
        TestGame t;
        GameState& g = t.g();
        g.Crt.ForeColor = kLightBlue;
        g.HiScore = c.hi;
        g.Score = c.score;
        g.ShotMode = c.mode;
        g.Fps = c.fps;
        DrawHud(g, g);
        EXPECT_EQ(g.Crt.Pixels(), Expected(g, c.text).Pixels()) << c.text;
        EXPECT_TRUE(g.Crt.Dirty);
    }
    EXPECT_EQ(std::string("HISCORE 000920  SCORE 000030   POWER 1     FPS 00025").size(), 52u);
}

// A call either samples the clock or, if the last sample is past the next time, recomputes the
// rate and sets the next time 250 ms on. The sample at 10290 passes 10289, so the call at 10330
// gives 1000 / 38 = 26, with the fraction dropped.
TEST(HudTest, FrameRateComesFromOneFrameAboutFourTimesASecond) {
    TestGame t;
    GameState& g = t.g();
    t.Clock.Set(10000);
    struct Step {
        uint32_t clock;
        int32_t frameTime;
        int32_t fps;
    } steps[] = {
        {10000, 39, 0},   // first frame: only the clock is sampled
        {10039, 39, 25},  // recomputed; next at 10289
        {10078, 38, 25},  // sampled
        {10290, 38, 25},  // sampled: now past the next time
        {10330, 38, 26},  // recomputed; next at 10580
        {10600, 40, 26},  // sampled
        {10640, 40, 25},  // recomputed
        {10900, 0, 25},   // sampled
        {10940, 0, 25},   // a zero frame time never divides
        {10980, 1, 1000},
    };
    for (const auto& s : steps) {
        t.Clock.Set(s.clock);
        // After a zero frame time the rate and the next time stay as they were, so the call at
        // 10980 can compute at once: 1000 / 1.
        g.FrameTime = s.frameTime;
        UpdateFps(g, g);
        EXPECT_EQ(g.Fps, s.fps) << s.clock;
    }
}

TEST(HudTest, FrameRateSurvivesTheClockPassingItsSignBoundary) {
    TestGame t;
    GameState& g = t.g();
    g.FrameTime = 39;
    // Equal times make the first call a sample. The next time then becomes 0x80000030 + 250 =
    // 0x8000012A, which the sample at 0x80000130 passes by 6.
    g.FpsNowTime = 0x7FFFFF00;
    g.FpsNextTime = 0x7FFFFF00;
    t.Clock.Set(0x7FFFFFF0u);
    UpdateFps(g, g);  // sampled: now just below 2^31
    t.Clock.Set(0x80000030u);
    UpdateFps(g, g);
    EXPECT_EQ(g.Fps, 25);
    g.FrameTime = 38;
    t.Clock.Set(0x80000130u);
    UpdateFps(g, g);  // sampled: the next time has just passed
    EXPECT_EQ(g.Fps, 25);
    t.Clock.Set(0x80000170u);
    UpdateFps(g, g);
    EXPECT_EQ(g.Fps, 26);
}

}  // namespace

namespace {

TEST(WindowPicturesTest, EverySheetOfTheWindowGetsItsPicture) {
    TestGame t;
    GameState& g = t.g();
    struct Case {
        const char* name;
        Surface* surface;
        int w, h;
    } cases[] = {
        {"Chr", &g.Chr, 128, 192},      {"MyShotPic", &g.MyShotPic, 16, 32}, {"EneShotPic", &g.EneShotPic, 96, 80},
        {"BomPic", &g.BomPic, 192, 32}, {"BomPic64", &g.BomPic64, 384, 64},  {"LogoPic", &g.LogoPic, 195, 46}};
    Color c = 0x010203;
    // Each file gets its own colour, so two sheets loaded into each other's surface would be
    // noticed. The loop below repeats the same series, which is why c is set back.
    for (const auto& k : cases) WriteSolidBmp(t.Dir, k.name, k.w, k.h, c += 0x010101);
    LoadWindowPictures(g);
    c = 0x010203;
    for (const auto& k : cases) {
        c += 0x010101;
        EXPECT_EQ(k.surface->Width(), k.w) << k.name;
        EXPECT_EQ(k.surface->Height(), k.h) << k.name;
        EXPECT_EQ(k.surface->PixelAt(k.w - 1, k.h - 1), c) << k.name;
    }
    EXPECT_EQ(g.Crt.ForeColor, kLightBlue);
}

}  // namespace
