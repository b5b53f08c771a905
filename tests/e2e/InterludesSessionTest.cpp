// Scripted sessions of the real program that reach the credits screen and the ending, checked on
// pictures of them.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <optional>
#include <string>

#include "core/Resources.h"
#include "e2e/Session.h"
#include "interludes/StaffText.h"
#include "interludes/TestPictures.h"

namespace fs = std::filesystem;

namespace {
Color At(const Image& img, int x, int y) {
    return img.At(x, y);
}

// A stage that clears itself: a wait of 150 frames, the stage-clear command, 60 frames, next stage.
void WriteQuickStage(const fs::path& file) {
    std::vector<unsigned char> bytes(6669, 0);
    auto record = [&bytes](int k, int16_t no, int16_t counter) {
        unsigned char* r = &bytes[static_cast<std::size_t>(13 * k)];
        std::memcpy(r + 8, &no, 2);
        std::memcpy(r + 10, &counter, 2);
    };
    record(0, 240, 150);
    record(1, 247, 0);
    record(2, 240, 60);
    record(3, 248, 0);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), 6669);
}

// The message sheet block (sx, sy, w x h) laid with OR at (cx, cy): every lit bit of it is on the
// canvas. False also when the block has next to nothing lit, so an empty sheet passes nothing.
bool BlockShown(const Image& shot, const Image& sheet, int sx, int sy, int w, int h, int cx, int cy) {
    int lit = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (sx + x >= sheet.Width || sy + y >= sheet.Height || cx + x >= 320 || cy + y >= 480) continue;
            const Color want = At(sheet, sx + x, sy + y);
            if (want == 0) continue;
            ++lit;
            if ((At(shot, cx + x, cy + y) & want) != want) return false;
        }
    return lit > 50;
}

bool StageBanner(const Image& shot, const Image& sheet, int stage) {
    return BlockShown(shot, sheet, 0, 0, 180, 50, 60, 200) &&
           BlockShown(shot, sheet, 48 * (stage - 1), 144, 48, 48, 230, 200);
}
bool NiceClear(const Image& shot, const Image& sheet) {
    return BlockShown(shot, sheet, 0, 293, 300, 60, 40, 190);
}

// Columns 120..319 of the canvas against the roll of the model after `pass`.
bool PanelIs(const Image& shot, const Surface& roll) {
    for (int y = 0; y < 480; ++y)
        for (int x = 120; x < 320; ++x)
            if (At(shot, x, y) != roll.PixelAt(x - 120, y)) return false;
    return true;
}
}  // namespace

TEST(InterludesSessionTest, IdlingOnTheTitleShowsTheCreditsScreenAndComesBack) {
    Session s;
    const SessionResult r = s.Run("800 shot credits.png\n800 state credits.json\n1500 state title.json\n1500 quit\n");
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(s.State("credits.json").value("where", ""), "credits");
    EXPECT_EQ(s.State("credits.json").value("BgScrollSpeed", 0), 1);
    EXPECT_EQ(s.State("title.json").value("where", ""), "title");

    ResourceStore res;
    res.SetDirectory(s.Dir);
    const Image& credits = res.Load(103);
    const Image& stars = res.Load(101);
    const Image shot = s.Shot("credits.png");
    ASSERT_EQ(shot.Width, 320);
    ASSERT_EQ(shot.Height, 480);
    ASSERT_EQ(credits.Width, 320);
    ASSERT_EQ(stars.Height, 480);
    // The credits picture over the star background, scrolled by some rows.
    std::optional<int> offset;
    for (int off = 0; off < 480 && !offset; ++off) {
        bool match = true;
        for (int y = 0; y < 480 && match; ++y)
            for (int x = 0; x < 320 && match; ++x)
                match = At(shot, x, y) == (At(credits, x, y) | At(stars, x, (y - off + 480) % 480));
        if (match) offset = off;
    }
    EXPECT_TRUE(offset.has_value()) << "the canvas is not the credits picture ORed over the background";
}

