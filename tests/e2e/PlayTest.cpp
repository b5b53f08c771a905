// One game played end to end on pictures made for reading back: the background scrolls, the stars
// fall, the ship moves and banks, its shots rise, and an enemy is shot down for its points, which
// the score line shows.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "core/StbImage.h"
#include "data/Tables.h"
#include "e2e/Session.h"

namespace {

namespace fs = std::filesystem;

void WriteBmp(const fs::path& dir, const std::string& name, int w, int h, const std::function<Color(int, int)>& at) {
    std::vector<unsigned char> rgb(static_cast<std::size_t>(w * h * 3));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Color c = at(x, y);
            unsigned char* p = &rgb[static_cast<std::size_t>((y * w + x) * 3)];
            p[0] = static_cast<unsigned char>(c), p[1] = static_cast<unsigned char>(c >> 8);
            p[2] = static_cast<unsigned char>(c >> 16);
        }
    fs::create_directories(dir / "res");
    ASSERT_TRUE(stbi_write_bmp((dir / "res" / (name + ".bmp")).string().c_str(), w, h, 3, rgb.data()));
}

// Every row of the background has its own colour, so a pixel tells which row of the image it shows.
Color BackgroundRow(int y) {
    return 0x400000u | (static_cast<Color>(y >> 8) << 13) | static_cast<Color>(y & 0xFF);
}
int RowOf(Color c) {
    return static_cast<int>((c & 0xFF) | ((c >> 13 & 1) << 8));
}
bool IsBackground(Color c) {
    return (c & 0xFFDF00) == 0x400000;
}

constexpr Color kShip[3] = {0x00C000, 0xC0C000, 0xC000C0};  // straight, banking left, banking right
constexpr Color kShot = 0x00FFFF;
constexpr Color kEnemy = 0x8000FF;
constexpr Color kBlast = 0x800000;

void WritePictures(const fs::path& dir) {
    WriteBmp(dir, "101", 320, 480, [](int, int y) { return BackgroundRow(y); });
    WriteBmp(dir, "Chr", 128, 192, [](int x, int y) { return x < 64 ? kShip[y / 64] : kBlack; });
    WriteBmp(dir, "MyShotPic", 16, 32, [](int, int) { return kShot; });
    WriteBmp(dir, "250", 672, 512, [](int x, int y) { return x < 32 && y < 32 ? kEnemy : (y < 64 ? kBlack : kWhite); });
    WriteBmp(dir, "BomPic", 192, 32, [](int, int) { return kBlast; });
    WriteBmp(dir, "300", 272, 392, [](int, int) { return kBlack; });  // no banners over the checks
}

// One enemy type that stands still and is worth 50 points; one enemy of it after 30 frames.
void WriteTables(const fs::path& dir, float enemyX, float enemyY) {
    EnemyTypeTable types{};
    types[0] = {0, 0, 32, 32, 0, 0, 50};
    ASSERT_TRUE(WriteEnemyTypeTable(dir / kEnemyDataFile, types));
    EneMoveTable moves{};
    moves(0, 200) = {0, 0, 0, 253};  // back to step 0: it never leaves
    ASSERT_TRUE(WriteEneMoveTable(dir / kEneMoveFile, moves));
    StageTable stage{};
    for (auto& r : stage) r = {0, 0, 240, 32767, 0};
    stage[0] = {enemyX, enemyY, 0, 30, 3};
    ASSERT_TRUE(WriteStageTable(dir / "STAGE1.DAT", stage));
}

Color At(const Image& shot, int x, int y) {
    return shot.Pixels[static_cast<std::size_t>(y * 320 + x)];
}

// The canvas row where the background image's top row is shown.
int ImageTopRow(const Image& shot) {
    for (int y = 0; y < 480; ++y)
        if (IsBackground(At(shot, 0, y)) && RowOf(At(shot, 0, y)) == 0) return y;
    return -1;
}

int CountPixels(const Image& shot, const std::function<bool(Color)>& is, int y0 = 0, int y1 = 480) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < 320; ++x) n += is(At(shot, x, y));
    return n;
}

// The score line as it must read, printed on a canvas of its own.
Surface ScoreLine(const std::string& text) {
    Surface s(324, 484, 2, false);
    s.ForeColor = kLightBlue;
    s.CurrentX = 5;
    s.CurrentY = 2;
    Print(s, text);
    return s;
}

