// The program shell end to end: the title screen, one game started with Space and left with
// Escape, the high-score file, the ways out, and the scripted-session contract itself.
#include <gtest/gtest.h>

#include <fstream>

#include "e2e/Session.h"
#include "render/StbImage.h"

namespace {
std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

// Four little-endian scores, then bytes that are not ours.
const std::string kScores = Bytes({1, 0, 0, 0, 2, 0, 0, 0, 0x39, 0x30, 0, 0, 4, 0, 0, 0, 'x', 'y'});

void WriteFile(const std::filesystem::path& file, const std::string& content) {
    std::ofstream(file, std::ios::binary) << content;
}

// A title picture that shows where each half went: left half red, right half blue.
void WriteTitlePicture(const std::filesystem::path& dir) {
    std::vector<unsigned char> rgb(320 * 480 * 3);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 320; ++x) {
            unsigned char* p = &rgb[(y * 320 + x) * 3];
            p[0] = x < 160 ? 255 : 0;
            p[1] = static_cast<unsigned char>(y / 2);
            p[2] = x < 160 ? 0 : 255;
        }
    std::filesystem::create_directories(dir / "res");
    ASSERT_TRUE(stbi_write_bmp((dir / "res" / "102.bmp").string().c_str(), 320, 480, 3, rgb.data()));
}
}  // namespace

TEST(TitleAndGame, SpaceStartsAGameEscapeLeavesItAndTheScoresAreSaved) {
    Session s;
    WriteFile(s.File("Scores.DAT"), kScores);
    SessionResult r = s.Run(
        "2 state title.json\n"
        "3 menu MENU103   # Hard: the third field\n"
        "5 tap Space\n"
        "8 state game.json\n"
        "12 tap Escape\n"
        "15 state back.json\n"
        "16 quit\n");
    ASSERT_EQ(r.ExitCode, 0) << r.Err;

    nlohmann::json title = s.State("title.json"), game = s.State("game.json"), back = s.State("back.json");
    EXPECT_EQ(title["where"], "title");
    EXPECT_EQ(game["where"], "game");
    EXPECT_EQ(back["where"], "title");
    EXPECT_EQ(game["Difficulty"], 5);
    // The Hard high score is the one shown during the game.
    EXPECT_EQ(game["HiScore"], 12345);
    for (const char* menu : {"MENU100", "Menu400"}) {
        EXPECT_EQ(title["Menu"][menu]["Enabled"], true) << menu;
        EXPECT_EQ(game["Menu"][menu]["Enabled"], false) << menu;
        EXPECT_EQ(back["Menu"][menu]["Enabled"], true) << menu;
    }
    EXPECT_EQ(game["Menu"]["MENU103"]["Checked"], true);
    // Written back after the game: the unbeaten score unchanged, the rest untouched.
    EXPECT_EQ(s.ReadFile("Scores.DAT"), kScores);
    EXPECT_EQ(back["HiScoreTable"]["HardHi"], 12345);
}

TEST(TitleAndGame, ScoresDatIsCreatedWhenMissing) {
    Session s;
    std::filesystem::remove(s.File("Scores.DAT"));
    SessionResult r = s.Run("3 tap Space\n6 tap Escape\n9 quit\n");
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(s.ReadFile("Scores.DAT").size(), 16u);
}

TEST(TitleAndGame, TheTitleShowsBothHalvesOfItsPicture) {
    Session s;
    WriteTitlePicture(s.Dir);
    SessionResult r = s.Run("1 shot title.png\n2 quit\n");
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    Image shot = s.Shot("title.png");
    ASSERT_EQ(shot.Width, 320);
    ASSERT_EQ(shot.Height, 480);
    for (auto [x, y] : {std::pair{0, 0}, {159, 100}, {160, 100}, {319, 479}}) {
        Color want = (x < 160 ? 0x0000FFu : 0xFF0000u) | (static_cast<Color>(y / 2) << 8);
        EXPECT_EQ(shot.Pixels[y * 320 + x], want) << x << "," << y;
    }
}

// Both ways out end at once with status 0, and a game cut short that way saves nothing.
TEST(TitleAndGame, ClosingOrQuittingMidGameSavesNothing) {
    for (const char* way : {"quit", "menu Menu303"}) {
        Session s;
        std::filesystem::remove(s.File("Scores.DAT"));
        SessionResult r = s.Run(std::string("3 tap Space\n8 ") + way + "\n9 state after.json\n");
        EXPECT_EQ(r.ExitCode, 0) << way << "\n" << r.Err;
        EXPECT_FALSE(std::filesystem::exists(s.File("Scores.DAT"))) << way;
        EXPECT_FALSE(std::filesystem::exists(s.File("after.json"))) << way << ": the session went on";
    }
}

TEST(TitleAndGame, AMessageBoxIsPrintedInAScriptedSession) {
    Session s;
    SessionResult r = s.Run("2 menu Menu008\n3 state after.json\n4 quit\n");
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    // No joystick here: the box says so and the item stays unchecked.
    EXPECT_EQ(r.Out, "message: ジョイスティックを検出出来ませんでした\n");
    EXPECT_EQ(s.State("after.json")["Menu"]["Menu008"]["Checked"], false);
}

TEST(TitleAndGame, AMalformedScriptIsRefusedBeforeTheWindowOpens) {
    Session s;
    SessionResult r = s.Run("# fine\n1 tap Space\n2 jump high\n");
    EXPECT_EQ(r.ExitCode, 2);
    EXPECT_NE(r.Err.find("line 3"), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find("jump"), std::string::npos) << r.Err;
}
