// The first stage as it ships, played end to end: every picture is checked against the program's
// own resource images at the places the game state says things are.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "core/Resources.h"
#include "data/Tables.h"
#include "e2e/Session.h"

namespace {

namespace fs = std::filesystem;

Color At(const Image& img, int x, int y) {
    return img.At(x, y);
}

// Share of the pixels of a strip at the left edge that show the background image at the scroll
// row the frame drew it at.
double BackgroundMatch(const Image& shot, const Image& background, int drawnRow) {
    int same = 0, all = 0;
    for (int y = 30; y < 420; ++y)
        for (int x = 0; x < 24; ++x, ++all)
            same += At(shot, x, y) == At(background, x, ((y - drawnRow) % 480 + 480) % 480);
    return static_cast<double>(same) / all;
}

// Pixels of the ship cell where the mask is black must show the sprite itself.
int ShipMismatches(const Image& shot, const Image& chr, int myX, int myY, int frame) {
    int bad = 0;
    for (int j = 0; j < 64 && myY + j < 480; ++j)
        for (int i = 0; i < 64; ++i) {
            if (myX + i < 0 || myX + i >= 320) continue;
            if (At(chr, 64 + i, 64 * frame + j) != kBlack) continue;
            bad += At(shot, myX + i, myY + j) != At(chr, i, 64 * frame + j);
        }
    return bad;
}

TEST(ShippedPlayE2E, FirstStageOnTheShippedPictures) {
    Session s;
    if (!fs::exists(s.File("res/Chr.bmp")) || !fs::exists(s.File("res/101.bmp")))
        GTEST_SKIP() << "the program's pictures are not built";
    fs::remove(s.File("Scores.DAT"));
    EnemyTypeTable types{};
    ASSERT_EQ(ReadEnemyTypeTable(s.File(kEnemyDataFile), types), static_cast<long>(kEnemyTypeFileSize));
    const std::string early =
        "3 tap Space\n"
        "5 shot f2.png\n5 state f2.json\n"
        "6 shot f3.png\n6 state f3.json\n"
        "6 down Right\n"
        "10 shot right.png\n10 state right.json\n"
        "10 up Right\n10 down Left\n"
        "14 shot left.png\n14 state left.json\n"
        "14 up Left\n"
        "15 down X\n"
        "25 shot shots.png\n25 state shots.json\n";
    // The first run finds the moments to look at; the second, the same game to the frame, takes
    // their pictures.
    constexpr int kFirst = 30, kLast = 630, kEvery = 3;
    std::string sampling;
    for (int at = kFirst; at <= kLast; at += kEvery)
        sampling += std::to_string(at) + " state s" + std::to_string(at) + ".json\n";
    const std::string end = std::to_string(kLast + 1) + " tap Escape\n" + std::to_string(kLast + 4) + " quit\n";
    SessionResult r = s.Run(early + sampling + end);
    ASSERT_EQ(r.ExitCode, 0) << r.Err;

    // An ordinary enemy wholly in view below the score line, in a frame without a hit on the ship
    // (a hit clears the canvas); and the first points scored.
    int seenAt = -1, slot = -1, scoredAt = -1;
    for (int at = kFirst + kEvery; at <= kLast && (seenAt < 0 || scoredAt < 0); at += kEvery) {
        const auto now = s.State("s" + std::to_string(at) + ".json");
        const auto before = s.State("s" + std::to_string(at - kEvery) + ".json");
        if (scoredAt < 0 && now["Score"].get<int>() > 0) scoredAt = at;
        if (seenAt >= 0 || now["MyPower"] != before["MyPower"]) continue;
        for (int i = 0; i <= 30 && seenAt < 0; ++i) {
            const auto& e = now["Enemy"][static_cast<std::size_t>(i)];
            if (e["Mode"] != 1 || e["Kind"].get<int>() >= 37) continue;
            const EnemyTypeRec& t = types[e["Kind"].get<std::size_t>()];
            const double x = e["X"], y = e["Y"];
            if (x >= 0 && x + t.Width <= 320 && y >= 24 && y + t.Height <= 400) seenAt = at, slot = i;
        }
    }
    ASSERT_GT(seenAt, 0) << "no enemy came wholly into view";
    ASSERT_GT(scoredAt, 0) << "no enemy was shot down";
    const std::string seenNo = std::to_string(seenAt), scored = std::to_string(scoredAt);
    std::string looks[2] = {seenNo + " shot enemy.png\n" + seenNo + " state enemy.json\n",
                            scored + " shot kill.png\n" + scored + " state kill.json\n"};
    if (scoredAt < seenAt) std::swap(looks[0], looks[1]);  // a script runs in order
    fs::remove(s.File("Scores.DAT"));                      // the first run saved its score
    r = s.Run(early + looks[0] + looks[1] + end);
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    ASSERT_EQ(s.State("enemy.json")["Enemy"], s.State("s" + seenNo + ".json")["Enemy"]) << "the two runs differ";

    Image background, chr, shotPic, enemyPic;
    ASSERT_TRUE(DecodeBmp(s.File("res/250.bmp"), enemyPic));
    ASSERT_TRUE(DecodeBmp(s.File("res/101.bmp"), background));
    ASSERT_TRUE(DecodeBmp(s.File("res/Chr.bmp"), chr));
    ASSERT_TRUE(DecodeBmp(s.File("res/MyShotPic.bmp"), shotPic));

    // The background moves down two rows a frame, drawn at the row before the state's advance.
    const Image f2 = s.Shot("f2.png"), f3 = s.Shot("f3.png");
    const auto s2 = s.State("f2.json"), s3 = s.State("f3.json");
    const int row2 = (s2["BgScrollY"].get<int>() + 478) % 480, row3 = (s3["BgScrollY"].get<int>() + 478) % 480;
    EXPECT_EQ((row3 - row2 + 480) % 480, 2);
    EXPECT_GT(BackgroundMatch(f2, background, row2), 0.97);
    EXPECT_GT(BackgroundMatch(f3, background, row3), 0.97);
    EXPECT_LT(BackgroundMatch(f3, background, row2), 0.9) << "the background shows no rows to tell apart";

    // The stars are white points where they stood before this frame's move.
    int seen = 0;
    for (const auto& star : s3["Star"]) {
        const int x = star["X"], y = star["Y"].get<int>() - star["Speed"].get<int>();
        if (x < 0 || x >= 320 || y < 25 || y >= 420 || (x > 120 && x < 210 && y > 380)) continue;
        EXPECT_EQ(At(f3, x, y), kWhite) << x << "," << y;
        ++seen;
    }
    EXPECT_GE(seen, 5);

    // The ship: straight at the start, banking right, then left.
    EXPECT_EQ(s2["MyFrame"], 0);
    EXPECT_LE(ShipMismatches(f2, chr, s2["MyX"], s2["MyY"], 0), 3);
    const auto rt = s.State("right.json"), lt = s.State("left.json");
    EXPECT_EQ(rt["MyFrame"], 2);
    EXPECT_GT(rt["MyX"].get<int>(), s2["MyX"].get<int>());
    EXPECT_LE(ShipMismatches(s.Shot("right.png"), chr, rt["MyX"], rt["MyY"], 2), 3);
    EXPECT_EQ(lt["MyFrame"], 1);
    EXPECT_LT(lt["MyX"].get<int>(), rt["MyX"].get<int>());
    EXPECT_LE(ShipMismatches(s.Shot("left.png"), chr, lt["MyX"], lt["MyY"], 1), 3);
    EXPECT_GT(ShipMismatches(s.Shot("left.png"), chr, lt["MyX"], lt["MyY"], 2), 100) << "frames look alike";

    // Shots rise, each OR-ed onto the canvas where the state has it.
    const Image shots = s.Shot("shots.png");
    const auto sh = s.State("shots.json");
    int flying = 0;
    for (const auto& shot : sh["MyShot"]) {
        if (shot["Flag"] != 1) continue;
        const int x = static_cast<int>(std::floor(shot["X"].get<double>()));
        const int y = static_cast<int>(std::floor(shot["Y"].get<double>()));
        if (y < 20 || y + 32 > sh["MyY"].get<int>()) continue;  // under the score line or the ship
        ++flying;
        int bad = 0;
        for (int j = 0; j < 32; ++j)
            for (int i = 0; i < 16; ++i) {
                const Color p = At(shotPic, i, j);
                bad += (At(shots, x + i, y + j) & p) != p;
            }
        EXPECT_LE(bad, 2) << x << "," << y;
    }
    EXPECT_GE(flying, 4);

    // The enemy is drawn masked from its sheet.
    const auto seenState = s.State("enemy.json");
    const auto& foe = seenState["Enemy"][static_cast<std::size_t>(slot)];
    const EnemyTypeRec& t = types[foe["Kind"].get<std::size_t>()];
    const int ex = static_cast<int>(std::floor(foe["X"].get<double>()));
    const int ey = static_cast<int>(std::floor(foe["Y"].get<double>()));
    const int sx = t.X + foe["Anime"].get<int>() * t.Width;
    const Image enemy = s.Shot("enemy.png");
    int body = 0, bad = 0;
    for (int j = 0; j < t.Height; ++j)
        for (int i = 0; i < t.Width; ++i) {
            if (At(enemyPic, sx + i, t.Y + t.Height + j) != kBlack) continue;  // not under the mask
            ++body;
            bad += At(enemy, ex + i, ey + j) != At(enemyPic, sx + i, t.Y + j);
        }
    EXPECT_GT(body, 50);
    EXPECT_LE(bad, body / 20) << "enemy at " << ex << "," << ey;  // stars and bullets may lie on top

    // Shot down: its points, and the score line says so.
    const auto killed = s.State("kill.json");
    const int points = killed["Score"];
    EXPECT_EQ(killed["HiScore"], points);
    const Image line = s.Shot("kill.png");
    char text[64];
    std::snprintf(text, sizeof text, "HISCORE %06d  SCORE %06d", points, points);
    Surface expected(324, 484, 2, false);
    expected.ForeColor = kLightBlue;
    expected.CurrentX = 5;
    expected.CurrentY = 2;
    Print(expected, text);
    int wrong = 0;
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 5 + 28 * 6; ++x)
            wrong += (expected.PixelAt(x, y) == kLightBlue) != (At(line, x, y) == kLightBlue);
    EXPECT_EQ(wrong, 0);
}

}  // namespace
