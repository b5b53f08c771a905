// A game played with a pad: the real program with its virtual pad plugged in, steered, fired and
// pulled out by the script.
#include <gtest/gtest.h>

#include "e2e/Session.h"

namespace {
// The program under test is driven by one text script whose lines pair a servicing number with an
// action, and the state files it saves on the way are what the test compares afterwards. Snapshots
// are placed around each pad action, so a check reads the difference between two of them. Where a
// snapshot and a pad change share a number, the snapshot is listed first: right.json at 40
// precedes the move to the dead zone.
std::string Script() {
    return "2 state title.json\n"
           "4 pad Start down    # Start is Space on the title\n"
           "6 pad Start up\n"
           "10 state start.json\n"
           "12 pad stick 100 0\n"
           "40 state right.json\n"
           "40 pad stick 0 19   # inside the dead zone\n"
           "45 state rest1.json\n"
           "55 state rest2.json\n"
           "56 pad stick 0 0\n"
           "56 pad DpadUp down\n"
           "80 state up.json\n"
           "80 pad DpadUp up\n"
           "81 pad South down\n"
           "90 state fire.json\n"
           "90 pad South up\n"
           "92 pad West down\n"
           "95 pad West up\n"
           "96 state mode.json\n"
           "100 pad stick -100 0\n"
           "101 pad unplug\n"
           "105 state out1.json\n"
           "115 state out2.json\n"
           "116 pad plug        # another pad, taken up without the menu\n"
           "117 pad stick -100 0\n"
           "118 tap P           # the pull-out paused play\n"
           "130 state back.json\n"
           "131 menu Menu008    # the option off\n"
           "132 pad unplug\n"
           "133 menu Menu008    # and on again with no pad there\n"
           "134 state end.json\n"
           "135 quit\n";
}

// Counts the slots of the snapshot's MyShot array whose Flag is nonzero. The snapshot must contain
// MyShot, because indexing a const json object with a missing key is undefined.
int ShotsInFlight(const nlohmann::json& st) {
    int n = 0;
    for (const auto& shot : st["MyShot"]) n += shot["Flag"] != 0;
    return n;
}
}  // namespace

TEST(PadSession, APadStartsSteersFiresAndTogglesAndAPadPulledOutPausesPlay) {
    Session s;
    // The second variable points the configuration directory at the session's own folder, keeping
    // the run apart from the user's settings.
    s.Env = {"QUILMARE_VIRTUAL_PAD=1", "XDG_CONFIG_HOME=" + s.Dir.string()};
    SessionResult r = s.Run(Script());
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(r.Err.find("pad"), std::string::npos) << r.Err;
    // A script step that cannot be carried out is reported on the error stream with its line
    // number, so this catches a pad action that did nothing.
    EXPECT_EQ(r.Err.find("script line"), std::string::npos) << r.Err;

    nlohmann::json title = s.State("title.json"), start = s.State("start.json"), right = s.State("right.json"),
                   rest1 = s.State("rest1.json"), rest2 = s.State("rest2.json"), up = s.State("up.json"),
                   fire = s.State("fire.json"), mode = s.State("mode.json"), out1 = s.State("out1.json"),
                   out2 = s.State("out2.json"), back = s.State("back.json"), end = s.State("end.json");
    // Found at start-up: the option is checked before the title shows.
    EXPECT_EQ(title["where"], "title");
    EXPECT_EQ(title["JoyEnabled"], true);
    EXPECT_EQ(title["Menu"]["Menu008"]["Checked"], true);
    EXPECT_EQ(start["where"], "game");

    EXPECT_GT(right["MyX"], start["MyX"]);
    EXPECT_EQ(right["MyY"], start["MyY"]);
    // Both snapshots come after the stick moved to 19 at servicing 40, at 45 and 55, so a ship
    // still drifting would differ between them.
    EXPECT_EQ(rest2["MyX"], rest1["MyX"]);
    EXPECT_EQ(rest2["MyY"], rest1["MyY"]);
    // Y grows downwards, so flying up makes MyY smaller.
    EXPECT_LT(up["MyY"], rest2["MyY"]);
    EXPECT_EQ(up["MyX"], rest2["MyX"]);
    // South is first pressed at 81, one servicing after this snapshot, so no shot may exist yet.
    EXPECT_EQ(ShotsInFlight(up), 0);
    EXPECT_GT(ShotsInFlight(fire), 0);
    EXPECT_EQ(fire["ShotMode"], 0);
    EXPECT_EQ(mode["ShotMode"], 1);

    // Pulled out with the stick held left: play pauses, and the ship stays where it was.
    EXPECT_EQ(out1["Paused"], true);
    // The stick goes left at 100 and the pad leaves at 101, so the ship may already have moved;
    // only positions after the pull-out, at 105 and 115, are compared.
    EXPECT_EQ(out2["MyX"], out1["MyX"]);
    EXPECT_EQ(out2["MyY"], out1["MyY"]);
    EXPECT_EQ(out2["JoyEnabled"], true);
    // Play resumes at 118 with the new pad's stick held left, so a smaller X shows that this pad
    // steers.
    EXPECT_LT(back["MyX"], out2["MyX"]);
    EXPECT_EQ(back["where"], "game");

    // Asked for through the menu with no pad in: the message, and the option stays off.
    EXPECT_NE(r.Out.find("message: ジョイスティックを検出出来ませんでした"), std::string::npos) << r.Out;
    EXPECT_EQ(end["JoyEnabled"], false);
    EXPECT_EQ(end["Menu"]["Menu008"]["Checked"], false);
}

TEST(PadSession, WithoutTheVirtualPadPadActionsAreSaidAndTheGameGoesOn) {
    Session s;
    // Env is left unset here, which is why the pad action on the script's first line is refused.
    SessionResult r = s.Run("2 pad South down\n3 state title.json\n4 quit\n");
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_NE(r.Err.find("script line 1: there is no virtual pad"), std::string::npos) << r.Err;
    EXPECT_EQ(s.State("title.json")["where"], "title");
}

TEST(PadSession, StartPausesPlayAndStartAgainResumesIt) {
    Session s;
    s.Env = {"QUILMARE_VIRTUAL_PAD=1", "XDG_CONFIG_HOME=" + s.Dir.string()};
    // Start stays down from 4 to 12, and before.json at 14 must still be unpaused: the press that
    // starts the game must not also pause it. The snapshots at 21 and 26 straddle the release at
    // 24, showing that letting go does not resume play; the new press at 28 does.
    SessionResult r = s.Run(
        "4 pad Start down   # starts the game; still held as it begins\n"
        "12 pad Start up\n"
        "14 state before.json\n"
        "20 pad Start down\n"
        "21 state paused1.json\n"
        "24 pad Start up\n"
        "26 state paused2.json\n"
        "28 pad Start down\n"
        "29 pad Start up\n"
        "40 state after.json\n"
        "41 quit\n");
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    nlohmann::json before = s.State("before.json"), paused1 = s.State("paused1.json"),
                   paused2 = s.State("paused2.json"), after = s.State("after.json");
    EXPECT_EQ(before["where"], "game");
    EXPECT_EQ(before["Paused"], false);
    EXPECT_EQ(paused1["Paused"], true);
    EXPECT_EQ(paused2["Paused"], true);
    EXPECT_EQ(paused2["BgScrollY"], paused1["BgScrollY"]);  // nothing moves while paused
    EXPECT_EQ(after["Paused"], false);
    EXPECT_NE(after["BgScrollY"], paused2["BgScrollY"]);
}