TEST(PlayE2E, ShipFliesShootsAndScoresOverTheScrollingStarField) {
    Session s;
    WritePictures(s.Dir);
    WriteTables(s.Dir, 144, 100);
    std::filesystem::remove(s.File("Scores.DAT"));
    // The game starts at servicing 3; from then on each frame services the queue once, so a shot
    // at servicing 3 + n shows frame n.
    SessionResult r = s.Run(
        "3 tap Space\n"
        "5 shot start.png\n"
        "5 state start.json\n"
        "6 down Right\n"
        "10 shot right.png\n"
        "10 state right.json\n"
        "10 up Right\n"
        "10 down Left\n"
        "15 shot left.png\n"
        "15 state left.json\n"
        "15 up Left\n"
        "16 down X\n"
        "28 shot shots.png\n"
        "28 state shots.json\n"
        "33 shot enemy.png\n"
        "33 state enemy.json\n"
        "40 shot hit.png\n"
        "40 state hit.json\n"
        "41 up X\n"
        "70 shot after.png\n"
        "70 state after.json\n"
        "71 tap Escape\n"
        "74 quit\n");
    ASSERT_EQ(r.ExitCode, 0) << r.Err;

    const Image start = s.Shot("start.png"), right = s.Shot("right.png"), left = s.Shot("left.png");
    const Image shots = s.Shot("shots.png"), enemy = s.Shot("enemy.png"), hit = s.Shot("hit.png");
    const Image after = s.Shot("after.png");
    for (const Image* img : {&start, &right, &left, &shots, &enemy, &hit, &after}) ASSERT_EQ(img->Width, 320);
    const auto st = s.State("start.json"), rt = s.State("right.json"), lt = s.State("left.json");
    const auto sh = s.State("shots.json"), en = s.State("enemy.json"), ht = s.State("hit.json");
    const auto af = s.State("after.json");

    // The background is drawn with its top row at the scroll row of the frame, 2 rows lower each
    // frame, and wraps: the row above the image's top shows the image's last row.
    int top0 = ImageTopRow(start), top1 = ImageTopRow(right);
    ASSERT_GE(top0, 1);
    EXPECT_EQ(top1 - top0, 2 * 5);
    EXPECT_EQ(RowOf(At(start, 0, top0 - 1)), 479);
    EXPECT_EQ(RowOf(At(start, 300, 470)), 470 - top0);
    EXPECT_EQ(top0 + 2, st["BgScrollY"].get<int>());  // drawn, then advanced

    // Stars: white points where the state says they stood before their move.
    int stars = CountPixels(start, [](Color c) { return c == kWhite; });
    EXPECT_GE(stars, 10);
    for (const auto& star : st["Star"]) {
        int x = star["X"], y = star["Y"].get<int>() - star["Speed"].get<int>();
        if (x >= 0 && x < 320 && y >= 25 && y < 426) {
            EXPECT_EQ(At(start, x, y), kWhite) << x << "," << y;
        }
    }
    EXPECT_NE(start.Pixels, right.Pixels);

    // The ship: straight at the start, banked right while moving right, left while moving left.
    EXPECT_EQ(st["MyX"], 130);
    EXPECT_EQ(At(start, 130 + 32, 426 + 20), kShip[0]);
    EXPECT_EQ(rt["MyFrame"], 2);
    int rx = rt["MyX"];
    EXPECT_EQ(rx, 130 + 4 * 10);
    EXPECT_EQ(At(right, rx + 32, 426 + 20), kShip[2]);
    EXPECT_EQ(CountPixels(right, [](Color c) { return c == kShip[0]; }), 0);
    EXPECT_EQ(lt["MyFrame"], 1);
    int lx = lt["MyX"];
    EXPECT_EQ(lx, rx - 5 * 10);
    EXPECT_EQ(At(left, lx + 1, 426 + 1), kShip[1]);
    EXPECT_NE(At(left, lx - 1, 426 + 1), kShip[1]);

    // Shots rise from the ship in pairs, 20 rows a frame, OR-ed over the background.
    std::set<int> shotRows;
    for (const auto& shot : sh["MyShot"])
        if (shot["Flag"] == 1) shotRows.insert(static_cast<int>(std::floor(shot["Y"].get<double>())));
    ASSERT_GE(shotRows.size(), 2u);
    for (int y : shotRows) {
        EXPECT_EQ(*shotRows.begin() % 20, y % 20);
        if (y > 30 && y < 420) {
            EXPECT_EQ(At(shots, lx + 2 + 8, y + 16), 0x40FFFFu) << y;
        }
    }
    EXPECT_EQ(sh["Score"], 0);

    // The enemy came at frame 30 and is drawn over the shots that are wearing it down.
    EXPECT_EQ(en["Enemy"][0]["Mode"], 1);
    EXPECT_LT(en["Enemy"][0]["Hp"].get<double>(), 3);
    EXPECT_EQ(en["Score"], 0);
    EXPECT_EQ(At(enemy, 144 + 16, 100 + 16), kEnemy);
    EXPECT_GE(CountPixels(enemy, [](Color c) { return c == kEnemy; }), 32 * 32 - 4);

    // Then it is gone in a blast, and its 50 points are on the line.
    EXPECT_EQ(ht["Score"], 50);
    EXPECT_EQ(ht["HiScore"], 50);
    EXPECT_EQ(ht["Enemy"][0]["Mode"], 2);
    EXPECT_EQ(CountPixels(hit, [](Color c) { return c == kEnemy; }), 0);
    EXPECT_GT(CountPixels(hit, [](Color c) { return (c & 0xFF0000) == 0xC00000; }), 500);  // the blast
    const Surface line = ScoreLine("HISCORE 000050  SCORE 000050   POWER 0     FPS");
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 5 + 47 * 6; ++x) {
            const bool ink = line.PixelAt(x, y) == kLightBlue;
            EXPECT_EQ(At(hit, x, y) == kLightBlue, ink) << x << "," << y;
        }
    // After the blast the slot is free again.
    EXPECT_EQ(af["Enemy"][0]["Mode"], 0);
    EXPECT_EQ(af["Score"], 50);
    EXPECT_EQ(CountPixels(after, [](Color c) { return (c & 0xFF0000) == 0xC00000; }), 0);
}

}  // namespace
