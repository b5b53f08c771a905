// The window's display and the pause, end to end: the pause freezes play and lets it go on, the
// display choices are kept between runs and the command line overrides them for one run.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "e2e/Session.h"

namespace {
using nlohmann::json;

// Every value that moves during play.
const char* const kMoving[] = {"BgScrollY", "AppearPos", "AppearWait", "Enemy",          "EneShot",
                               "MyShot",    "Star",      "MyX",        "FrameStartTime", "MessageTime"};

std::string Config(const Session& s) {
    return s.ReadFile("quilmare.conf");  // --data-dir: the one folder holds the settings too
}
}  // namespace

TEST(PauseSession, PStopsEverythingThatMovesAndPlayGoesOnAfterTheSecondP) {
    Session s;
    SessionResult r = s.Run(
        "5 tap Space\n"
        "300 down X\n"
        "400 tap P\n"
        "401 state paused.json\n"
        "402 down Right   # held while paused: the ship does not move\n"
        "450 state later.json\n"
        "500 tap P\n"
        "520 state going.json\n"
        "521 quit\n");
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    json paused = s.State("paused.json"), later = s.State("later.json"), going = s.State("going.json");
    ASSERT_EQ(paused["where"], "game");
    EXPECT_EQ(paused["Paused"], true);
    EXPECT_EQ(later["Paused"], true);
    EXPECT_EQ(going["Paused"], false);
    // The test means something only if things were on the move.
    int alive = 0;
    for (const json& e : paused["Enemy"]) alive += e["Mode"] != 0;
    ASSERT_GT(alive, 0);
    for (const char* name : kMoving) EXPECT_EQ(paused[name], later[name]) << name;
    EXPECT_EQ(paused["Clock"], later["Clock"]);
    for (const char* name : {"BgScrollY", "Star", "MyX", "AppearWait", "FrameStartTime"})
        EXPECT_NE(later[name], going[name]) << name;
    EXPECT_GT(going["MyX"].get<int>(), later["MyX"].get<int>());
}

TEST(PauseSession, TheTitleDoesNotPause) {
    Session s;
    SessionResult r = s.Run(
        "10 tap P\n"
        "12 state title.json\n"
        "13 quit\n");
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(s.State("title.json")["Paused"], false);
}

TEST(DisplaySession, TheChosenFactorAndFullscreenAreKeptForTheNextRun) {
    Session s;
    SessionResult first = s.Run(
        "2 state start.json\n"
        "3 menu Menu503\n"
        "4 menu Menu506\n"
        "5 state chosen.json\n"
        "6 quit\n");
    ASSERT_EQ(first.ExitCode, 0) << first.Err;
    json start = s.State("start.json"), chosen = s.State("chosen.json");
    // With nothing kept yet: 1x, not fullscreen; the game's own options as always.
    EXPECT_EQ(start["Menu"]["Menu501"]["Checked"], true);
    EXPECT_EQ(start["Menu"]["Menu506"]["Checked"], false);
    EXPECT_EQ(start["Menu"]["Menu002"]["Checked"], true);
    for (const char* item : {"Menu501", "Menu502", "Menu504"}) EXPECT_EQ(chosen["Menu"][item]["Checked"], false);
    EXPECT_EQ(chosen["Menu"]["Menu503"]["Checked"], true);
    EXPECT_EQ(chosen["Menu"]["Menu506"]["Checked"], true);

    SessionResult second = s.Run("2 state kept.json\n3 menu Menu506\n4 quit\n");
    ASSERT_EQ(second.ExitCode, 0) << second.Err;
    json kept = s.State("kept.json");
    EXPECT_EQ(kept["Menu"]["Menu503"]["Checked"], true);
    EXPECT_EQ(kept["Menu"]["Menu506"]["Checked"], true);

    // The command line holds for its run only: what is kept stays (fullscreen was left above).
    SessionResult third = s.Run("2 state override.json\n3 quit\n", {"--scale", "2", "--fullscreen"});
    ASSERT_EQ(third.ExitCode, 0) << third.Err;
    json override = s.State("override.json");
    EXPECT_EQ(override["Menu"]["Menu502"]["Checked"], true);
    EXPECT_EQ(override["Menu"]["Menu503"]["Checked"], false);
    EXPECT_EQ(override["Menu"]["Menu506"]["Checked"], true);
    const std::string conf = Config(s);
    EXPECT_NE(conf.find("scale=3"), std::string::npos) << conf;
    EXPECT_NE(conf.find("fullscreen=false"), std::string::npos) << conf;
    // With --data-dir the session keeps to its folder: nothing goes to the XDG settings folder.
    EXPECT_FALSE(std::filesystem::exists(s.File("config/quilmare")));
}