TEST(InterludesSessionTest, ANormalGameOnThreeQuickStagesEndsWithTheStaffRoll) {
    Session s;
    for (const char* name : {"STAGE1.DAT", "STAGE2.DAT", "STAGE3.DAT"}) WriteQuickStage(s.Dir / name);
    // Space at servicing 5 starts the game; frame f of the game is servicing 5 + f. Each stage lasts
    // 210 frames; the ending begins in frame 630 and its pass p is servicing 634 + p.
    const std::string script =
        "5 tap Space\n"
        "65 shot stage1.png\n65 state stage1.json\n"
        "185 shot clear1.png\n185 state clear1.json\n"
        "275 shot stage2.png\n275 state stage2.json\n"
        "485 shot stage3.png\n485 state stage3.json\n"
        "1134 shot roll.png\n1134 state roll.json\n"
        "2134 shot rest.png\n"
        "2200 tap Space\n"
        "2300 state title.json\n2300 quit\n";
    const SessionResult r = s.Run(script);
    ASSERT_EQ(r.ExitCode, 0) << r.Err;

    struct Expect {
        const char* state;
        int stageNo;
        bool messageFlag;
    } states[] = {
        {"stage1.json", 1, false}, {"clear1.json", 1, true}, {"stage2.json", 2, false}, {"stage3.json", 3, false}};
    for (const Expect& e : states) {
        SCOPED_TRACE(e.state);
        const nlohmann::json j = s.State(e.state);
        EXPECT_EQ(j.value("where", ""), "game");
        EXPECT_EQ(j.value("StageNo", -1), e.stageNo);
        EXPECT_EQ(j.value("MessageFlag", !e.messageFlag), e.messageFlag);
    }
    EXPECT_EQ(s.State("roll.json").value("where", ""), "ending");
    EXPECT_EQ(s.State("title.json").value("where", ""), "title");

    ResourceStore res;
    res.SetDirectory(s.Dir);
    const Image& sheet = res.Load(300);
    ASSERT_FALSE(sheet.Empty());
    const Image stage1 = s.Shot("stage1.png"), clear1 = s.Shot("clear1.png"), stage2 = s.Shot("stage2.png"),
                stage3 = s.Shot("stage3.png");
    for (const Image* shot : {&stage1, &clear1, &stage2, &stage3}) ASSERT_EQ(shot->Width, 320);
    EXPECT_TRUE(StageBanner(stage1, sheet, 1));
    EXPECT_FALSE(StageBanner(stage1, sheet, 2));
    EXPECT_FALSE(NiceClear(stage1, sheet));
    EXPECT_TRUE(NiceClear(clear1, sheet));
    EXPECT_FALSE(StageBanner(clear1, sheet, 1));
    EXPECT_TRUE(StageBanner(stage2, sheet, 2));
    EXPECT_FALSE(StageBanner(stage2, sheet, 1));
    EXPECT_TRUE(StageBanner(stage3, sheet, 3));

    // The roll against the model of its passes, with the staff names the program ships.
    Surface logo;
    logo.SetPicture(res.Load("LogoPic"));
    ASSERT_TRUE(logo.HasPicture());
    const StaffTextTable text = MakeStaffText(ReadStaffNames(s.Dir));
    const Image roll = s.Shot("roll.png");
    ASSERT_EQ(roll.Width, 320);
    std::optional<int> pass;
    for (int p = 400; p <= 600 && !pass; ++p)
        if (PanelIs(roll, ExpectedRoll(text, logo, p))) pass = p;
    ASSERT_TRUE(pass.has_value()) << "the panel is not the staff roll of any pass near 500";
    EXPECT_EQ(*pass, 500);
    int background = 0;  // the left columns keep the moving background
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 120; ++x)
            if (At(roll, x, y) != 0) ++background;
    EXPECT_GT(background, 1000);

    const Image rest = s.Shot("rest.png");
    ASSERT_EQ(rest.Width, 320);
    EXPECT_TRUE(PanelIs(rest, ExpectedRoll(text, logo, kLastScrollPass + 1)));
    EXPECT_TRUE(BlockShown(rest, res.Load("LogoPic"), 0, 0, 192, 50, 120, 179));
}
