// Enemies end to end: a short stage of our own, played by the real program, shows an enemy moving
// by its pattern and firing, its bullets, a hit on the ship with its red flash, and explosions of
// two sizes, each checked on the pictures of the session.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/StbImage.h"
#include "data/Tables.h"
#include "e2e/Session.h"

namespace {

// Colours of the fixture art, 0x00BBGGRR. Every one already holds the background's bits, so an
// explosion ORed onto the background keeps its colour.
constexpr Color kBackdrop = 0x400000;      // res/101
constexpr Color kWeaverA = 0xFFFF00;       // the weaver's frame 0 (cyan)
constexpr Color kWeaverB = 0x40FF00;       // its frame 1 (green)
constexpr Color kSmallTarget = 0x40FFFF;   // yellow
constexpr Color kMiddleTarget = 0xFF40FF;  // magenta
constexpr Color kBurstBullet = 0x4080FF;   // bullet kind 3, orange
constexpr Color kHomingBullet = 0xC0FFC0;  // bullet kind 6, pale green
constexpr Color kSmallBoom = 0x40C0FF;     // 32-pixel explosion
constexpr Color kMiddleBoom = 0xFFC080;    // 64-pixel explosion
constexpr Color kFlash = 0x0000FF;

using Painter = std::function<Color(int, int)>;

void WriteBmp(const std::filesystem::path& file, int w, int h, const Painter& paint) {
    std::vector<unsigned char> rgb(static_cast<std::size_t>(w * h * 3));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color c = paint(x, y);
            unsigned char* p = &rgb[static_cast<std::size_t>((y * w + x) * 3)];
            p[0] = static_cast<unsigned char>(c & 0xFF);
            p[1] = static_cast<unsigned char>((c >> 8) & 0xFF);
            p[2] = static_cast<unsigned char>((c >> 16) & 0xFF);
        }
    ASSERT_TRUE(stbi_write_bmp(file.string().c_str(), w, h, 3, rgb.data())) << file;
}

bool In(int x, int y, int x0, int y0, int w, int h) {
    return x >= x0 && x < x0 + w && y >= y0 && y < y0 + h;
}

// The sheets: enemies (250), bullets, the two small explosion sheets, a plain backdrop (101) and
// an empty banner sheet (300), so that nothing else shares the fixture's colours.
void WriteArt(const std::filesystem::path& res) {
    std::filesystem::create_directories(res);
    WriteBmp(res / "250.bmp", 256, 192, [](int x, int y) -> Color {
        if (In(x, y, 0, 0, 32, 32)) return kSmallTarget;
        if (In(x, y, 64, 0, 32, 32)) return kWeaverA;
        if (In(x, y, 96, 0, 32, 32)) return kWeaverB;
        if (In(x, y, 0, 64, 64, 64)) return kMiddleTarget;
        if (In(x, y, 0, 32, 32, 32) || In(x, y, 64, 32, 64, 32) || In(x, y, 0, 128, 64, 64)) return 0;  // masks
        return 0xFFFFFF;
    });
    WriteBmp(res / "EneShotPic.bmp", 96, 80, [](int x, int y) -> Color {
        if (In(x, y, 32, 0, 16, 16)) return kBurstBullet;
        if (In(x, y, 32, 32, 16, 16)) return kHomingBullet;
        if (In(x, y, 48, 0, 16, 16) || In(x, y, 48, 32, 16, 16)) return 0;
        return 0xFFFFFF;
    });
    WriteBmp(res / "BomPic.bmp", 192, 32, [](int, int) { return kSmallBoom; });
    WriteBmp(res / "BomPic64.bmp", 384, 64, [](int, int) { return kMiddleBoom; });
    WriteBmp(res / "101.bmp", 320, 480, [](int, int) { return kBackdrop; });
    WriteBmp(res / "300.bmp", 272, 392, [](int, int) { return 0; });
}

