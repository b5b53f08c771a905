#include <gtest/gtest.h>

#include "core/DrawList.h"
#include "core/Surface.h"

namespace {

Surface Sheet() {
    Surface s(16, 8);
    s.SetBackColor(kBlack);
    for (int x = 0; x < 8; ++x)
        for (int y = 0; y < 8; ++y) SetPixelV(s, x, y, 0x10203 * static_cast<Color>(x + 1));
    return s;
}

// Every kind of drawing onto a canvas of 32 x 24: a scroll over a background, masked and ORed
// transfers, pixels, a fill in the middle of it all, and text.
void DrawAKindOfFrame(Surface& crt, const Surface& background, const Surface& sheet) {
    crt.CopyScrolled(background, 5);
    {
        const DrawingOf enemy(crt, {Drawn::Enemy, 3});
        BitBlt(crt, -3, 4, 8, 8, sheet, 8, 0, Rop::And);
        BitBlt(crt, -3, 4, 8, 8, sheet, 0, 0, Rop::Or);
    }
    const DrawingOf star(crt, {Drawn::Star, 1});
    SetPixelV(crt, 30, 20, kWhite);
    crt.SetBackColor(kRed);  // a hit's flash
    crt.SetBackColor(kBlack);
    BitBlt(crt, 20, 2, 8, 8, sheet, 0, 0, Rop::Or);
    crt.CurrentX = 2;
    crt.CurrentY = 12;
    crt.ForeColor = kLightBlue;
    Print(crt, "HI 7");
}

}  // namespace

// Played back as it was kept, the list draws the canvas again, pixel for pixel, from whatever the
// picture it is played onto held before; each drawing keeps the mark it was made under.
TEST(DrawListTest, PlayedBackItDrawsTheCanvasAgainAndMarksWhatEachDraws) {
    const Surface sheet = Sheet();
    Surface background(32, 24, 0, false);
    for (int y = 0; y < 24; ++y) SetPixelV(background, y, y, 0x00FF00);
    Surface crt(32, 24, 0, false);
    DrawList list;
    crt.Recording = &list;
    DrawAKindOfFrame(crt, background, sheet);
    crt.Recording = nullptr;

    Surface shown(32, 24, 0, false);
    shown.SetBackColor(0x445566);
    PlayBack(list, shown);
    EXPECT_EQ(shown.Pixels(), crt.Pixels());

    ASSERT_EQ(list.Drawings().size(), 8u);
    EXPECT_EQ(list.Drawings()[0].Thing, DrawnThing{Drawn::Background});
    EXPECT_EQ(list.Drawings()[1].Thing, (DrawnThing{Drawn::Enemy, 3}));
    EXPECT_EQ(list.Drawings()[3].Thing, (DrawnThing{Drawn::Star, 1}));
    EXPECT_EQ(list.TextOf(list.Drawings()[7]), "HI 7");
    EXPECT_EQ(DrawingNow(crt), DrawnThing{});  // not kept: no mark
}

// A moved playback shifts each drawing by what it is given, and leaves out what it is told to.
TEST(DrawListTest, MovedPlaybackShiftsAndLeavesOutDrawingByDrawing) {
    const Surface sheet = Sheet();
    Surface crt(32, 24, 0, false);
    DrawList list;
    crt.Recording = &list;
    crt.SetBackColor(kBlack);
    {
        const DrawingOf shot(crt, {Drawn::MyShot, 0});
        BitBlt(crt, 2, 2, 8, 8, sheet, 0, 0, Rop::Or);
    }
    {
        const DrawingOf shot(crt, {Drawn::MyShot, 1});
        BitBlt(crt, 20, 2, 8, 8, sheet, 0, 0, Rop::Or);
    }
    crt.Recording = nullptr;

    Surface shown(32, 24, 0, false);
    PlayBack(list, shown, [](const Drawing& d) {
        if (d.Thing == DrawnThing{Drawn::MyShot, 1}) return Moved{0, 0, false};
        if (d.Thing.What == Drawn::MyShot) return Moved{3, 5};
        return Moved{};
    });
    Surface expected(32, 24, 0, false);
    expected.SetBackColor(kBlack);
    BitBlt(expected, 5, 7, 8, 8, sheet, 0, 0, Rop::Or);
    EXPECT_EQ(shown.Pixels(), expected.Pixels());
}

// Only a list whose first drawing covers the whole canvas draws a picture by itself.
TEST(DrawListTest, WholeOnlyWhenTheFirstDrawingCoversTheCanvas) {
    Surface big(40, 30, 0, false);
    Surface small(8, 8, 0, false);
    struct Case {
        const char* name;
        void (*draw)(DrawList&, const Surface& big, const Surface& small);
        bool whole;
    } cases[] = {
        {"nothing", [](DrawList&, const Surface&, const Surface&) {}, false},
        {"a fill", [](DrawList& l, const Surface&, const Surface&) { l.Fill(kBlack); }, true},
        {"a scroll", [](DrawList& l, const Surface& b, const Surface&) { l.Scroll(b, 3); }, true},
        {"a copy over all of it",
         [](DrawList& l, const Surface& b, const Surface&) { l.Transfer(-1, 0, 34, 24, b, 2, 1, Rop::Copy); }, true},
        {"a copy whose source runs short",
         [](DrawList& l, const Surface& b, const Surface&) { l.Transfer(0, 0, 32, 24, b, 10, 0, Rop::Copy); }, false},
        {"a copy of a small picture",
         [](DrawList& l, const Surface&, const Surface& s) { l.Transfer(0, 0, 32, 24, s, 0, 0, Rop::Copy); }, false},
        {"an OR over all of it",
         [](DrawList& l, const Surface& b, const Surface&) { l.Transfer(0, 0, 32, 24, b, 0, 0, Rop::Or); }, false},
        {"a fill after a pixel",
         [](DrawList& l, const Surface&, const Surface&) {
             l.Pixel(1, 1, kWhite);
             l.Fill(kBlack);
         },
         false},
    };
    for (const Case& c : cases) {
        DrawList list;
        c.draw(list, big, small);
        EXPECT_EQ(list.Whole(32, 24), c.whole) << c.name;
    }
}
