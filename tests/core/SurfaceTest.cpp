/*
 * Checks how Surface stores pictures and how BitBlt, SetPixelV, Print and CopyScrolled draw on
 * them. Many tests do the same work on two surfaces, one using the storage or path under test and
 * one a plain twin, and then compare every pixel. This way a picture kept as palette indices, a
 * canvas in lent memory and a scrolled canvas must all look like ordinary pixels. Other tests
 * count how often a drawing waits for whoever reads the lent memory, or check when indices are
 * given up. Coordinates leave out the border, so a 324 x 484 surface with border 2 draws on 320 x
 * 480.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "core/Font.h"
#include "core/Surface.h"

namespace {
Surface Filled(int w, int h, Color c) {
    Surface s(w, h);
    s.SetBackColor(c);
    return s;
}
}  // namespace

TEST(BitBltTest, RasterOperationsCombinePixelByPixel) {
    // And gives 0x003006 and Or gives 0x12F45F here, so the three operations cannot be mistaken
    // for each other. The 2 x 2 block covers (1, 1) to (2, 2), and the corners outside it must
    // keep the old colour.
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
    // Here x + w no longer fits in 32 bits, so clipping must not rely on a plain int sum. Both
    // this and the negative width below must draw nothing.
    BitBlt(dst, 2147483000, -2147483000, 2147483647, 2147483647, src, -5, 1 << 30, Rop::Or);
    BitBlt(dst, 0, 0, -5, 3, src, 0, 0, Rop::Copy);
    EXPECT_EQ(dst.PixelAt(4, 4), 0u);
}

// Rows 1, 2, 3, 4 become 2, 3, 4, 4 after the move up and 2, 2, 3, 4 after the move down. A plain
// top-to-bottom copy would get the second one wrong, since it would read rows it had just
// overwritten and spread the 2 to the bottom.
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
    // Wider and much lower than the drawing area: the right 80 columns are cut off, and the rows
    // from 10 on show the background.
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
    // 315 is the 320 inside the border less the 5 where the text starts.
    EXPECT_LE(TextWidth(s, line), 315);
    s.CurrentX = 5;
    s.CurrentY = 2;
    Print(s, line);
    int lit = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 320; ++x) {
            Color c = s.PixelAt(x, y);
            // Print may set only the text colour and must leave every other pixel alone, so no
            // third colour can turn up.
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
    // Color has red in the lowest byte and the word has it above green and blue, so the outer two
    // bytes change places: 0x123456 becomes 0xFF563412. The top byte is 0xFF in each word.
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
        // The 0xFF on top must be gone again after the way back.
        EXPECT_EQ(ToColor(ToPixel(c.color)), c.color);
    }
}

namespace {
// An 8-bit picture whose colours change from pixel to pixel, and the same picture in true colour.
Image IndexedPicture(int w, int h) {
    Image img;
    img.Width = w;
    img.Height = h;
    for (int i = 0; i < 256; ++i)
        img.Palette[static_cast<std::size_t>(i)] = static_cast<Color>(i * 0x010203 + 0x0A0000);
    img.Indices.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    // The i / 7 keeps the pattern from being a plain step of 37, and the cast wraps it to a byte:
    // i = 7 gives 259 + 1 = 260, stored as 4.
    for (std::size_t i = 0; i < img.Indices.size(); ++i) img.Indices[i] = static_cast<uint8_t>(i * 37 + i / 7);
    return img;
}

// Looks each index up through At and appends the colours row by row from the top, so the result
// has Pixels and no Indices.
Image InTrueColour(const Image& indexed) {
    Image img{indexed.Width, indexed.Height, {}};
    for (int y = 0; y < indexed.Height; ++y)
        for (int x = 0; x < indexed.Width; ++x) img.Pixels.push_back(indexed.At(x, y));
    return img;
}

::testing::AssertionResult SameLook(const Surface& a, const Surface& b) {
    // Only the drawing areas are compared, not the borders or the way the pixels are kept. Sizes
    // come first because the loops run over the size of a for both surfaces.
    if (a.InnerWidth() != b.InnerWidth() || a.InnerHeight() != b.InnerHeight())
        return ::testing::AssertionFailure() << "sizes differ";
    for (int y = 0; y < a.InnerHeight(); ++y)
        for (int x = 0; x < a.InnerWidth(); ++x)
            if (a.PixelAt(x, y) != b.PixelAt(x, y))
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << ": " << std::hex << a.PixelAt(x, y)
                                                     << " against " << b.PixelAt(x, y);
    return ::testing::AssertionSuccess();
}
}  // namespace

// A sheet that keeps an 8-bit picture's indices looks and draws, whatever is done with it, exactly
// as the same picture in true colour does, and it is turned into pixels only when drawn into.
TEST(SurfaceTest, ASheetOfAnEightBitPictureDrawsAndIsDrawnIntoAsItsTrueColourTwin) {
    const Image picture = IndexedPicture(37, 23);  // rows of odd length
    struct Case {
        const char* what;
        // Runs twice, once on the indexed sheet and once on its twin, each with a canvas of its
        // own.
        std::function<void(Surface&, Surface&)> act;  // on the sheet (and its canvas)
        // True when the act must make the sheet give up its indices. Asking for a row counts too,
        // even a const one, because a row is handed out as pixel words, which indices do not
        // provide.
        bool drawnInto;
    } cases[] = {
        {"copied from", [](Surface& s, Surface& c) { BitBlt(c, -3, 2, 30, 30, s, 4, 1, Rop::Copy); }, false},
        {"masked from", [](Surface& s, Surface& c) { BitBlt(c, 5, -1, 20, 18, s, 10, 3, Rop::And); }, false},
        {"laid over", [](Surface& s, Surface& c) { BitBlt(c, 0, 0, 40, 40, s, -2, -2, Rop::Or); }, false},
        {"read", [](Surface& s, Surface&) { EXPECT_NE(s.PixelAt(36, 22), 0u); }, false},
        {"a pixel set", [](Surface& s, Surface&) { SetPixelV(s, 3, 4, kRed); }, true},
        {"drawn into", [](Surface& s, Surface& c) { BitBlt(s, 2, 2, 8, 8, c, 0, 0, Rop::Or); }, true},
        {"scrolled in itself", [](Surface& s, Surface&) { BitBlt(s, 0, 0, 37, 20, s, 1, 3, Rop::Copy); }, true},
        {"printed on", [](Surface& s, Surface&) { Print(s, "AB"); }, true},
        {"resized", [](Surface& s, Surface&) { s.SetSize(50, 10); }, true},
        {"cleared", [](Surface& s, Surface&) { s.SetBackColor(kBlue); }, true},
        {"emptied", [](Surface& s, Surface&) { s.SetPicture(Image{}); }, true},
        {"its rows read", [](Surface& s, Surface&) { EXPECT_NE(std::as_const(s).Row(0), nullptr); }, true},
    };
    for (const Case& c : cases) {
        Surface sheet(PictureStorage::Indices), twin;
        sheet.SetPicture(picture);
        twin.SetPicture(InTrueColour(picture));
        // Without these two checks the comparison could pass with both sheets stored alike and
        // prove nothing.
        ASSERT_TRUE(sheet.Indexed());
        ASSERT_FALSE(twin.Indexed());
        Surface canvas(32, 32), twinCanvas(32, 32);
        canvas.SetBackColor(0x5A5A5A);
        twinCanvas.SetBackColor(0x5A5A5A);
        c.act(sheet, canvas);
        c.act(twin, twinCanvas);
        EXPECT_TRUE(SameLook(sheet, twin)) << c.what;
        EXPECT_TRUE(SameLook(canvas, twinCanvas)) << c.what;
        // SameLook has already read the whole sheet by now. That does not disturb this check,
        // because PixelAt leaves the indices in place, as the case "read" shows.
        EXPECT_EQ(sheet.Indexed(), !c.drawnInto) << c.what;
        EXPECT_EQ(sheet.HasPicture(), twin.HasPicture()) << c.what;
    }
}

// A sheet of sprites: most of it black (two indices), masks white, and ink here and there, so a
// transfer meets blank runs of every length and alignment. Laid over and masked into a canvas of
// changing colours, wherever it falls, it draws exactly what its true-colour twin draws.
TEST(SurfaceTest, TheBlankPartsOfASpriteSheetChangeNothingTheyAreCombinedInto) {
    Image sheet;
    sheet.Width = 45;
    sheet.Height = 9;
    sheet.Palette[1] = kBlack;
    sheet.Palette[2] = kBlack;    // a second black, used less
    // Or with black and And with white leave a canvas as it was, so such runs can be passed over.
    // This colour has one bit set, which Or must add, so taking the most used index for blank
    // would show here.
    sheet.Palette[3] = 0x010000;  // nearly black, and used most: not blank
    sheet.Palette[4] = kWhite;
    sheet.Palette[5] = 0x12F0C3;
    sheet.Indices.resize(45 * 9);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 45; ++x) {
            const int i = y * 45 + x;
            // Ink falls on scattered points and on one diagonal, which breaks the runs at another
            // column in each row.
            const bool ink = (x * 7 + y * 3) % 23 == 0 || x == 17 + y;
            // Ink wins over the rest; then columns 31 to 44 are white, rows 2 to 6 nearly black,
            // and what remains is black with every 29th pixel in the second black.
            sheet.Indices[static_cast<std::size_t>(i)] =
                static_cast<uint8_t>(ink                ? 5
                                     : x > 30           ? 4
                                     : y >= 2 && y <= 6 ? 3
                                                        : (i % 29 == 0 ? 2 : 1));
        }
    Surface indexed(PictureStorage::Indices), twin;
    indexed.SetPicture(sheet);
    twin.SetPicture(InTrueColour(sheet));
    ASSERT_TRUE(indexed.Indexed());
    struct Case {
        // The cases hang over the left, top and right edges of the canvas or start above the
        // sheet, and the one from column 33 takes mostly white.
        int dx, dy, w, h, sx, sy;
    } cases[] = {{0, 0, 45, 9, 0, 0},    {3, 1, 16, 8, 1, 0}, {-5, 2, 30, 9, 7, -1},
                 {10, -3, 40, 12, 9, 2}, {1, 1, 7, 9, 33, 0}, {20, 0, 45, 9, 0, 0}};
    for (Rop rop : {Rop::Or, Rop::And})
        for (const Case& c : cases) {
            Surface canvas(48, 14), twinCanvas(48, 14);
            // Both canvases start with the same changing colours, so a blank run that alters
            // anything is seen. A flat canvas could hide a shifted transfer.
            for (Surface* s : {&canvas, &twinCanvas})
                for (int y = 0; y < 14; ++y)
                    for (int x = 0; x < 48; ++x) SetPixelV(*s, x, y, static_cast<Color>(x * 0x050301 + y * 0x0B0711));
            BitBlt(canvas, c.dx, c.dy, c.w, c.h, indexed, c.sx, c.sy, rop);
            BitBlt(twinCanvas, c.dx, c.dy, c.w, c.h, twin, c.sx, c.sy, rop);
            EXPECT_TRUE(SameLook(canvas, twinCanvas)) << (rop == Rop::Or ? "laid over" : "masked") << " at " << c.dx
                                                      << "," << c.dy << " from " << c.sx << "," << c.sy;
        }
    // Twelve transfers out of the sheet must not have turned it into pixels.
    EXPECT_TRUE(indexed.Indexed());
}

TEST(SurfaceTest, AnEightBitPictureThatDoesNotCoverAFixedSurfaceIsDrawnAsPixels) {
    const Image picture = IndexedPicture(300, 20);
    // The picture fills 300 x 20 of 320 x 480. The rest has to show the back colour, which the
    // indices cannot express, so this surface falls back to pixels even though it was asked to
    // keep indices.
    Surface crt(324, 484, 2, false, PictureStorage::Indices), twin(324, 484, 2, false);
    crt.SetBackColor(0x102030);
    twin.SetBackColor(0x102030);
    crt.SetPicture(picture);
    twin.SetPicture(InTrueColour(picture));
    EXPECT_FALSE(crt.Indexed());
    EXPECT_TRUE(SameLook(crt, twin));
    Surface b(324, 484, 2, false, PictureStorage::Indices);
    b.SetPicture(IndexedPicture(320, 480));  // the surface's own size: kept as indices
    EXPECT_TRUE(b.Indexed());
    EXPECT_EQ(b.Width(), 324);
    // The same full-size picture on a surface not asked to keep indices becomes pixels at once,
    // and must look no different.
    Surface pixels(324, 484, 2, false);
    pixels.SetPicture(IndexedPicture(320, 480));
    EXPECT_FALSE(pixels.Indexed());
    EXPECT_TRUE(SameLook(pixels, b));
}

// A picture whose indices fall short of its size goes on in colour 0 where they end; nothing is
// read beyond them, whichever way the surface keeps it.
TEST(SurfaceTest, AShortEightBitPictureGoesOnInColourZero) {
    Image picture = IndexedPicture(8, 8);
    // 20 indices fill rows 0 and 1 and four pixels of row 2. So (3, 2) is number 2 * 8 + 3 = 19,
    // the last one present, and (7, 7) is number 63, well past the end.
    picture.Indices.resize(20);
    for (PictureStorage storage : {PictureStorage::Indices, PictureStorage::Pixels})
        for (bool handedOver : {false, true}) {
            Surface s(storage);
            // A temporary may be emptied by the surface, while the named picture must stay whole,
            // as its palette and indices are read again below.
            if (handedOver)
                s.SetPicture(Image(picture));
            else
                s.SetPicture(picture);
            EXPECT_EQ(s.InnerWidth(), 8);
            EXPECT_EQ(s.PixelAt(7, 7), picture.Palette[0]);
            EXPECT_EQ(s.PixelAt(3, 2), picture.Palette[picture.Indices[19]]);
        }
}

// Nothing drawn into an unseen canvas is kept, and everything else about it goes on as usual:
// the text position moves on and a print still asks for a showing.
TEST(SurfaceTest, AnUnseenCanvasKeepsNoDrawingButItsTextPositionAndDirtyMoveOn) {
    Surface sheet(40, 40, 0, false);
    sheet.SetBackColor(0x00FF00u);
    Surface canvas(44, 44, 2, false);
    canvas.SetBackColor(0x123456u);
    canvas.Unseen = true;
    // A copy taken before the drawing, so the comparison below is against the old pixels.
    const std::vector<Pixel> before = canvas.Pixels();
    BitBlt(canvas, 0, 0, 40, 40, sheet, 0, 0, Rop::Copy);
    BitBlt(canvas, 3, 3, 10, 10, sheet, 0, 0, Rop::Or);
    SetPixelV(canvas, 5, 5, 0xFFFFFFu);
    canvas.ForeColor = 0xFFFFFFu;
    canvas.CurrentY = 7;
    Print(canvas, "SCORE 100");
    EXPECT_TRUE(canvas.Pixels() == before);
    // One printed line moves the position down by 10, from 7 to 17, seen or not.
    EXPECT_EQ(canvas.CurrentY, 17);
    EXPECT_TRUE(canvas.Dirty);

    // Once the canvas is seen again the same calls must draw. The transfer comes after the print
    // and covers the whole 40 x 40 area.
    canvas.Unseen = false;
    Print(canvas, "SCORE 100");
    BitBlt(canvas, 0, 0, 40, 40, sheet, 0, 0, Rop::Copy);
    EXPECT_EQ(canvas.PixelAt(39, 39), 0x00FF00u);
}

namespace {
// Memory lent to a canvas, as the window lends its picture shared with the X server.
struct LentCanvas {
    static constexpr int kW = 6, kH = 4;
    // Declared before the canvas, so it exists before the canvas is built and is let go after it.
    std::shared_ptr<Pixel[]> memory{new Pixel[kW * kH]};
    int waits = 0;
    // The border of 1 on each side leaves exactly kW x kH inside, which is what the lent memory
    // holds.
    Surface canvas{kW + 2, kH + 2, 1, false};

    // Draws first and lends the memory afterwards, so a test can see that the old picture is
    // carried over. The callback holds this, so a LentCanvas must stay where it was made while its
    // canvas may still call it.
    LentCanvas() {
        canvas.SetBackColor(0x123456u);
        SetPixelV(canvas, 2, 1, 0xABCDEFu);
        canvas.KeepIn(memory, kW * kH, [this] { ++waits; });
    }
    // Rows follow each other without gaps: (2, 1) is word 1 * 6 + 2 = 8.
    Pixel At(int x, int y) const { return memory[y * kW + x]; }
};
}  // namespace

TEST(SurfaceTest, ACanvasKeptInLentMemoryDrawsThereWithItsPicture) {
    LentCanvas lent;
    EXPECT_TRUE(lent.canvas.KeptIn(lent.memory.get()));
    EXPECT_EQ(lent.At(2, 1), ToPixel(0xABCDEFu));  // what it showed went along
    EXPECT_EQ(lent.At(0, 0), ToPixel(0x123456u));
    Surface sheet = Filled(2, 2, 0x00FF00u);
    BitBlt(lent.canvas, 4, 2, 2, 2, sheet, 0, 0, Rop::Copy);
    EXPECT_EQ(lent.At(5, 3), ToPixel(0x00FF00u));
    // Row must point into the lent memory itself, here at word 18, and not at a copy.
    EXPECT_EQ(lent.canvas.Row(3), &lent.memory[3 * LentCanvas::kW]);
    lent.canvas.Cls();
    EXPECT_EQ(lent.At(5, 3), ToPixel(0x123456u));
    EXPECT_EQ(lent.canvas.Pixels(), std::vector<Pixel>(LentCanvas::kW * LentCanvas::kH, ToPixel(0x123456u)));
}

TEST(SurfaceTest, TheDrawingAfterTheLentMemoryIsReadWaitsForTheReaderOnce) {
    LentCanvas lent;
    SetPixelV(lent.canvas, 0, 0, kWhite);
    EXPECT_EQ(lent.waits, 0);  // nobody reads it yet
    lent.canvas.BeingRead();
    // Only a drawing has to wait. Reading through a const reference leaves the count at 0 although
    // the memory is marked as being read.
    const Surface& seen = lent.canvas;
    EXPECT_EQ(seen.PixelAt(0, 0), kWhite);  // reading beside the reader is safe
    (void)seen.Row(0);
    EXPECT_EQ(lent.waits, 0);
    const struct {
        const char* name;
        std::function<void(Surface&)> draw;
    } drawings[] = {
        {"point", [](Surface& s) { SetPixelV(s, 1, 1, kRed); }},
        {"transfer", [](Surface& s) { BitBlt(s, 0, 0, 2, 2, Filled(2, 2, kBlue), 0, 0, Rop::Or); }},
        {"clear", [](Surface& s) { s.Cls(); }},
        {"print", [](Surface& s) { Print(s, "1"); }},
    };
    for (const auto& d : drawings) {
        // Each kind of drawing starts from a fresh count and a fresh mark. The first draw waits
        // and ends the mark, so the second must not wait again, which makes 1 the right count and
        // not 2.
        lent.waits = 0;
        lent.canvas.BeingRead();
        d.draw(lent.canvas);
        d.draw(lent.canvas);
        EXPECT_EQ(lent.waits, 1) << d.name;
    }
}

TEST(SurfaceTest, ACopyOrANewSizeOfALentCanvasHasMemoryOfItsOwn) {
    LentCanvas lent;
    Surface copy = lent.canvas;
    Surface assigned;
    assigned = lent.canvas;
    // Both ways of copying must take the picture but neither the memory nor the wait. Otherwise
    // the white point would show up in the lent memory, or waits would rise when a copy is drawn
    // into.
    for (Surface* other : {&copy, &assigned}) {
        EXPECT_FALSE(other->KeptIn(lent.memory.get()));
        EXPECT_EQ(other->PixelAt(2, 1), 0xABCDEFu);
        other->BeingRead();
        SetPixelV(*other, 2, 1, kWhite);
    }
    EXPECT_EQ(lent.At(2, 1), ToPixel(0xABCDEFu));
    EXPECT_EQ(lent.waits, 0);

    lent.canvas.BeingRead();
    // The drawing area grows from 6 x 4 to 8 x 8, so the old memory no longer fits. The picture
    // moves along, as (2, 1) shows.
    lent.canvas.SetSize(10, 10);  // what it draws from now on goes elsewhere: nothing to wait for
    EXPECT_FALSE(lent.canvas.KeptIn(lent.memory.get()));
    EXPECT_EQ(lent.canvas.PixelAt(2, 1), 0xABCDEFu);
    lent.canvas.BeingRead();
    SetPixelV(lent.canvas, 2, 1, kWhite);
    EXPECT_EQ(lent.waits, 0);
    // The lent memory keeps its last picture, because the white point went to the canvas's new
    // memory.
    EXPECT_EQ(lent.At(2, 1), ToPixel(0xABCDEFu));
}

namespace {
// Text drawn point by point through SetPixelV, each glyph pixel on its own.
void PrintByPoints(Surface& s, std::string_view text) {
    int x = s.CurrentX;
    for (char ch : text) {
        const auto& glyph = Glyph(static_cast<unsigned char>(ch));
        for (int row = 0; row < kGlyphHeight; ++row)
            for (int col = 0; col < kGlyphWidth; ++col) {
                // Bit 0x10 is the leftmost column and each column to the right tests the next
                // lower bit: col 2 tests 0x04.
                if (!(glyph[row] & (0x10 >> col))) continue;
                // The glyph starts one row below CurrentY. Bold text sets each point again one
                // column to the right, which can reach past the glyph's own width.
                SetPixelV(s, x + col, s.CurrentY + 1 + row, s.ForeColor);
                if (s.FontBold) SetPixelV(s, x + col + 1, s.CurrentY + 1 + row, s.ForeColor);
            }
        x += s.FontBold ? kGlyphAdvanceBold : kGlyphAdvance;
    }
}
}  // namespace

TEST(PrintTest, TextAtTheEdgesDrawsOnlyTheGlyphPixelsInside) {
    // The drawing area is 30 x 18, so the cases cut the text at each of its four edges or put it
    // wholly outside. The last x is near the lowest int, where a careless subtraction would
    // overflow.
    struct Case {
        int x, y;
        bool bold;
    } cases[] = {{-7, 3, false}, {-3, 3, true}, {25, 3, false}, {28, -4, true},         {0, -8, false},
                 {2, 12, false}, {2, 13, true}, {40, 3, false}, {-2147483000, 0, false}};
    for (const Case& c : cases) {
        Surface printed(32, 20, 1, false), points(32, 20, 1, false);
        for (Surface* s : {&printed, &points}) {
            s->SetBackColor(0x010203);
            s->ForeColor = kWhite;
            s->FontBold = c.bold;
            s->CurrentX = c.x;
            s->CurrentY = c.y;
        }
        Print(printed, "W8#");
        PrintByPoints(points, "W8#");
        EXPECT_EQ(printed.Pixels(), points.Pixels()) << c.x << ", " << c.y << (c.bold ? " bold" : "");
        // The text position must move on by a full line even when no pixel landed inside.
        EXPECT_EQ(printed.CurrentY, c.y + kFontLineHeight);
    }
}

// A canvas scrolling over a background, drawn into every way there is between scrolls, shows at
// every step what a canvas shows that is given the background's two runs of rows by plain copies.
TEST(SurfaceTest, ACanvasScrollingOverABackgroundShowsWhatTheTwoCopiesOfItsRowsShow) {
    constexpr int kW = 24, kH = 16;
    // A fixed seed makes each run take the same steps, so the step number in a failure can be
    // reached again.
    uint32_t seed = 12345;
    auto next = [&seed](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        // The low eight bits are dropped because in a generator of this kind they repeat after a
        // short period.
        return (seed >> 8) % n;
    };
    auto colour = [&] { return static_cast<Color>(next(1u << 24)); };
    // The background starts as an 8-bit picture kept as indices; drawn into, it keeps pixels.
    auto eightBit = [&] {
        Image picture = IndexedPicture(kW, kH);
        for (Color& c : picture.Palette) c = colour();
        return picture;
    };
    Surface background(kW, kH, 0, false, PictureStorage::Indices), sprite(8, 8);
    background.SetPicture(eightBit());
    ASSERT_TRUE(background.Indexed());
    // Every third diagonal is black, so Or and And meet black pixels among the coloured ones.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) SetPixelV(sprite, x, y, (x + y) % 3 ? colour() : kBlack);
    Surface sheet(PictureStorage::Indices);
    sheet.SetPicture(IndexedPicture(10, 6));
    ASSERT_TRUE(sheet.Indexed());

    // The canvas under test, moved through a copy and into lent memory on the way, and the plain one.
    std::optional<Surface> canvas;
    // Held in an optional so that a later step can destroy the canvas and build it anew from a
    // copy.
    canvas.emplace(kW + 4, kH + 4, 2, false);
    Surface plain(kW + 4, kH + 4, 2, false);
    // Twice the words the drawing area needs, so it can be lent at its exact size or with room to
    // spare.
    std::shared_ptr<Pixel[]> lent(new Pixel[2 * kW * kH]);
    int y = 0;
    for (int step = 0; step < 6000; ++step) {
        const uint32_t what = next(100);
        std::string did;
        if (what < 30) {
            // Two times in three the scroll goes on by 2 rows, wrapping after 16; otherwise it
            // jumps anywhere from 0 to 16. Both ends show the whole background unshifted.
            y = what < 20 ? (y + 2) % (kH + 1) : static_cast<int>(next(kH + 1));
            ASSERT_TRUE(canvas->CopyScrolled(background, y));
            // With y = 5, background rows 0 to 10 land on rows 5 to 15, and rows 11 to 15 wrap
            // round to rows 0 to 4. At y = 0 or 16 one of the two copies has no rows.
            BitBlt(plain, 0, y, kW, kH - y, background, 0, 0, Rop::Copy);
            BitBlt(plain, 0, 0, kW, y, background, 0, kH - y, Rop::Copy);
            did = "scroll to " + std::to_string(y);
        } else if (what < 55) {
            // Places run from 4 before the area to 3 past it, so transfers hang over every edge.
            // The random numbers are drawn before the loop, so both canvases get the same
            // transfer.
            const int x0 = static_cast<int>(next(kW + 8)) - 4, y0 = static_cast<int>(next(kH + 8)) - 4;
            const Rop rop = std::array{Rop::Copy, Rop::And, Rop::Or}[next(3)];
            const Surface& from = next(2) ? sprite : sheet;
            for (Surface* s : {&*canvas, &plain}) BitBlt(*s, x0, y0, 8, 6, from, 1, 0, rop);
            did = "transfer at " + std::to_string(x0) + ", " + std::to_string(y0);
        } else if (what < 65) {
            const int x0 = static_cast<int>(next(kW)), y0 = static_cast<int>(next(kH));
            // Source and target overlap within one canvas, so rows that came from the background
            // and rows drawn since are both read and written.
            for (Surface* s : {&*canvas, &plain}) BitBlt(*s, x0, y0, 5, 4, *s, 2, 1, Rop::Copy);
            did = "transfer within";
        } else if (what < 75) {
            const int n = next(4) ? 3 : 1100;  // a burst of points, more than are noted one by one
            for (int i = 0; i < n; ++i) {
                const int px = static_cast<int>(next(kW)), py = static_cast<int>(next(kH));
                const Color c = colour();
                SetPixelV(*canvas, px, py, c);
                SetPixelV(plain, px, py, c);
            }
            did = "points";
        } else if (what < 82) {
            const int px = static_cast<int>(next(kW)), py = static_cast<int>(next(kH));
            const Pixel p = ToPixel(colour());
            // Writes straight through the row pointer, without SetPixelV, and the canvas must
            // still show the change.
            canvas->Row(py)[px] = p;
            plain.Row(py)[px] = p;
            did = "a row's pixel";
        } else if (what < 88) {
            const int tx = static_cast<int>(next(kW + 6)) - 6, ty = static_cast<int>(next(kH + 6)) - 6;
            for (Surface* s : {&*canvas, &plain}) {
                s->CurrentX = tx;
                s->CurrentY = ty;
                s->ForeColor = kLightBlue;
                Print(*s, "42");
            }
            did = "print";
        } else if (what < 91) {
            const Color c = colour();
            canvas->SetBackColor(c);
            plain.SetBackColor(c);
            did = "clear";
        } else if (what < 95) {
            // The background changes: a point, or a whole new picture in true colour or 8 bits.
            if (const uint32_t how = next(4); how == 0)
                background.SetPicture(Image{kW, kH, std::vector<Color>(kW * kH, colour())});
            else if (how == 1)
                background.SetPicture(eightBit());
            else
                SetPixelV(background, static_cast<int>(next(kW)), static_cast<int>(next(kH)), colour());
            // The plain canvas holds copied rows, so a changed background must not show through in
            // the canvas under test until the next scroll.
            did = "background changed";
        } else if (what < 97) {
            // May lend memory the canvas already lives in, with the same or another capacity, and
            // the picture has to survive that too.
            canvas->KeepIn(lent, next(2) ? 2 * kW * kH : kW * kH);
            did = "lent memory";
        } else {
            // The copy is made first because emplace destroys the old canvas before it builds the
            // new one.
            Surface copy = *canvas;
            canvas.emplace(std::move(copy));
            did = "copied";
        }
        // Compared after every step, so a failure names the step that caused it and not a later
        // one.
        ASSERT_EQ(canvas->Pixels(), plain.Pixels()) << "step " << step << ": " << did;
    }
}