TEST(DisplaySession, AKeptChoiceThatMakesNoSenseMeansOneTimes) {
    Session s;
    std::ofstream(s.File("quilmare.conf")) << "[display]\nscale=9\nfullscreen=maybe\n";
    SessionResult r = s.Run("2 state start.json\n3 quit\n");
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    json start = s.State("start.json");
    EXPECT_EQ(start["Menu"]["Menu501"]["Checked"], true);
    EXPECT_EQ(start["Menu"]["Menu506"]["Checked"], false);
}

TEST(DisplaySession, AScaleOtherThanOneToFourIsAUsageError) {
    for (const char* bad : {"0", "5", "x", "2.5", "", "-1", "22"}) {
        Session s;
        SessionResult r = s.Run("1 quit\n", {"--scale", bad});
        EXPECT_EQ(r.ExitCode, 2) << bad;
        EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << r.Err;
        EXPECT_NE(r.Err.find("--scale"), std::string::npos) << r.Err;
    }
}

// A pause only freezes play: a game recorded with pauses in it (keys moved while paused too)
// replays to the same score, without the pauses.
TEST(PauseSession, AGameWithPausesRecordedReplaysToItsScore) {
    Session s;
    SessionResult r = s.Run(
        "5 tap Space\n"
        "7 down X\n"
        "8 down Right\n"
        "200 tap P\n"
        "210 up Right\n"
        "211 down Left\n"
        "260 tap P\n"
        "500 tap P\n"
        "540 tap P\n"
        "700 tap Escape\n"
        "720 state after.json\n"
        "730 quit\n",
        {"--record", "game.qrp"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    const int score = s.State("after.json")["Score"];
    EXPECT_GT(score, 0);
    SessionResult v = s.Verify("game.qrp");
    EXPECT_EQ(v.ExitCode, 0) << v.Out << v.Err;
    EXPECT_EQ(v.Out, "replay: ok, score " + std::to_string(score) + "\n");
}

// Smooth motion is off until chosen; the choice is kept for the next run under [General], and
// --smooth holds for its run only. On, the window is given pictures between the frames of play;
// off, none.
TEST(DisplaySession, SmoothMotionIsKeptWhenChosenAndDrawsBetweenFramesOnlyWhenOn) {
    Session s;
    const std::string game = "2 state start.json\n3 tap Space\n60 quit\n";
    auto between = [&s] {
        const std::string log = s.ReadFile("pictures.log");
        std::size_t n = 0;
        for (std::size_t at = 0; (at = log.find(" between ", at)) != std::string::npos; ++at) ++n;
        return n;
    };
    SessionResult off = s.Run(game, {"--picture-log", "pictures.log"});
    ASSERT_EQ(off.ExitCode, 0) << off.Err;
    EXPECT_EQ(s.State("start.json")["Menu"]["Menu507"]["Checked"], false);
    EXPECT_EQ(between(), 0u);

    SessionResult chosen = s.Run("2 menu Menu507\n3 state chosen.json\n4 quit\n");
    ASSERT_EQ(chosen.ExitCode, 0) << chosen.Err;
    EXPECT_EQ(s.State("chosen.json")["Menu"]["Menu507"]["Checked"], true);
    EXPECT_NE(Config(s).find("[General]\nSmoothMotion=true"), std::string::npos) << Config(s);

    SessionResult kept = s.Run(game, {"--picture-log", "pictures.log"});
    ASSERT_EQ(kept.ExitCode, 0) << kept.Err;
    EXPECT_EQ(s.State("start.json")["Menu"]["Menu507"]["Checked"], true);
    EXPECT_GT(between(), 50u) << "a picture or so between each two frames of play";

    std::ofstream(s.File("quilmare.conf")) << "[General]\nSmoothMotion=maybe\n";
    SessionResult oneRun = s.Run(game, {"--smooth", "--picture-log", "pictures.log"});
    ASSERT_EQ(oneRun.ExitCode, 0) << oneRun.Err;
    EXPECT_EQ(s.State("start.json")["Menu"]["Menu507"]["Checked"], true);
    EXPECT_GT(between(), 50u);
    EXPECT_NE(Config(s).find("SmoothMotion=maybe"), std::string::npos) << "--smooth is not kept";
    SessionResult nonsense = s.Run("2 state start.json\n3 quit\n");
    ASSERT_EQ(nonsense.ExitCode, 0) << nonsense.Err;
    EXPECT_EQ(s.State("start.json")["Menu"]["Menu507"]["Checked"], false) << "anything but true is off";
}