// Type 0: a small target; type 1: a middle one; type 3: the weaver. Pattern 0 stands still,
// pattern 1 weaves right and left for ever, firing a burst (volley 3) and a homing bullet
// (volley 6) on its first sweep only.
void WriteTables(const std::filesystem::path& dir) {
    EnemyTypeTable types{};
    types[0] = {0, 0, 32, 32, 0, 0, 10};
    types[1] = {0, 64, 64, 64, 1, 0, 20};
    types[3] = {64, 0, 32, 32, 0, 1, 30};
    ASSERT_TRUE(WriteEnemyTypeTable(dir / kEnemyDataFile, types));

    auto moves = std::make_unique<EneMoveTable>();
    auto weave = [&](int s, int from) {
        int k = s - from;
        (*moves)(1, s) = {k < 20 ? 2.0f : -2.0f, 0, static_cast<uint8_t>((k / 4) % 2), 0};
    };
    for (int s = 0; s < 40; ++s) weave(s, 0);
    (*moves)(1, 8).Flag = 3;
    (*moves)(1, 16).Flag = 6;
    (*moves)(1, 40) = {41, 0, 0, 253};
    for (int s = 41; s < 81; ++s) weave(s, 41);
    (*moves)(1, 81) = {41, 0, 0, 253};
    ASSERT_TRUE(WriteEneMoveTable(dir / kEneMoveFile, *moves));

    StageTable stage{};
    for (auto& r : stage) r = {0, 0, 239, 30000, 0};  // long waits
    stage[0] = {20, 60, 3, 2, 200};                   // the weaver, out of the shots' way
    stage[1] = {150, 100, 1, 38, 1};                  // both targets above the ship
    stage[2] = {110, 100, 0, 0, 1};
    ASSERT_TRUE(WriteStageTable(dir / "STAGE1.DAT", stage));
}

struct Box {
    int X0 = 1 << 30, Y0 = 1 << 30, X1 = -1, Y1 = -1;
    int Count = 0;
    int Width() const { return X1 - X0 + 1; }
    int Height() const { return Y1 - Y0 + 1; }
};

Box Find(const Image& img, Color c) {
    Box b;
    for (int y = 0; y < img.Height; ++y)
        for (int x = 0; x < img.Width; ++x)
            if (img.Pixels[static_cast<std::size_t>(y * img.Width + x)] == c) {
                b.X0 = std::min(b.X0, x);
                b.Y0 = std::min(b.Y0, y);
                b.X1 = std::max(b.X1, x);
                b.Y1 = std::max(b.Y1, y);
                ++b.Count;
            }
    return b;
}

bool AllOf(const Image& img, Color c) {
    return !img.Pixels.empty() && std::all_of(img.Pixels.begin(), img.Pixels.end(), [c](Color p) { return p == c; });
}

constexpr int kFirst = 6;   // the first servicing pictured
constexpr int kLast = 150;  // the last
constexpr int kFire = 50;

class EnemiesInPlay : public testing::Test {
protected:
    static void SetUpTestSuite() {
        session_ = new Session();
        WriteArt(session_->Dir / "res");
        WriteTables(session_->Dir);
        std::string script = "3 tap Space\n";
        for (int at = kFirst; at <= kLast; ++at) {
            if (at == kFire) script += std::to_string(at) + " down X\n";  // after the targets have come
            script += std::to_string(at) + " shot f" + std::to_string(at) + ".png\n";
        }
        script += std::to_string(kLast) + " state end.json\n" + std::to_string(kLast + 1) + " quit\n";
        result_ = session_->Run(script);
        for (int at = kFirst; at <= kLast; ++at) shots_[at] = session_->Shot("f" + std::to_string(at) + ".png");
    }
    static void TearDownTestSuite() {
        // QUILMARE_E2E_KEEP=DIR keeps the session's pictures for a look by eye.
        if (const char* keep = std::getenv("QUILMARE_E2E_KEEP")) {
            std::filesystem::create_directories(keep);
            for (const auto& entry : std::filesystem::directory_iterator(session_->Dir))
                if (entry.path().extension() == ".png")
                    std::filesystem::copy_file(entry.path(), std::filesystem::path(keep) / entry.path().filename(),
                                               std::filesystem::copy_options::overwrite_existing);
        }
        delete session_;
        session_ = nullptr;
        shots_.clear();
    }

    static Session* session_;
    static SessionResult result_;
    static std::map<int, Image> shots_;
};

Session* EnemiesInPlay::session_ = nullptr;
SessionResult EnemiesInPlay::result_;
std::map<int, Image> EnemiesInPlay::shots_;

