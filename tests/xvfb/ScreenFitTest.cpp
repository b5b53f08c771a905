// The window on screens of their own size: a factor asked for (on the command line, kept from the
// last run, or chosen from the menu) that would not fit is lowered to the largest that does, said
// once on stderr and checked in the menu; the window lies wholly on the screen, menu bar and all.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/Session.h"
#include "xvfb/XSession.h"

namespace {

namespace fs = std::filesystem;

int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(ScreenFit, TheWindowTakesTheLargestFactorThatFitsAndLiesWhollyOnTheScreen) {
    if (!XServer::Instance().Ready()) GTEST_SKIP() << XServer::Instance().Why();
    struct Case {
        const char* Name;
        int Screen, ScreenWidth, ScreenHeight;
        std::vector<std::string> Args;
        const char* Kept;  // quilmare.conf
        int Shown;         // the factor the window shows
        int Lowered;       // the factor asked for and lowered, 0 when none was
    };
    const Case cases[] = {
        {"--scale 3 at 1366 x 768", 1, 1366, 768, {"--scale", "3"}, "", 1, 3},
        {"a kept 4x at 1366 x 768", 1, 1366, 768, {}, "[display]\nscale=4\n", 1, 4},
        {"--scale 2 at 1920 x 1080", 2, 1920, 1080, {"--scale", "2"}, "", 2, 0},
        {"--scale 3 at 1920 x 1080", 2, 1920, 1080, {"--scale", "3"}, "", 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        OnScreen screen(c.Screen);
        Session session;
        std::ofstream(session.File("quilmare.conf")) << c.Kept;
        // 4x chosen from the menu later on: no more than the same factor again.
        std::ofstream(session.File("s.txt")) << "5 state start.json\n10 menu Menu504\n15 state chosen.json\n";
        std::vector<std::string> args{"--virtual-clock", "--script", "s.txt"};
        args.insert(args.end(), c.Args.begin(), c.Args.end());
        WindowedProgram program(session.Dir, args);
        const std::string w = program.WaitForWindow(kTitle);
        ASSERT_FALSE(w.empty()) << program.Log();
        const WindowPlace g = WindowGeometry(w);
        EXPECT_EQ(g.Width, 320 * c.Shown + 4) << program.Log();
        EXPECT_GE(g.Height, 480 * c.Shown + 4);
        EXPECT_GE(g.X, 0);
        EXPECT_GE(g.Y, 0);
        EXPECT_LE(g.X + g.Width, c.ScreenWidth);
        EXPECT_LE(g.Y + g.Height, c.ScreenHeight);

        for (const char* file : {"start.json", "chosen.json"}) {
            WaitForFile(session.File(file), 10000);
            const auto state = session.State(file);
            ASSERT_FALSE(state.is_null()) << file;
            for (int factor = 1; factor <= 4; ++factor)
                EXPECT_EQ(state["Menu"]["Menu50" + std::to_string(factor)]["Checked"], factor == c.Shown)
                    << file << ", " << factor << "x";
        }
        // Said once for the start, once more for the menu's 4x where that does not fit either.
        const std::string log = program.Log();
        const int menuLowered = c.Shown < 4 ? 1 : 0;
        EXPECT_EQ(Count(log, "does not fit the screen"), (c.Lowered ? 1 : 0) + menuLowered) << log;
        if (c.Lowered) {
            EXPECT_NE(log.find(std::to_string(c.Lowered) + "x does not fit the screen; it is shown at " +
                               std::to_string(c.Shown) + "x"),
                      std::string::npos)
                << log;
        }
    }
}

}  // namespace
