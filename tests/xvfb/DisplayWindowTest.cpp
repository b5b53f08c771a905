// The canvas in a real window on a private X server: enlarged pixel for pixel at 2x (against the
// `shot` picture of the same frame), fullscreen at the largest whole factor centred on black, the
// pause sign over the frozen picture with the program asleep, P to go on, and focus moved away
// pausing play; the still title at 3x, 4x and on a screen of two device pixels a point, pixel for
// pixel, after the window has been hidden and shown again and moved.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "e2e/Session.h"
#include "xvfb/XSession.h"

namespace {

namespace fs = std::filesystem;

// A scripted game at twice the size.
const std::vector<std::string> kAtTwice = {"--virtual-clock", "--seed", "1", "--scale", "2", "--script", "s.txt"};

struct DisplayWindowTest : ::testing::Test {
    void SetUp() override {
        if (!XServer::Instance().Ready()) GTEST_SKIP() << XServer::Instance().Why();
    }
    Session session;

    // The whole screen as it is now.
    Image Screen() {
        const fs::path file = session.File("screen.png");
        fs::remove(file);
        int status = -1;
        Capture({"import", "-window", "root", file.string()}, &status);
        EXPECT_EQ(status, 0) << "import (imagemagick) is needed";
        return session.Shot("screen.png");
    }
    void WriteScript(const std::string& text) { std::ofstream(session.File("s.txt")) << text; }

    // A game whose script takes a shot of a frame and pauses on it: the window once the shot is
    // written and the screen has settled, "" when either never comes.
    std::string WaitForPausedShot(WindowedProgram& program, Image& shot) {
        const std::string w = program.WaitForWindow(kTitle);
        if (w.empty() || !WaitForFile(session.File("frame.png"))) return "";
        Settle(700);
        shot = session.Shot("frame.png");
        return w;
    }
};

Color At(const Image& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.Width || y >= image.Height) return 0xFFFFFFFF;
    return image
        .Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.Width) + static_cast<std::size_t>(x)];
}

// Canvas rows [y0, y1) of `shot`, each pixel a factor x factor block at `origin` of the screen:
// how many screen pixels differ.
int Mismatches(const Image& screen, const Image& shot, int ox, int oy, int factor, int y0, int y1) {
    int wrong = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < 320; ++x)
            for (int d = 0; d < factor * factor; ++d)
                wrong += At(screen, ox + x * factor + d % factor, oy + y * factor + d / factor) != At(shot, x, y);
    return wrong;
}

// The pause sign's band covers canvas rows 216 to 263; above and below it the frozen picture.
constexpr int kBandTop = 216, kBandEnd = 264;

int WhiteIn(const Image& screen, int ox, int oy, int factor) {
    int white = 0;
    for (int y = oy + kBandTop * factor; y < oy + kBandEnd * factor; ++y)
        for (int x = ox; x < ox + 320 * factor; ++x) white += At(screen, x, y) == 0xFFFFFF;
    return white;
}

// Milliseconds of CPU the process used over `ms` of wall time.
long CpuMs(const std::string& pid, int ms) {
    auto ticks = [&] {
        std::ifstream in("/proc/" + pid + "/stat");
        std::string text((std::istreambuf_iterator<char>(in)), {});
        std::istringstream fields(text.substr(text.rfind(')') + 2));
        std::string f;
        long utime = 0, stime = 0;
        for (int i = 3; fields >> f; ++i) {
            if (i == 14) utime = std::stol(f);
            if (i == 15) {
                stime = std::stol(f);
                break;
            }
        }
        return utime + stime;
    };
    const long before = ticks();
    Settle(ms);
    return (ticks() - before) * 1000 / ::sysconf(_SC_CLK_TCK);
}

// How far below the window's top the bordered canvas begins (the menu bar's height): where the
// shot's first rows at `factor` match the screen best.
int MenuBarOf(const Image& screen, const Image& shot, const WindowPlace& at, int factor) {
    int best = -1, bestWrong = 1 << 30;
    for (int menu = 0; menu < 80; ++menu) {
        const int wrong = Mismatches(screen, shot, at.X + 2, at.Y + 2 + menu, factor, 0, 40);
        if (wrong < bestWrong) best = menu, bestWrong = wrong;
    }
    return best;
}

