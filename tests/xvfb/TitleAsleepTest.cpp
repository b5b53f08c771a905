// On the real clock, with the script's actions all done and no joystick in use, the title sleeps
// on the window between its passes instead of looking every 10 ms. What the window says still
// wakes it at once: Space starts a game.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "e2e/Session.h"
#include "xvfb/XSession.h"

namespace {
std::string Text(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

TEST(TitleAsleep, SpaceStillStartsAGame) {
    if (!XServer::Instance().Ready()) GTEST_SKIP() << XServer::Instance().Why();
    Session session;
    std::ofstream(session.File("s.txt")) << "3 shot title.png\n";  // done after the third servicing
    WindowedProgram program(session.Dir, {"--script", "s.txt", "--trace", "trace.txt"});
    const std::string w = program.WaitForWindow(kTitle);
    ASSERT_FALSE(w.empty()) << program.Log();
    for (int waited = 0; waited < 20000 && !std::filesystem::exists(session.File("title.png")); waited += 50)
        Settle(50);
    Settle(500);  // asleep on the title by now
    EXPECT_EQ(Text(session.File("trace.txt")).find("Stage1.mid"), std::string::npos);
    ASSERT_TRUE(Xdo({"windowfocus", "--sync", w}));
    ASSERT_TRUE(Xdo({"key", "space"}));
    bool started = false;
    for (int waited = 0; waited < 10000 && !started; waited += 50) {
        Settle(50);
        started = Text(session.File("trace.txt")).find("Stage1.mid") != std::string::npos;
    }
    EXPECT_TRUE(started) << "no game began after Space on the sleeping title\n" << program.Log();
}
