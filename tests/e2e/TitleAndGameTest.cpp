// The program shell end to end: the title screen, one game started with Space and left with
// Escape, the high-score file, the ways out, and the scripted-session contract itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "core/StbImage.h"
#include "e2e/Session.h"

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

    r = s.RunRaw({"--data-dir", s.Dir.string(), "--script", (s.Dir / "no such script").string()});
    EXPECT_EQ(r.ExitCode, 2);
    EXPECT_NE(r.Err.find("no such script"), std::string::npos) << r.Err;
}

// With the virtual clock a title pass lasts 11 ms and a paced frame 39 ms, from any start value.
TEST(ScriptedSession, TheVirtualClockPacesTitlePassesAndFrames) {
    Session s;
    SessionResult r =
        s.Run("1 state t1.json\n11 state t11.json\n12 tap Space\n20 state g20.json\n30 state g30.json\n31 quit\n",
              {"--clock-start", "4294967000"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    auto clock = [&](const char* file) { return s.State(file)["Clock"].get<uint32_t>(); };
    EXPECT_EQ(clock("t1.json"), 4294967000u);
    EXPECT_EQ(static_cast<uint32_t>(clock("t11.json") - clock("t1.json")), 110u);
    EXPECT_EQ(static_cast<uint32_t>(clock("g30.json") - clock("g20.json")), 390u);
    EXPECT_EQ(s.State("g30.json")["FrameTime"], 39);
}

// The same seed gives the same game; another seed another one.
TEST(ScriptedSession, TheSeedMakesGamesRepeatable) {
    const std::string script = "2 tap Space\n3 down Left\n25 down X\n40 state game.json\n41 quit\n";
    nlohmann::json runs[3];
    for (int i = 0; i < 3; ++i) {
        Session s;
        s.Seed = i == 2 ? 99 : 7;
        SessionResult r = s.Run(script);
        ASSERT_EQ(r.ExitCode, 0) << r.Err;
        runs[i] = s.State("game.json");
        ASSERT_EQ(runs[i]["where"], "game");
    }
    EXPECT_EQ(runs[0], runs[1]);
    EXPECT_NE(runs[0]["Star"], runs[2]["Star"]);
}

TEST(ScriptedSession, TheTraceHasEveryMusicCommandWithItsServicing) {
    Session s;
    SessionResult r = s.Run("2 tap Space\n10 menu Menu303\n", {"--trace", "trace.txt"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    std::vector<std::string> lines;
    std::istringstream in(s.ReadFile("trace.txt"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    const std::string open = "2 open \"" + s.Dir.string() + "\\Stage1.mid\" alias MIDI";
    auto at = std::find(lines.begin(), lines.end(), open);
    ASSERT_NE(at, lines.end()) << s.ReadFile("trace.txt");
    ASSERT_NE(at, lines.begin());
    EXPECT_EQ(*(at - 1), "2 close MIDI notify");
    ASSERT_NE(at + 1, lines.end());
    EXPECT_EQ(*(at + 1), "2 play MIDI notify");
    // The exit command stops and closes the music, and that is the last of it.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "10 stop MIDI notify");
    EXPECT_EQ(lines.back(), "10 close MIDI notify");
}

// The watchdog ticks on the title screen too, once a second of the virtual clock: a title pass is
// 11 ms, so the ticks fall at the servicings where the clock has passed 1000 and 2000 ms.
TEST(ScriptedSession, TheMusicWatchdogFollowsTheVirtualClock) {
    Session s;
    SessionResult r = s.Run("200 quit\n", {"--trace", "trace.txt"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(s.ReadFile("trace.txt"), "92 status MIDI mode\n183 status MIDI mode\n200 close MIDI notify\n");
}
