// Smooth motion in a real window on a private X server, on the real clock, with xdotool's real key
// events: pictures reach the screen at the screen's pace (counted off the screen over 5 s of play,
// with the option on and off), and a key press moves the ship on the screen no later with the
// option on than with it off. Every picture but the ship's is made black, so the ship stands out.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "e2e/Session.h"
#include "xvfb/XSession.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// An 8-bit picture all black: its palette emptied, its pixels left as they are.
void BlackenPicture(const fs::path& bmp) {
    std::ifstream in(bmp, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_GT(bytes.size(), 54u) << bmp;
    auto word = [&](std::size_t at) {
        return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at])) |
               static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
               static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
               static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + 3])) << 24;
    };
    const uint32_t pixels = word(10), header = word(14);
    ASSERT_LE(pixels, bytes.size());
    std::fill(bytes.begin() + 14 + header, bytes.begin() + pixels, '\0');
    std::ofstream(bmp, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The screen read through MIT-SHM, a block at a time, in well under a millisecond.
class ScreenReader {
public:
    explicit ScreenReader(const std::string& display) {
        c_ = xcb_connect(display.c_str(), nullptr);
        if (xcb_connection_has_error(c_)) return;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        id_ = shmget(IPC_PRIVATE, kMost * 4, IPC_CREAT | 0600);
        if (id_ < 0) return;
        memory_ = static_cast<uint32_t*>(shmat(id_, nullptr, 0));
        segment_ = xcb_generate_id(c_);
        xcb_shm_attach(c_, segment_, static_cast<uint32_t>(id_), 0);
        xcb_flush(c_);
    }
    ~ScreenReader() {
        if (memory_) shmdt(memory_);
        if (id_ >= 0) shmctl(id_, IPC_RMID, nullptr);
        xcb_disconnect(c_);
    }
    bool Good() const { return id_ >= 0 && !xcb_connection_has_error(c_); }
    // The w x h block at (x, y) of the screen, 0x00RRGGBB, row after row.
    std::vector<uint32_t> Read(int x, int y, int w, int h) {
        auto cookie =
            xcb_shm_get_image(c_, root_, static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<uint16_t>(w),
                              static_cast<uint16_t>(h), ~0u, XCB_IMAGE_FORMAT_Z_PIXMAP, segment_, 0);
        std::free(xcb_shm_get_image_reply(c_, cookie, nullptr));
        std::vector<uint32_t> block(memory_, memory_ + static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        for (uint32_t& p : block) p &= 0xFFFFFF;
        return block;
    }

private:
    static constexpr std::size_t kMost = 640 * 960;
    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = 0;
    int id_ = -1;
    uint32_t* memory_ = nullptr;
    xcb_shm_seg_t segment_ = 0;
};

// xdotool started to press `key`, not waited for: the screen is watched from the moment it starts.
pid_t PressAsync(const char* key) {
    const std::string display = "DISPLAY=" + XServer::Instance().Display();
    const char* argv[] = {"xdotool", "keydown", "--delay", "0", key, nullptr};
    const char* envp[] = {display.c_str(), "PATH=/usr/bin:/bin", nullptr};
    pid_t pid = -1;
    if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, const_cast<char* const*>(argv),
                     const_cast<char* const*>(envp)) != 0)
        return -1;
    return pid;
}

std::string Join(const std::vector<double>& v) {
    std::ostringstream s;
    for (double x : v) s << static_cast<int>(x + 0.5) << ' ';
    return s.str();
}

// A game of the real program on the real clock, started and under way.
struct SmoothMotionTest : ::testing::Test {
    void SetUp() override {
        if (!XServer::Instance().Ready()) GTEST_SKIP() << XServer::Instance().Why();
        // Everything but the ship drawn black: nothing else lights the rows the ship flies in but
        // the stars.
        for (const auto& picture : fs::directory_iterator(session.File("res")))
            if (picture.path().filename() != "Chr.bmp") BlackenPicture(picture.path());
        std::ofstream(session.File("s.txt")) << "3 tap Space\n1000000 quit\n";
    }
    Session session;

