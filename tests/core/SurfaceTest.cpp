#include <gtest/gtest.h>

#include "core/Surface.h"

namespace {
Surface Filled(int w, int h, Color c) {
    Surface s(w, h);
    s.SetBackColor(c);
    return s;
}
}  // namespace

TEST(BitBltTest, RasterOperationsCombinePixelByPixel) {
    struct Case {
        Rop rop;
        Color expected;
    } cases[] = {{Rop::Copy, 0x00F00F}, {Rop::And, 0x00F00F & 0x123456}, {Rop::Or, 0x00F00F | 0x123456}};
    for (const auto& c : cases) {
        Surface dst = Filled(4, 4, 0x123456);
        Surface src = Filled(4, 4, 0x00F00F);
        BitBlt(dst, 1, 1, 2, 2, src, 0, 0, c.rop);
        EXPECT_EQ(dst.PixelAt(1, 1), c.expected);
        EXPECT_EQ(dst.PixelAt(2, 2), c.expected);
        EXPECT_EQ(dst.PixelAt(0, 0), 0x123456u);
        EXPECT_EQ(dst.PixelAt(3, 3), 0x123456u);
    }
}

TEST(BitBltTest, ClipsOnSourceAndDestinationWithNegativeAndHugeCoordinates) {
    Surface dst = Filled(8, 8, 0);
    Surface src = Filled(4, 4, kWhite);
    BitBlt(dst, -2, -2, 4, 4, src, 0, 0, Rop::Copy);  // only the lower-right 2 x 2 lands
    EXPECT_EQ(dst.PixelAt(0, 0), kWhite);
    EXPECT_EQ(dst.PixelAt(1, 1), kWhite);
    EXPECT_EQ(dst.PixelAt(2, 2), 0u);
    BitBlt(dst, 6, 6, 100, 100, src, 2, 2, Rop::Copy);  // source runs out after 2 x 2
    EXPECT_EQ(dst.PixelAt(7, 7), kWhite);
    BitBlt(dst, 2147483000, -2147483000, 2147483647, 2147483647, src, -5, 1 << 30, Rop::Or);
    BitBlt(dst, 0, 0, -5, 3, src, 0, 0, Rop::Copy);
    EXPECT_EQ(dst.PixelAt(4, 4), 0u);
}

TEST(BitBltTest, OverlappingCopyWithinOneSurfaceScrollsUp) {
    Surface s(1, 4);
    for (int y = 0; y < 4; ++y) SetPixelV(s, 0, y, static_cast<Color>(y + 1));
    BitBlt(s, 0, 0, 1, 3, s, 0, 1, Rop::Copy);
    EXPECT_EQ(s.PixelAt(0, 0), 2u);
    EXPECT_EQ(s.PixelAt(0, 1), 3u);
    EXPECT_EQ(s.PixelAt(0, 2), 4u);
    EXPECT_EQ(s.PixelAt(0, 3), 4u);
    BitBlt(s, 0, 1, 1, 3, s, 0, 0, Rop::Copy);  // and down
    EXPECT_EQ(s.PixelAt(0, 1), 2u);
    EXPECT_EQ(s.PixelAt(0, 3), 4u);
}

TEST(SurfaceTest, BorderLeavesADrawingAreaInsideTheOuterSize) {
    Surface crt(324, 484, 2, false);
    EXPECT_EQ(crt.Width(), 324);
    EXPECT_EQ(crt.InnerWidth(), 320);
    EXPECT_EQ(crt.InnerHeight(), 480);
    Image big{400, 10, std::vector<Color>(4000, kRed)};
    crt.SetPicture(big);  // a fixed-size surface keeps its size
    EXPECT_EQ(crt.InnerWidth(), 320);
    EXPECT_EQ(crt.PixelAt(319, 9), kRed);
    EXPECT_EQ(crt.PixelAt(0, 10), kBlack);
}

TEST(SurfaceTest, AutoSizedSurfaceTakesThePictureSizeAndTheEmptyImageRemovesIt) {
    Surface s(16, 16);
    s.SetPicture(Image{30, 20, std::vector<Color>(600, kRed)});
    EXPECT_EQ(s.Width(), 30);
    EXPECT_TRUE(s.HasPicture());
    s.SetPicture(Image{});
    EXPECT_FALSE(s.HasPicture());
    EXPECT_EQ(s.PixelAt(0, 0), kBlack);
}

TEST(PrintTest, HudLineOfFiftyTwoCharactersFitsAndLeavesGapsUntouched) {
    Surface s(324, 484, 2, false);
    s.SetBackColor(0x010101);
    s.ForeColor = kLightBlue;
    std::string line = "HISCORE 000920  SCORE 000030   POWER 1     FPS 00025";
    ASSERT_EQ(line.size(), 52u);
    EXPECT_LE(TextWidth(s, line), 315);
    s.CurrentX = 5;
    s.CurrentY = 2;
    Print(s, line);
    int lit = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 320; ++x) {
            Color c = s.PixelAt(x, y);
            EXPECT_TRUE(c == kLightBlue || c == 0x010101);
            lit += c == kLightBlue;
        }
    EXPECT_GT(lit, 200);
    EXPECT_TRUE(s.Dirty);
}

// The surfaces keep the window system's own 32-bit words (0xFFRRGGBB), so the window draws the
// canvas from its rows as they are; every way of putting a colour there stores the same word, and
// the colour reads back unchanged.
TEST(SurfaceTest, RowsHoldTheWindowSystemsWordsOfTheColours) {
    struct Case {
        Color color;
        Pixel word;
    } cases[] = {
        {kBlack, 0xFF000000}, {kRed, 0xFFFF0000}, {kBlue, 0xFF0000FF}, {0x123456, 0xFF563412}, {kWhite, 0xFFFFFFFF}};
    for (const Case& c : cases) {
        Surface s(4, 3);
        s.SetBackColor(c.color);
        EXPECT_EQ(s.Row(2)[3], c.word) << std::hex << c.color;
        Surface p(4, 3);
        SetPixelV(p, 1, 1, c.color);
        EXPECT_EQ(p.Row(1)[1], c.word);
        Surface pic(1, 1);
        pic.SetPicture(Image{2, 2, std::vector<Color>(4, c.color)});
        EXPECT_EQ(pic.Row(1)[1], c.word);
        Surface copy(2, 2);
        BitBlt(copy, 0, 0, 2, 2, pic, 0, 0, Rop::Copy);
        EXPECT_EQ(copy.PixelAt(1, 1), c.color);
        EXPECT_EQ(ToColor(ToPixel(c.color)), c.color);
    }
}
