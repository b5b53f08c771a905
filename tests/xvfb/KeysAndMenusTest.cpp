// The keys and the menus of a real window on a private X server, with real key and pointer events:
// a key released while a menu has the keyboard is released for the game too, a key held through a
// menu is held again after it, the key that closes a menu is the menu's, and a menu opened during
// play holds play still until it closes.
// The game is read through the script's state, written at every servicing.
#include <gtest/gtest.h>

#include <fstream>

#include "e2e/Session.h"
#include "xvfb/XSession.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLastServicing = 200000;  // far more than a test lasts, paused play included

struct KeysAndMenusTest : ::testing::Test {
    void SetUp() override {
        if (!XServer::Instance().Ready()) GTEST_SKIP() << XServer::Instance().Why();
        // The game starts at once; its state is written at every servicing to the same file, and
        // the last line tells that the script ran out (paused play services the window without
        // waiting while a script has actions to come).
        std::ofstream script(session.File("s.txt"));
        script << "5 tap Space\n";
        for (int n = 6; n < kLastServicing; ++n) script << n << " state now.json\n";
        script << kLastServicing << " state end.json\n";
    }

    // The newest state; null once the script has run out (or none came in time).
    nlohmann::json Now() {
        for (int waited = 0; waited < 10000; waited += 5) {
            if (fs::exists(session.File("end.json"))) return nullptr;
            // The file may be caught while it is being written: then it is read again.
            nlohmann::json st = session.State("now.json");
            if (!st.is_discarded() && st.is_object()) return st;
            Settle(5);
        }
        return nullptr;
    }

    // Starts the program and waits for play; the window.
    std::string StartPlaying(WindowedProgram& program) {
        const std::string w = program.WaitForWindow(kTitle);
        if (w.empty() || !Xdo({"windowfocus", "--sync", w})) return "";
        for (int waited = 0; waited < 20000; waited += 100) {
            nlohmann::json st = Now();
            if (!st.is_null() && st["where"] == "game") break;
            Settle(100);
        }
        Settle(1000);  // past the 500 ms that begin a game
        return w;
    }

    // The first menu of the bar opened by a click, and a click on the canvas that closes it.
    static bool OpenMenu(const std::string& w) { return Xdo({"mousemove", "--window", w, "15", "10", "click", "1"}); }
    static bool CloseMenuByClick(const std::string& w) {
        return Xdo({"mousemove", "--window", w, "200", "400", "click", "1"});
    }

    Session session;
};

int ShotsInFlight(const nlohmann::json& st) {
    int n = 0;
    for (const auto& shot : st["MyShot"]) n += shot["Flag"] != 0;
    return n;
}

// Play as the state shows it, without the clock's readings, which a pause leaves out too.
nlohmann::json Play(nlohmann::json st) {
    for (const char* clock : {"Clock", "FrameStartTime", "FrameEndTime", "FrameWorkTime", "FrameTime", "FpsNowTime"})
        st.erase(clock);
    return st;
}

// The names of the values that differ, for a message short enough to read.
std::string Differences(const nlohmann::json& a, const nlohmann::json& b) {
    std::string names;
    for (const auto& [name, value] : a.items())
        if (!b.contains(name) || b[name] != value) names += " " + name;
    return names.empty() ? " none" : names;
}

