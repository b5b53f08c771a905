// The slow key in a scripted game: with Shift held the ship moves 5 pixels a frame straight and 5
// on each axis on a diagonal, its hit box outlined over it; released, 10 again. The game recorded
// verifies, slow frames and all.
#include <gtest/gtest.h>

#include "e2e/Session.h"

namespace {

// Ship movement in pixels between two states; y grows downwards, so moving up gives a negative Dy.
struct Step {
    int Dx, Dy;
};

// Pass the earlier state first. The result is a per-frame step only when the two states are one
// frame apart, as in the scripts below.
Step Between(const nlohmann::json& a, const nlohmann::json& b) {
    return {b["MyX"].get<int>() - a["MyX"].get<int>(), b["MyY"].get<int>() - a["MyY"].get<int>()};
}

// Of the outline of the ship's hit box as the state places the ship, the pixels that are white.
int WhiteOutline(const Image& shot, const nlohmann::json& st) {
    // The box starts 16 pixels right of and 24 below the ship's position and is 32 by 18 pixels,
    // both ends included: a ship at 100,300 gives columns 116 to 147 and rows 324 to 341. It must
    // lie wholly inside the shot, since pixels are indexed without a range check.
    const int left = st["MyX"].get<int>() + 16, top = st["MyY"].get<int>() + 24;
    const int right = left + 31, bottom = top + 17;
    int white = 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (x == left || x == right || y == top || y == bottom)
                white += shot.Pixels[static_cast<std::size_t>(y * shot.Width + x)] == 0xFFFFFF;
    return white;
}
// Top and bottom rows of 32, plus two sides of 16 because the rows already hold the corners: 96
// pixels.
constexpr int kOutline = 2 * 32 + 2 * 16;

TEST(SlowKeySession, ShiftHalvesTheStepShowsTheHitBoxAndTheRecordingVerifies) {
    Session s;
    // Keys change only after the last state of a pair is written, so both states of each pair fall
    // under the same keys and their difference is one frame's move.
    SessionResult r = s.Run(
        "5 tap Space\n"
        "20 down Shift\n"
        "20 down Right\n"
        "21 state right1.json\n"
        "22 state right2.json\n"
        "22 shot slow.png\n"
        "22 down Up\n"
        "23 state diagonal1.json\n"
        "24 state diagonal2.json\n"
        "24 up Up\n"
        "24 up Shift\n"
        "25 state fast1.json\n"
        "26 state fast2.json\n"
        "26 shot fast.png\n"
        "26 up Right\n"
        "30 tap Escape\n"
        "40 quit\n",
        {"--record", "slow.qrp"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    const nlohmann::json right1 = s.State("right1.json"), right2 = s.State("right2.json"),
                         diagonal1 = s.State("diagonal1.json"), diagonal2 = s.State("diagonal2.json"),
                         fast1 = s.State("fast1.json"), fast2 = s.State("fast2.json");
    ASSERT_EQ(right1["where"], "game");
    const struct {
        const char* What;
        Step Got, Want;
    } steps[] = {
        {"slow, right", Between(right1, right2), {5, 0}},
        {"slow, up and right", Between(diagonal1, diagonal2), {5, -5}},
        {"released, right", Between(fast1, fast2), {10, 0}},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(step.Got.Dx, step.Want.Dx) << step.What;
        EXPECT_EQ(step.Got.Dy, step.Want.Dy) << step.What;
    }
    EXPECT_EQ(right2["MySlow"], true);
    EXPECT_EQ(fast2["MySlow"], false);

    EXPECT_EQ(WhiteOutline(s.Shot("slow.png"), right2), kOutline) << "the hit box outlined while slow";
    // Half, not zero, because other white pixels such as stars may lie where the outline would be.
    EXPECT_LT(WhiteOutline(s.Shot("fast.png"), fast2), kOutline / 2) << "and not at full speed";

    SessionResult v = s.Verify(s.File("slow.qrp").string());
    EXPECT_EQ(v.ExitCode, 0) << v.Out << v.Err;
    // Searching back from position 0 can match only at the start, so this checks the prefix and
    // leaves the score open.
    EXPECT_EQ(v.Out.rfind("replay: ok, score ", 0), 0u) << v.Out << v.Err;
}

TEST(SlowKeySession, APadsLeftShoulderIsTheSlowKey) {
    Session s;
    s.Env = {"QUILMARE_VIRTUAL_PAD=1", "XDG_CONFIG_HOME=" + s.Dir.string()};
    // The right direction stays held throughout, so only the shoulder button differs between the
    // two pairs.
    SessionResult r = s.Run(
        "4 pad Start down\n"
        "6 pad Start up\n"
        "20 pad LeftShoulder down\n"
        "20 pad DpadRight down\n"
        "21 state slow1.json\n"
        "22 state slow2.json\n"
        "22 pad LeftShoulder up\n"
        "23 state fast1.json\n"
        "24 state fast2.json\n"
        "25 quit\n");
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    const nlohmann::json slow1 = s.State("slow1.json"), slow2 = s.State("slow2.json"), fast1 = s.State("fast1.json"),
                         fast2 = s.State("fast2.json");
    ASSERT_EQ(slow1["where"], "game");
    EXPECT_EQ(Between(slow1, slow2).Dx, 5);
    EXPECT_EQ(Between(fast1, fast2).Dx, 10);
}

}  // namespace