    // The canvas on the screen: the window's client area is the menu bar over the bordered canvas.
    struct Canvas {
        int X, Y;  // its top left pixel on the screen
    };
    Canvas Play(WindowedProgram& program) {
        const std::string w = program.WaitForWindow(kTitle);
        EXPECT_FALSE(w.empty()) << program.Log();
        EXPECT_TRUE(Xdo({"windowfocus", "--sync", w}));
        Settle(3000);  // the title, the game's start and its stage banner
        const WindowPlace g = WindowGeometry(w);
        return {g.X + 2, g.Y + g.Height - 2 - 480};
    }

    // The ship's leftmost column on the canvas: the first with many lit pixels in the rows it flies
    // in (a star passing lights one more).
    static int ShipLeft(ScreenReader& screen, Canvas c) {
        constexpr int kTop = 430, kRows = 40;
        const std::vector<uint32_t> band = screen.Read(c.X, c.Y + kTop, 320, kRows);
        for (int x = 0; x < 320; ++x) {
            int lit = 0;
            for (int y = 0; y < kRows; ++y) lit += band[static_cast<std::size_t>(y * 320 + x)] != 0;
            if (lit >= 10) return x;
        }
        return -1;
    }

    // Distinct pictures of the canvas seen on the screen over `seconds`.
    static int PicturesSeen(ScreenReader& screen, Canvas c, double seconds) {
        int pictures = 0;
        std::vector<uint32_t> last;
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end) {
            std::vector<uint32_t> now = screen.Read(c.X, c.Y + 24, 320, 440);
            if (now != last) ++pictures;
            last = std::move(now);
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        return pictures;
    }

    // Milliseconds from just before xdotool is started to press an arrow key until the ship is seen
    // moved on the screen, for presses at random moments of the frame, the median.
    static double KeyToScreen(ScreenReader& screen, Canvas c, std::vector<double>& each) {
        std::mt19937 random(7);
        for (int trial = 0; trial < 20; ++trial) {
            const bool right = trial % 2 == 0;
            const int before = ShipLeft(screen, c);
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 40000));
            const auto pressed = Clock::now();
            const pid_t xdotool = PressAsync(right ? "Right" : "Left");
            double ms = -1;
            while (Clock::now() - pressed < std::chrono::milliseconds(400)) {
                const int x = ShipLeft(screen, c);
                if (x >= 0 && before >= 0 && (right ? x > before : x < before)) {
                    ms = std::chrono::duration<double, std::milli>(Clock::now() - pressed).count();
                    break;
                }
            }
            int status = 0;
            if (xdotool > 0) waitpid(xdotool, &status, 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(120));
            Xdo({"keyup", right ? "Right" : "Left"});
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            if (ms >= 0) each.push_back(ms);
        }
        std::vector<double> sorted = each;
        std::sort(sorted.begin(), sorted.end());
        return sorted.empty() ? 1e9 : sorted[sorted.size() / 2];
    }
};

}  // namespace

TEST_F(SmoothMotionTest, PicturesComeAtTheScreensPaceAndAKeyMovesTheShipNoLater) {
    ScreenReader screen(XServer::Instance().Display());
    ASSERT_TRUE(screen.Good());
    int pictures[2] = {};
    double median[2] = {};
    std::vector<double> each[2];
    for (int on = 0; on < 2; ++on) {
        std::vector<std::string> args = {"--invincible", "--script", "s.txt"};
        if (on) args.push_back("--smooth");
        WindowedProgram program(session.Dir, args);
        const Canvas c = Play(program);
        ASSERT_GE(ShipLeft(screen, c), 0) << "no ship on the screen; " << program.Log();
        pictures[on] = PicturesSeen(screen, c, 5.0);
        median[on] = KeyToScreen(screen, c, each[on]);
        EXPECT_GE(each[on].size(), 16u) << "presses that never moved the ship on the screen";
    }
    std::cout << "pictures in 5 s: " << pictures[0] << " off, " << pictures[1] << " on; key to moved ship, median "
              << median[0] << " ms off (" << Join(each[0]) << "), " << median[1] << " ms on (" << Join(each[1])
              << ")\n";
    // The frames come 25.6 times a second; the screen refreshes 60 times (Xvfb does not say).
    EXPECT_GT(pictures[0], 100);
    EXPECT_LT(pictures[0], 150);
    EXPECT_GT(pictures[1], 250);
    EXPECT_LT(pictures[1], 360);
    EXPECT_LE(median[1], median[0] + 3.0);
}