TEST_F(KeysAndMenusTest, FireReleasedInAMenuStopsFireHeldThroughOneGoesOnAndTheMenuHoldsPlayStill) {
    WindowedProgram program(session.Dir, {"--seed", "1", "--invincible", "--script", "s.txt"});
    const std::string w = StartPlaying(program);
    ASSERT_FALSE(w.empty()) << program.Log();

    ASSERT_TRUE(Xdo({"keydown", "x"}));
    Settle(500);
    ASSERT_GT(ShotsInFlight(Now()), 0) << "X held fires";
    ASSERT_TRUE(OpenMenu(w));
    Settle(300);
    ASSERT_TRUE(Xdo({"keyup", "x"}));
    // The menu holds play still, with the pause sign up.
    const nlohmann::json first = Now();
    Settle(1000);
    const nlohmann::json second = Now();
    ASSERT_FALSE(second.is_null()) << "the script ran out";
    EXPECT_EQ(first["Paused"], true);
    EXPECT_TRUE(Play(first) == Play(second))
        << "play moved under the open menu:" << Differences(Play(first), Play(second));

    ASSERT_TRUE(CloseMenuByClick(w));
    Settle(300);
    const nlohmann::json after = Now();
    EXPECT_EQ(after["Paused"], false) << "play goes on once the menu has closed";
    // Every shot fired before has left the canvas by now, and no new one came.
    Settle(2500);
    const nlohmann::json later = Now();
    ASSERT_FALSE(later.is_null()) << "the script ran out";
    EXPECT_EQ(later["where"], "game");
    EXPECT_NE(Play(later)["BgScrollY"], Play(first)["BgScrollY"]) << "play goes on";
    EXPECT_EQ(ShotsInFlight(later), 0) << "fire stuck on after the menu";

    // X held through a menu is held again when the menu closes: fire goes on.
    ASSERT_TRUE(Xdo({"keydown", "x"}));
    Settle(300);
    ASSERT_TRUE(OpenMenu(w));
    Settle(500);
    ASSERT_TRUE(CloseMenuByClick(w));
    Settle(2000);  // longer than any shot fired before the menu flies
    const nlohmann::json heldOn = Now();
    ASSERT_TRUE(Xdo({"keyup", "x"}));
    ASSERT_FALSE(heldOn.is_null()) << "the script ran out";
    EXPECT_GT(ShotsInFlight(heldOn), 0) << "X held through the menu";
}

TEST_F(KeysAndMenusTest, AnArrowReleasedInAMenuStopsTheShipAndTheEscapeThatClosesTheMenuIsNotTheGames) {
    WindowedProgram program(session.Dir, {"--seed", "1", "--invincible", "--script", "s.txt"});
    const std::string w = StartPlaying(program);
    ASSERT_FALSE(w.empty()) << program.Log();

    // Up, released in the menu; the menu closed with Escape, which leaves the menu bar with the
    // keyboard (play still held), and Escape again, which gives it back. Neither ends the game.
    ASSERT_TRUE(Xdo({"keydown", "Up"}));
    ASSERT_TRUE(OpenMenu(w));
    Settle(300);
    ASSERT_TRUE(Xdo({"keyup", "Up"}));
    Settle(200);
    ASSERT_TRUE(Xdo({"key", "Escape"}));
    Settle(300);
    EXPECT_EQ(Now()["Paused"], true) << "the menu bar has the keyboard";
    ASSERT_TRUE(Xdo({"key", "Escape"}));
    Settle(300);
    const nlohmann::json closed = Now();
    Settle(1000);
    const nlohmann::json later = Now();
    ASSERT_FALSE(later.is_null()) << "the script ran out";
    EXPECT_EQ(later["where"], "game") << "an Escape that closed the menu ended the game";
    EXPECT_EQ(later["Paused"], false);
    EXPECT_EQ(later["MyY"], closed["MyY"]) << "Up stuck on after the menu";
    EXPECT_GT(later["MyY"].get<int>(), 0);
    // The keys are the game's again.
    ASSERT_TRUE(Xdo({"keydown", "Up"}));
    Settle(300);
    ASSERT_TRUE(Xdo({"keyup", "Up"}));
    Settle(200);
    const nlohmann::json up = Now();
    ASSERT_FALSE(up.is_null()) << "the script ran out";
    EXPECT_LT(up["MyY"].get<int>(), later["MyY"].get<int>()) << "Up after the menu";

    // A submenu holds play still as well: the last menu (Left from the first), its first entry
    // and the submenu it opens.
    ASSERT_TRUE(OpenMenu(w));
    Settle(200);
    ASSERT_TRUE(Xdo({"key", "Left", "Down", "Right"}));
    Settle(300);
    const nlohmann::json first = Now();
    Settle(1000);
    const nlohmann::json second = Now();
    ASSERT_FALSE(second.is_null()) << "the script ran out";
    EXPECT_EQ(first["Paused"], true);
    EXPECT_EQ(first["BgScrollY"], second["BgScrollY"]);
    ASSERT_TRUE(Xdo({"key", "Escape", "Escape", "Escape"}));  // the submenu, the menu, the bar
    Settle(500);
    const nlohmann::json goneOn = Now();
    EXPECT_EQ(goneOn["Paused"], false);
    EXPECT_EQ(goneOn["where"], "game");
}

}  // namespace
