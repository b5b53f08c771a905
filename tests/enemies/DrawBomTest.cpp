/*
 * Checks how DrawBom plays explosions: how long a frame shows, which sheet and cell are drawn, and
 * where. The fixture fills the three sheets with pixels that name their own sheet and column, so
 * one canvas pixel tells which source pixel reached it. Tests put slots into the exploding mode,
 * call DrawBom once per frame and follow BomFrame, Y and Mode. The pace hangs on BomCount, one
 * counter in the game state for all explosions, so the fixture zeroes it before the first call.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "enemies/Enemies.h"
#include "support/Fakes.h"

namespace {

// A sheet of six cells whose pixels say which sheet and which column they come from.
Surface ExplosionSheet(int cell, Color tag) {
    Surface s(6 * cell, cell);
    for (int y = 0; y < cell; ++y)
        for (int x = 0; x < 6 * cell; ++x) SetPixelV(s, x, y, tag | static_cast<Color>(x));
    return s;
}

// Each tag is a bit above any column number: the widest sheet has 6 * 128 = 768 columns, so
// columns end at 0x2FF and ORing one in leaves the tag intact.
constexpr Color kSmall = 0x100000, kMiddle = 0x200000, kLarge = 0x400000;

struct BomFixture {
    TestGame t;
    GameState& g = t.g();

    BomFixture() {
        g.BomPic = ExplosionSheet(32, kSmall);
        g.BomPic64 = ExplosionSheet(64, kMiddle);
        g.BomPic128 = ExplosionSheet(128, kLarge);
        g.Crt.SetBackColor(kBlack);
        g.BomCount = 0;
        g.EnemyMax = 30;
        for (auto& e : g.Enemy) e = {};
    }

    EnemyInstance& Explode(int slot, uint8_t kind, float x, float y) {
        EnemyInstance& e = g.Enemy[static_cast<std::size_t>(slot)];
        e.Mode = EnemyMode::Exploding;
        e.BomFrame = 0;
        e.Kind = kind;
        e.X = x;
        e.Y = y;
        return e;
    }
};

TEST(DrawBomTest, OneExplosionShowsEachFrameThreeTimesThenFrees) {
    BomFixture f;
    EnemyInstance& e = f.Explode(4, 0, 10, 20);
    std::vector<int> frames;
    for (int call = 0; call < 21; ++call) {
        ASSERT_EQ(e.Mode, EnemyMode::Exploding) << call;
        frames.push_back(e.BomFrame);
        EXPECT_FLOAT_EQ(e.Y, 20 + 8 * call);
        MoveEnemy(f.g, f.g, f.g);  // an exploding slot is not the interpreter's
        DrawBom(f.g, f.g, f.g);
    }
    // Seven frame numbers of three calls each make 21 calls; the last, 6, has no cell but still
    // takes its time before the slot is freed.
    EXPECT_EQ(frames, (std::vector<int>{0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6}));
    EXPECT_EQ(e.Mode, EnemyMode::Free);
    EXPECT_EQ(e.BomFrame, 0);
    EXPECT_FLOAT_EQ(e.Y, 20 + 8 * 21);
}

TEST(DrawBomTest, SheetsAndPlacementByExplosionType) {
    struct Case {
        uint8_t BomType;
        int16_t Width;
        float X;
        int16_t Frame;
        int DrawX;  // expected left column; -1: nothing drawn
        int Cell;
        Color Tag;
    } cases[] = {
        {0, 40, 10.75f, 2, 10, 32, kSmall}, {1, 40, -0.5f, 5, -1, 64, kMiddle},  // partly off the canvas
        {2, 64, 100, 1, 67, 128, kLarge},                                        // floor((64 - 128.5) / 2 + 100)
        {2, 210, 50, 0, 90, 128, kLarge},                                        // floor(90.75)
        {0, 40, 10, 6, -1, 32, 0},                                               // frame 6 lies past the six cells
        {3, 40, 10, 0, -1, 32, 0},          {255, 40, 10, 0, -1, 32, 0},
    };
    for (const auto& c : cases) {
        BomFixture f;
        f.g.EnemyType[7].BomType = c.BomType;
        f.g.EnemyType[7].Width = c.Width;
        EnemyInstance& e = f.Explode(0, 7, c.X, 100.5f);
        e.BomFrame = c.Frame;
        DrawBom(f.g, f.g, f.g);
        SCOPED_TRACE(testing::Message() << "type " << int(c.BomType) << " frame " << c.Frame);
        // The tag, not DrawX, says that nothing is drawn, because -1 is also a real left column: X
        // = -0.5 floors to -1.
        if (c.Tag == 0) {
            for (Pixel p : f.g.Crt.Pixels()) ASSERT_EQ(ToColor(p), kBlack);
            continue;
        }
        // For a cell starting at column -1 the first visible column is 0, which shows the cell's
        // second column: frame 5 of the 64 sheet gives 5 * 64 + 1 = 321.
        int x0 = std::max(c.DrawX, 0);
        int sx = c.Frame * c.Cell + (x0 - c.DrawX);
        EXPECT_EQ(f.g.Crt.PixelAt(x0, 100), c.Tag | static_cast<Color>(sx));
        EXPECT_EQ(f.g.Crt.PixelAt(c.DrawX + c.Cell - 1, 100 + c.Cell - 1),
                  c.Tag | static_cast<Color>(c.Frame * c.Cell + c.Cell - 1));
        // Pixels just outside the cell stay black, so no neighbouring cell is drawn along and the
        // height is right.
        EXPECT_EQ(f.g.Crt.PixelAt(c.DrawX + c.Cell, 100), kBlack);
        EXPECT_EQ(f.g.Crt.PixelAt(x0, 99), kBlack);
        EXPECT_EQ(f.g.Crt.PixelAt(x0, 100 + c.Cell), kBlack);
    }
}

TEST(DrawBomTest, ExplosionsAreOredOntoTheCanvas) {
    BomFixture f;
    f.g.Crt.SetBackColor(0x000005);
    f.g.EnemyType[0].BomType = 0;
    f.Explode(0, 0, 0, 0);
    DrawBom(f.g, f.g, f.g);
    // Column 2 has a bit that the background 5 lacks: ORing gives 0x100007, while a plain copy
    // would give 0x100002.
    EXPECT_EQ(f.g.Crt.PixelAt(2, 0), kSmall | 2 | 5);
}

// The expected rows follow from a tick that each exploding slot advances in slot order, every
// third visit moving the visited slot on a frame. With two slots the third visit is the first
// slot's in call 2, and the sixth is the second slot's in call 3.
TEST(DrawBomTest, TheSharedTickPacesSeveralExplosions) {
    struct Case {
        int Count;
        int Calls;
        std::vector<std::vector<int>> Frames;  // per slot, BomFrame after each call
    } cases[] = {
        // Two: they advance in alternation, each once every three frames.
        {2, 6, {{0, 1, 1, 1, 2, 2}, {0, 0, 1, 1, 1, 2}}},
        // Three: the one that meets the tick at 2 runs through in 7 frames, the others wait, then
        // the remaining two alternate.
        {3, 10, {{0, 0, 0, 0, 0, 0, 0, 0, 1, 1}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, {1, 2, 3, 4, 5, 6, 0, 0, 0, 0}}},
    };
    for (const auto& c : cases) {
        BomFixture f;
        // Slots 0, 5 and 10 leave cleared slots between them, which must not advance the tick.
        for (int s = 0; s < c.Count; ++s) f.Explode(s * 5, 0, 0, 0);
        std::vector<std::vector<int>> frames(static_cast<std::size_t>(c.Count));
        for (int call = 0; call < c.Calls; ++call) {
            DrawBom(f.g, f.g, f.g);
            for (int s = 0; s < c.Count; ++s)
                frames[static_cast<std::size_t>(s)].push_back(f.g.Enemy[static_cast<std::size_t>(s * 5)].BomFrame);
        }
        EXPECT_EQ(frames, c.Frames) << c.Count << " explosions";
        if (c.Count == 3) {
            EXPECT_EQ(f.g.Enemy[10].Mode, EnemyMode::Free);
            EXPECT_EQ(f.g.Enemy[0].Mode, EnemyMode::Exploding);
        }
    }
}

TEST(DrawBomTest, ExplosionWithoutPictureFallsAsLongAsADrawnOne) {
    BomFixture f;
    f.g.EnemyType[3].BomType = 9;
    EnemyInstance& e = f.Explode(0, 3, 0, 600);  // below the canvas, too
    int calls = 0;
    // The cap of 100 keeps an explosion that does not end from hanging the test.
    while (e.Mode == EnemyMode::Exploding && calls < 100) {
        DrawBom(f.g, f.g, f.g);
        ++calls;
    }
    EXPECT_EQ(calls, 21);
    EXPECT_FLOAT_EQ(e.Y, 600 + 21 * 8);
}

TEST(DrawBomTest, HostileSlotsNeverCrashAndStillEnd) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        uint8_t Kind;
        int16_t Frame;
        float X;
        int16_t Width;
    } cases[] = {
        {200, 0, 0, 0}, {0, 100, 0, 0},        {0, -5, 0, 0},         {0, 32767, 0, 0},
        {1, 0, nan, 0}, {2, 0, 3e38f, -32768}, {2, 0, -3e38f, 32767},
    };
    for (const auto& c : cases) {
        BomFixture f;
        f.g.EnemyType[0].BomType = 0;
        f.g.EnemyType[1].BomType = 1;
        f.g.EnemyType[2].BomType = 2;
        f.g.EnemyType[c.Kind < kEnemyTypes ? c.Kind : 0].Width = c.Width;
        EnemyInstance& e = f.Explode(0, c.Kind, c.X, nan);
        e.BomFrame = c.Frame;
        f.g.EnemyMax = 32767;
        // Forty calls suffice even from frame -5: twelve advances to frame 7 at three calls each
        // make 36.
        for (int call = 0; call < 40 && e.Mode == EnemyMode::Exploding; ++call) DrawBom(f.g, f.g, f.g);
        EXPECT_EQ(e.Mode, EnemyMode::Free) << int(c.Kind) << " " << c.Frame;
    }
}

}  // namespace