std::string Trim(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

TEST_F(DisplayWindowTest, AtTwiceTheWindowShowsTheShotPixelForPixelAndThePauseSleeps) {
    WriteScript("5 tap Space\n300 shot frame.png\n300 tap P\n");
    WindowedProgram program(session.Dir, kAtTwice);
    Image shot;
    const std::string w = WaitForPausedShot(program, shot);
    ASSERT_FALSE(w.empty());
    ASSERT_EQ(shot.Width, 320);
    const Image screen = Screen();

    // The window stands where it was put (no window manager); the canvas lies below the menu bar
    // inside its 2-pixel border.
    const WindowPlace window = WindowGeometry(w);
    const int wx = window.X, wy = window.Y;
    int best = -1, bestWrong = 1 << 30;
    for (int menu = 0; menu < 80; ++menu) {
        const int wrong = Mismatches(screen, shot, wx + 2, wy + 2 + menu, 2, 0, 40);
        if (wrong < bestWrong) best = menu, bestWrong = wrong;
    }
    const int ox = wx + 2, oy = wy + 2 + best;
    EXPECT_EQ(Mismatches(screen, shot, ox, oy, 2, 0, kBandTop), 0) << "menu bar " << best;
    EXPECT_EQ(Mismatches(screen, shot, ox, oy, 2, kBandEnd, 480), 0);
    const int sign = WhiteIn(screen, ox, oy, 2);
    EXPECT_GT(sign, 1000) << "the pause sign";

    // Paused, the program sleeps until something happens.
    const std::string pid = Trim(Capture({"xdotool", "getwindowpid", w}));
    ASSERT_FALSE(pid.empty());
    const long cpu = CpuMs(pid, 2000);
    EXPECT_LE(cpu, 40) << "ms of CPU in 2 s while paused";
    std::cout << "[ figure ] CPU while paused: " << cpu << " ms in 2000 ms\n";

    // P goes on: the sign goes and the picture moves again. A slow build (the sanitizers') may
    // take a while to show its next frames, so the screen is looked at until they are there.
    ASSERT_TRUE(Xdo({"windowfocus", "--sync", w}));
    ASSERT_TRUE(Xdo({"key", "p"}));
    const auto goneOn = [&](const Image& going) {
        return WhiteIn(going, ox, oy, 2) < sign / 4 && Mismatches(going, shot, ox, oy, 2, 0, kBandTop) > 1000;
    };
    Image going = Screen();
    int waited = 0;
    for (; waited < 15000 && !goneOn(going); waited += 250) {
        Settle(250);
        going = Screen();
    }
    std::cout << "[ figure ] the picture moved again " << waited << " ms after P (in steps of 250 ms)\n";
    EXPECT_LT(WhiteIn(going, ox, oy, 2), sign / 4);
    EXPECT_GT(Mismatches(going, shot, ox, oy, 2, 0, kBandTop), 1000);
}

TEST_F(DisplayWindowTest, FullscreenFillsTheScreenWithTheCanvasCentredOnBlack) {
    WriteScript("5 tap Space\n200 shot frame.png\n200 tap P\n");
    WindowedProgram program(session.Dir, {"--virtual-clock", "--seed", "1", "--fullscreen", "--script", "s.txt"});
    const std::string w = program.WaitForWindow(kTitle);
    ASSERT_FALSE(w.empty());
    ASSERT_TRUE(WaitForFile(session.File("frame.png")));
    Settle(700);
    const Image shot = session.Shot("frame.png");
    const Image screen = Screen();
    // 1400 x 1100: twice the canvas fits (640 x 960), three times does not.
    const int factor = 2, ox = (1400 - 640) / 2, oy = (1100 - 960) / 2;
    EXPECT_EQ(Mismatches(screen, shot, ox, oy, factor, 0, kBandTop), 0);
    EXPECT_EQ(Mismatches(screen, shot, ox, oy, factor, kBandEnd, 480), 0);
    int lit = 0;
    for (int y = 0; y < 1100; y += 3)
        for (int x = 0; x < 1400; x += 3)
            if (x < ox || x >= ox + 640 || y < oy || y >= oy + 960) lit += At(screen, x, y) != 0;
    EXPECT_EQ(lit, 0) << "the screen around the canvas is black";

    // F11 leaves it: the client area is the bordered canvas at 1x below the menu bar, where a
    // windowed start puts the window.
    ASSERT_TRUE(Xdo({"windowfocus", "--sync", w}));
    ASSERT_TRUE(Xdo({"key", "F11"}));
    Settle(700);
    const WindowPlace left = WindowGeometry(w);
    const int menu = MenuBarOf(Screen(), shot, left, 1);
    EXPECT_EQ(Mismatches(Screen(), shot, left.X + 2, left.Y + 2 + menu, 1, 0, kBandTop), 0) << left;
    EXPECT_EQ(left.Width, 324);
    EXPECT_EQ(left.Height, 484 + menu) << "menu bar " << menu;
    WindowedProgram windowed(session.Dir, {"--virtual-clock", "--seed", "1", "--script", "s.txt"});
    const std::string other = windowed.WaitForWindow(kTitle);
    ASSERT_FALSE(other.empty());
    const WindowPlace started = WindowGeometry(other);
    EXPECT_EQ(std::pair(left.X, left.Y), std::pair(started.X, started.Y)) << "left " << left << ", started " << started;
}

// Fullscreen and back by F11 and by Alt+Enter, every way round: fullscreen shows the canvas
// centred at the largest whole factor; after it the window is the bordered canvas at its own
// factor below the menu bar again, where it stood before, though no window manager puts it back.
TEST_F(DisplayWindowTest, LeavingFullscreenBringsBackTheWindowsFactorAndPlace) {
    WriteScript("5 tap Space\n200 shot frame.png\n200 tap P\n");  // paused: the picture stands still
    WindowedProgram program(session.Dir, kAtTwice);
    Image shot;
    const std::string w = WaitForPausedShot(program, shot);
    ASSERT_FALSE(w.empty());
    ASSERT_EQ(shot.Width, 320);
    const WindowPlace before = WindowGeometry(w);
    const int menu = MenuBarOf(Screen(), shot, before, 2);
    ASSERT_EQ(before.Width, 644);
    ASSERT_EQ(before.Height, 964 + menu) << "menu bar " << menu;
    ASSERT_TRUE(Xdo({"windowfocus", "--sync", w}));
    const std::pair<const char*, const char*> ways[] = {
        {"F11", "F11"}, {"alt+Return", "alt+Return"}, {"F11", "alt+Return"}, {"alt+Return", "F11"}};
    for (const auto& [enter, leave] : ways) {
        SCOPED_TRACE(std::string(enter) + " then " + leave);
        ASSERT_TRUE(Xdo({"key", enter}));
        Settle(700);
        // 1400 x 1100: the canvas at 2x centred.
        EXPECT_EQ(Mismatches(Screen(), shot, (1400 - 640) / 2, (1100 - 960) / 2, 2, 0, kBandTop), 0)
            << "fullscreen window " << WindowGeometry(w);
        ASSERT_TRUE(Xdo({"key", leave}));
        Settle(700);
        const WindowPlace after = WindowGeometry(w);
        EXPECT_EQ(std::tuple(after.X, after.Y, after.Width, after.Height),
                  std::tuple(before.X, before.Y, before.Width, before.Height))
            << "before " << before << ", after " << after;
        EXPECT_EQ(Mismatches(Screen(), shot, before.X + 2, before.Y + 2 + menu, 2, 0, kBandTop), 0);
    }
}

TEST_F(DisplayWindowTest, FocusMovedToAnotherWindowPausesPlay) {
    WriteScript("5 tap Space\n");
    WindowedProgram program(session.Dir, {"--seed", "1", "--script", "s.txt"});  // the real clock: paced play
    const std::string w = program.WaitForWindow(kTitle);
    ASSERT_FALSE(w.empty());
    ASSERT_TRUE(Xdo({"windowfocus", "--sync", w}));
    Settle(2000);
    const Image playing = Screen();
    Settle(300);
    EXPECT_NE(Screen().Pixels, playing.Pixels) << "play goes on while the window has the focus";

    // The focus goes to the screen's root window: our window is no longer the active one.
    std::istringstream root(Capture({"xwininfo", "-root"}));
    std::string id;
    for (std::string word; root >> word;)
        if (word == "id:") {
            root >> id;
            break;
        }
    ASSERT_FALSE(id.empty());
    ASSERT_TRUE(Xdo({"windowfocus", std::to_string(std::stoul(id, nullptr, 16))}));
    Settle(700);
    const Image paused = Screen();
    Settle(700);
    EXPECT_EQ(Screen().Pixels, paused.Pixels) << "frozen";
    const WindowPlace window = WindowGeometry(w);
    const int wx = window.X, wy = window.Y;
    int white = 0;
    for (int menu = 0; menu < 80; ++menu) white = std::max(white, WhiteIn(paused, wx + 2, wy + 2 + menu, 1));
    EXPECT_GT(white, 250) << "the pause sign";
}

// The title stands still for six seconds before the credits come, and nothing draws it again but
// the window's own exposure: hidden and shown again, then moved so that the screen holds first the
// top of the canvas and then its bottom, it is the shot enlarged, every game pixel a whole block
// of device pixels; by the server, and by the painter where the server's shared memory is not to
// be used.
TEST_F(DisplayWindowTest, TheStillTitleEnlargedIsTheShotAfterTheWindowIsHiddenShownAndMoved) {
    struct Case {
        const char* Scale;          // --scale
        const char* QtScaleFactor;  // device pixels a point
        int Factor;                 // device pixels a game pixel
        bool NoSharedMemory;        // QT_XCB_NO_MITSHM: the painter shows the canvas
    };
    for (const Case& c :
         {Case{"3", "1", 3, false}, Case{"4", "1", 4, false}, Case{"1", "2", 2, false}, Case{"2", "1", 2, true}}) {
        SCOPED_TRACE(std::string("--scale ") + c.Scale + ", QT_SCALE_FACTOR=" + c.QtScaleFactor +
                     (c.NoSharedMemory ? ", QT_XCB_NO_MITSHM=1" : ""));
        OnScreen tall(3);  // 1400 x 2000: the window fits at 4x
        fs::remove(session.File("title.png"));
        WriteScript("20 shot title.png\n");
        ::setenv("QT_SCALE_FACTOR", c.QtScaleFactor, 1);
        if (c.NoSharedMemory) ::setenv("QT_XCB_NO_MITSHM", "1", 1);
        WindowedProgram program(session.Dir, {"--scale", c.Scale, "--script", "s.txt"});  // the real clock
        ::unsetenv("QT_SCALE_FACTOR");
        ::unsetenv("QT_XCB_NO_MITSHM");
        const std::string w = program.WaitForWindow(kTitle);
        ASSERT_FALSE(w.empty()) << program.Log();
        ASSERT_TRUE(WaitForFile(session.File("title.png")));
        Settle(100);
        const Image shot = session.Shot("title.png");
        ASSERT_EQ(shot.Width, 320);

        ASSERT_TRUE(Xdo({"windowunmap", "--sync", w}));
        Settle(200);
        ASSERT_TRUE(Xdo({"windowmap", "--sync", w}));

        const int border = 2 * std::stoi(c.QtScaleFactor), f = c.Factor;
        const int screenHeight = 2000, canvasHeight = 480 * f;
        // The top of the window at the top of the screen: the menu bar's height found there.
        ASSERT_TRUE(Xdo({"windowmove", "--sync", w, "0", "0"}));
        Settle(300);
        Image screen = Screen();
        WindowPlace at = WindowGeometry(w);
        int menu = -1, bestWrong = 1 << 30;
        for (int m = 0; m < 160; ++m) {
            const int wrong = Mismatches(screen, shot, at.X + border, at.Y + border + m, f, 0, 20);
            if (wrong < bestWrong) menu = m, bestWrong = wrong;
        }
        int rowsSeen = 0;
        // Then lower, its bottom at the bottom of the screen where it reaches that far.
        const int bottomTop = std::min(40, screenHeight - (border + menu + canvasHeight + border));
        for (int top : {0, bottomTop}) {
            if (top != 0) {
                ASSERT_TRUE(Xdo({"windowmove", "--sync", w, "0", std::to_string(top)}));
                Settle(300);
                screen = Screen();
                at = WindowGeometry(w);
            }
            const int ox = at.X + border, oy = at.Y + border + menu;
            // The canvas rows wholly on the screen.
            const int y0 = std::max(0, (-oy + f - 1) / f), y1 = std::min(480, (screenHeight - oy) / f);
            ASSERT_LT(y0, y1) << "window at " << at.X << ", " << at.Y;
            EXPECT_EQ(Mismatches(screen, shot, ox, oy, f, y0, y1), 0)
                << "rows " << y0 << " to " << y1 << ", menu bar " << menu << ", window at " << at.Y;
            rowsSeen = std::max(rowsSeen, y1);
        }
        EXPECT_EQ(rowsSeen, 480) << "every row was on the screen once";
    }
}
}  // namespace
