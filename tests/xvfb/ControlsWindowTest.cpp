// The player's keys in a real window: with fire moved to C in the settings file, C held fires and
// X held does not; and the controls dialog driven as a player would (a click on fire's key, the new
// key pressed, OK): the choice is saved and the new key fires at once.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "e2e/Session.h"
#include "xvfb/XSession.h"

namespace {

namespace fs = std::filesystem;

struct ControlsWindowTest : ::testing::Test {
    void SetUp() override {
        if (!XServer::Instance().Ready()) GTEST_SKIP() << XServer::Instance().Why();
    }
    Session session;

    // Shots in flight in the snapshots from..to (every 5 servicings).
    int ShotsIn(int from, int to) {
        int shots = 0;
        for (int at = from; at <= to; at += 5) {
            const auto state = session.State("s" + std::to_string(at) + ".json");
            if (state.is_null()) continue;
            for (const auto& shot : state["MyShot"]) shots += shot["Flag"].get<int>() != 0;
        }
        return shots;
    }
    // A game started by the script, a snapshot every 5 servicings from 100 to 300.
    void WriteScript(const std::string& first = "5 tap Space\n") {
        std::ofstream script(session.File("s.txt"));
        script << first;
        for (int at = 100; at <= 300; at += 5) script << at << " state s" << at << ".json\n";
        script << "305 tap Escape\n330 quit\n";  // the game left, and kept as last.qrp
    }
    // X held for a while, then C: C fires, X does not.
    void ExpectCFiresAndXNoLonger() {
        Hold("x", 120, 180);
        Hold("c", 210, 270);
        ASSERT_TRUE(WaitForFile(session.File("s300.json"), 30000));
        EXPECT_EQ(ShotsIn(135, 180), 0) << "X no longer fires";
        EXPECT_GT(ShotsIn(225, 270), 5) << "C fires";
    }
    // Holds `key` from the snapshot `from` to the snapshot `to`.
    void Hold(const std::string& key, int from, int to) {
        ASSERT_TRUE(WaitForFile(session.File("s" + std::to_string(from) + ".json"), 30000));
        ASSERT_TRUE(Xdo({"keydown", key}));
        ASSERT_TRUE(WaitForFile(session.File("s" + std::to_string(to) + ".json"), 30000));
        ASSERT_TRUE(Xdo({"keyup", key}));
    }
};

// The game played with C for fire was recorded as the game saw it: it verifies with the keys of
// old (verifying reads no settings at all).
TEST_F(ControlsWindowTest, AReboundFireKeyFiresAndTheOldOneNoLongerAndItsReplayVerifies) {
    std::ofstream(session.File("quilmare.conf")) << "[Keys]\nFire=C\n";
    WriteScript();
    WindowedProgram program(session.Dir, {"--seed", "1", "--script", "s.txt"});  // the real clock
    const std::string w = program.WaitForWindow(kTitle);
    ASSERT_FALSE(w.empty()) << program.Log();
    ASSERT_TRUE(Xdo({"windowfocus", "--sync", w}));
    ExpectCFiresAndXNoLonger();
    for (int waited = 0; waited < 20000 && program.Log().find("[the program has ended") == std::string::npos;
         waited += 100)
        Settle(100);
    ASSERT_TRUE(fs::exists(session.File("last.qrp"))) << program.Log();
    const SessionResult verified = session.Verify(session.File("last.qrp").string());
    EXPECT_EQ(verified.ExitCode, 0) << verified.Out << verified.Err;
    EXPECT_NE(verified.Out.find("replay: ok"), std::string::npos) << verified.Out;
}

TEST_F(ControlsWindowTest, TheDialogChangesAKeyKeepsItAndTheNewKeyFires) {
    // The dialog is opened from the menu on the title; the game starts once it is closed.
    WriteScript("5 menu Menu701\n10 tap Space\n");
    WindowedProgram program(session.Dir, {"--seed", "1", "--script", "s.txt"});
    ASSERT_FALSE(program.WaitForWindow(kTitle).empty()) << program.Log();
    const std::string dialog = program.WaitForWindow("操作の設定");
    ASSERT_FALSE(dialog.empty()) << program.Log();
    ASSERT_TRUE(Xdo({"windowfocus", "--sync", dialog}));
    // The dialog opens on the first key, Up's: four tabs on is fire's key. Space asks for the new
    // key, C is it, Return is OK.
    for (const char* key : {"Tab", "Tab", "Tab", "Tab", "space", "c", "Return"}) {
        ASSERT_TRUE(Xdo({"key", key}));
        Settle(150);
    }
    for (int waited = 0; waited < 5000 && !program.Windows("操作の設定").empty(); waited += 100) Settle(100);
    EXPECT_TRUE(program.Windows("操作の設定").empty()) << "OK closes the dialog";
    const std::string conf = session.ReadFile("quilmare.conf");
    EXPECT_NE(conf.find("[Keys]"), std::string::npos) << conf;
    EXPECT_NE(conf.find("Fire=C"), std::string::npos) << conf;

    const std::string w = program.WaitForWindow(kTitle);
    ASSERT_TRUE(Xdo({"windowfocus", "--sync", w}));
    ExpectCFiresAndXNoLonger();
}

}  // namespace