TEST_F(EnemiesInPlay, TheSessionRunsToItsEnd) {
    ASSERT_EQ(result_.ExitCode, 0) << result_.Err;
    for (auto& [at, img] : shots_) ASSERT_EQ(img.Width, 320) << at;
    nlohmann::json end = session_->State("end.json");
    EXPECT_EQ(end["where"], "game");
    EXPECT_FLOAT_EQ(end["MyPower"].get<float>(), 9.0f);  // one hit on Normal
    EXPECT_EQ(end["Score"], 30);                         // both targets, not the weaver
}

// The weaver sweeps 2 pixels a frame right for 20 frames and back, changing its picture every
// four frames; it never stops while the stage waits.
TEST_F(EnemiesInPlay, TheWeaverMovesByItsPattern) {
    struct Seen {
        int At, X;
        bool FrameA;
    };
    std::vector<Seen> seen;
    for (auto& [at, img] : shots_) {
        Box a = Find(img, kWeaverA), b = Find(img, kWeaverB);
        if (a.Count + b.Count == 0) continue;  // not yet there, or wiped by the hit's flash
        ASSERT_TRUE(a.Count == 0 || b.Count == 0) << at;
        const Box& w = a.Count ? a : b;
        EXPECT_EQ(w.Width(), 32) << at;
        EXPECT_EQ(w.Y0, 60) << at;
        seen.push_back({at, w.X0, a.Count > 0});
    }
    ASSERT_GE(seen.size(), 100u);
    int right = 0, left = 0, longestRight = 0, longestLeft = 0, changes = 0, pairs = 0;
    for (std::size_t i = 1; i < seen.size(); ++i) {
        if (seen[i].At != seen[i - 1].At + 1) {
            right = left = 0;
            continue;
        }
        ++pairs;
        int d = seen[i].X - seen[i - 1].X;
        ASSERT_TRUE(d == 2 || d == -2) << "at " << seen[i].At << ": " << seen[i - 1].X << " -> " << seen[i].X;
        right = d == 2 ? right + 1 : 0;
        left = d == -2 ? left + 1 : 0;
        longestRight = std::max(longestRight, right);
        longestLeft = std::max(longestLeft, left);
        changes += seen[i].FrameA != seen[i - 1].FrameA;
    }
    EXPECT_EQ(longestRight, 20);
    EXPECT_EQ(longestLeft, 20);
    EXPECT_EQ(std::min_element(seen.begin(), seen.end(), [](auto& a, auto& b) { return a.X < b.X; })->X, 20);
    EXPECT_EQ(std::max_element(seen.begin(), seen.end(), [](auto& a, auto& b) { return a.X < b.X; })->X, 60);
    // A new picture every fourth frame.
    EXPECT_NEAR(changes, pairs / 4, 2);
}

TEST_F(EnemiesInPlay, ABurstOfEightAndAHomingBulletFly) {
    int mostBurstPixels = 0;
    bool homing = false;
    for (auto& [at, img] : shots_) {
        mostBurstPixels = std::max(mostBurstPixels, Find(img, kBurstBullet).Count);
        homing = homing || Find(img, kHomingBullet).Count == 16 * 16;
    }
    EXPECT_EQ(mostBurstPixels, 8 * 16 * 16);  // all eight apart, whole, on the canvas
    EXPECT_TRUE(homing);
}

// The hit shows the canvas all red at one servicing; the rest of that frame is drawn on black.
TEST_F(EnemiesInPlay, TheHomingBulletHitsTheShipWithARedFlash) {
    std::vector<int> flashes;
    for (auto& [at, img] : shots_)
        if (AllOf(img, kFlash)) flashes.push_back(at);
    ASSERT_EQ(flashes.size(), 1u);
    int at = flashes[0];
    ASSERT_TRUE(shots_.count(at - 1) && shots_.count(at + 1));
    const Image& before = shots_[at - 1];
    const Image& after = shots_[at + 1];
    EXPECT_GT(Find(before, kBackdrop).Count, 100000);
    EXPECT_EQ(Find(before, kHomingBullet).Count, 16 * 16);
    EXPECT_EQ(Find(after, kBackdrop).Count, 0);
    EXPECT_EQ(Find(after, 0).Count > 100000, true);
    EXPECT_EQ(Find(after, kHomingBullet).Count, 0);
    EXPECT_GT(Find(shots_[at + 2], kBackdrop).Count, 100000);  // the next frame has its backdrop again
}

// With flashing reduced the same hit draws a red frame round the canvas and leaves the picture
// inside it, and the frame after it keeps its backdrop; the pause and the power lost are the same.
// The choice is the one kept in the settings, and choosing again keeps the new one.
TEST_F(EnemiesInPlay, WithFlashingReducedTheHitDrawsARedFrameRoundThePicture) {
    int at = 0;
    for (auto& [n, img] : shots_)
        if (AllOf(img, kFlash)) at = n;
    ASSERT_NE(at, 0);
    Session gentle;
    WriteArt(gentle.Dir / "res");
    WriteTables(gentle.Dir);
    std::ofstream(gentle.File("quilmare.conf")) << "[General]\nReduceFlashing=true\n";
    std::string script = "3 tap Space\n" + std::to_string(kFire) + " down X\n";
    for (int n = at - 1; n <= at + 1; ++n) script += std::to_string(n) + " shot f" + std::to_string(n) + ".png\n";
    script += std::to_string(kLast) + " state end.json\n" + std::to_string(kLast) + " menu Menu705\n" +
              std::to_string(kLast + 1) + " quit\n";
    SessionResult r = gentle.Run(script);
    ASSERT_EQ(r.ExitCode, 0) << r.Err;

    const Image hit = gentle.Shot("f" + std::to_string(at) + ".png");
    ASSERT_EQ(hit.Width, 320);
    constexpr int kBand = 6;
    int bandRed = 0, bandOther = 0, insideRed = 0, insideBackdrop = 0;
    for (int y = 0; y < hit.Height; ++y)
        for (int x = 0; x < hit.Width; ++x) {
            const Color c = hit.Pixels[static_cast<std::size_t>(y * hit.Width + x)];
            const bool band = x < kBand || y < kBand || x >= hit.Width - kBand || y >= hit.Height - kBand;
            if (band)
                ++(c == kFlash ? bandRed : bandOther);
            else if (c == kFlash)
                ++insideRed;
            else if (c == kBackdrop)
                ++insideBackdrop;
        }
    EXPECT_EQ(bandOther, 0);
    EXPECT_EQ(bandRed, 2 * kBand * (320 + 480) - 4 * kBand * kBand);
    EXPECT_EQ(insideRed, 0) << "red only in the frame";
    EXPECT_GT(insideBackdrop, 100000) << "the picture stays inside the frame";
    EXPECT_GT(Find(gentle.Shot("f" + std::to_string(at - 1) + ".png"), kBackdrop).Count, 100000);
    EXPECT_GT(Find(gentle.Shot("f" + std::to_string(at + 1) + ".png"), kBackdrop).Count, 100000)
        << "no black frame after the hit";

    const nlohmann::json end = gentle.State("end.json");
    EXPECT_EQ(end["Menu"]["Menu705"]["Checked"], true);
    EXPECT_FLOAT_EQ(end["MyPower"].get<float>(), 9.0f);
    EXPECT_NE(gentle.ReadFile("quilmare.conf").find("ReduceFlashing=false"), std::string::npos)
        << gentle.ReadFile("quilmare.conf");
}

TEST_F(EnemiesInPlay, TargetsShotDownExplodeInTwoSizesAndDriftDown) {
    bool both = false;
    std::vector<int> smallTops;
    for (auto& [at, img] : shots_) {
        Box s = Find(img, kSmallBoom), m = Find(img, kMiddleBoom);
        if (s.Count) {
            EXPECT_EQ(s.Width(), 32) << at;
            EXPECT_EQ(s.X0, 110) << at;
            smallTops.push_back(s.Y0);
        }
        if (m.Count) {
            EXPECT_EQ(m.Width(), 64) << at;
            EXPECT_EQ(m.X0, 150) << at;
        }
        if (s.Count >= 32 * 32 - 64 && m.Count >= 64 * 64 - 256) both = true;
    }
    EXPECT_TRUE(both) << "no picture shows both explosions";
    // Six pictures of the explosion, then one frame of nothing; 8 pixels further down each frame.
    ASSERT_GE(smallTops.size(), 10u);
    for (std::size_t i = 1; i < smallTops.size(); ++i) EXPECT_EQ(smallTops[i] - smallTops[i - 1], 8) << i;
    EXPECT_LE(smallTops.size(), 18u);
}

}  // namespace
