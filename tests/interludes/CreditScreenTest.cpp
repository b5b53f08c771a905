/*
 * Runs the credits screen to its end against a fake game and checks when it stops, what it draws
 * and what state it leaves. CreditFixture hooks the event servicing: a pass moves the fake clock
 * on, records it, then runs the test's own hook, which may press a key, set the clock or look at
 * the canvas. The screen is a blocking loop, so a test must set that hook before it calls
 * CreditScreen. Afterwards the recorded clocks and the pass count tell which pass was the last.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include "interludes/Interludes.h"
#include "interludes/TestPictures.h"
#include "support/Fakes.h"

namespace {
struct CreditFixture {
    TestGame t;
    std::vector<uint32_t> clockAtService;  // the clock each pass reads, just after its servicing
    std::function<void(int)> onPass;

    explicit CreditFixture(uint32_t start = 1000) {
        t.Clock.Set(start);
        // The hook captures this, so a fixture must stay where it was built. The clock is recorded
        // before onPass runs, so a time set by onPass is not in clockAtService for that pass.
        t.Events.OnService = [this](int pass) {
            t.Clock.Advance(7);  // the work of one pass
            clockAtService.push_back(t.Clock.Now());
            if (onPass) onPass(pass);
            // ADD_FAILURE does not leave the loop; the tap of Space is what lets a stuck run
            // return. At 7 ms or more a pass, six seconds are over by pass 858, well before this
            // limit.
            if (pass == 5000) {
                ADD_FAILURE() << "the credits screen does not end";
                t.Keys.Tap(VK_SPACE);
            }
        };
    }
    int Passes() const { return t.Events.Count; }
};
}  // namespace

TEST(CreditScreenTest, EndsOnTheFirstPassSixSecondsAfterItBegan) {
    for (uint32_t start : {1000u, 0xFFFFF000u}) {  // also across the clock's wrap
        SCOPED_TRACE(start);
        CreditFixture f(start);
        f.t->BgScrollSpeed = 2;
        f.onPass = [&f](int) { EXPECT_EQ(f.t->Where, Scene::Credits); };
        CreditScreen(f.t.g(), f.t.g(), f.t.g());
        ASSERT_GE(f.clockAtService.size(), 2u);
        // The unsigned difference holds across the wrap: from 0xFFFFF000 the clock wraps after
        // 4096 ms and reads 1904 when six seconds are over, yet the subtraction still gives 6000.
        // The pass before the last must lie below that, or the screen ended late.
        EXPECT_GE(f.clockAtService.back() - start, 6000u);
        EXPECT_LT(f.clockAtService[f.clockAtService.size() - 2] - start, 6000u);
        EXPECT_EQ(static_cast<uint32_t>(f.t->FrameStartTime), start);
        EXPECT_EQ(f.t->BgScrollSpeed, 1);
        EXPECT_EQ(f.t->Where, Scene::Title);
    }
}

TEST(CreditScreenTest, SixThousandMillisecondsEndItNotOneLess) {
    for (uint32_t start : {1000u, 0xFFFFF000u}) {
        SCOPED_TRACE(start);
        CreditFixture f(start);
        // This runs after the 7 ms step, so Set alone decides what the pass reads: 5999 ms at pass
        // 10 goes on, 6000 ms at pass 11 ends the screen within that same pass.
        f.onPass = [&f, start](int pass) {
            if (pass == 10) f.t.Clock.Set(start + 5999);
            if (pass == 11) f.t.Clock.Set(start + 6000);
        };
        CreditScreen(f.t.g(), f.t.g(), f.t.g());
        EXPECT_EQ(f.Passes(), 11);
    }
}

TEST(CreditScreenTest, SpaceEndsItAtOnceEvenWhenPressedBefore) {
    struct Case {
        const char* what;
        int tapAtPass;  // 0: tapped before the screen began
        int endPass;
    } cases[] = {{"pressed on the title", 0, 1}, {"tapped at pass 5", 5, 5}, {"tapped at pass 300", 300, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CreditFixture f;
        // Passes count from 1, so a tapAtPass of 0 matches none in the hook. The early tap has to
        // be kept until the first pass reads the keys.
        if (c.tapAtPass == 0) f.t.Keys.Tap(VK_SPACE);
        f.onPass = [&f, &c](int pass) {
            if (pass == c.tapAtPass) f.t.Keys.Tap(VK_SPACE);
        };
        CreditScreen(f.t.g(), f.t.g(), f.t.g());
        EXPECT_EQ(f.Passes(), c.endPass);
    }
}

TEST(CreditScreenTest, JoystickButtonMustBeReleasedBeforeItEndsTheScreen) {
    // A button that is down when the screen begins must be seen up before a press counts: let go
    // at pass 10 and pressed at 20, it ends the screen at 20.
    struct Case {
        const char* what;
        bool heldAtStart;
        int releaseAtPass;  // 0: never
        int pressAtPass;    // 0: never
        bool endsByButton;
        int endPass;
    } cases[] = {
        {"held from the title, never let go", true, 0, 0, false, 0},
        {"held from the title, let go and pressed again", true, 10, 20, true, 20},
        {"pressed after the screen began", false, 0, 15, true, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CreditFixture f;
        f.t->JoyEnabled = true;
        f.t->JoyId = 0;
        f.t.Joy.NumDevs = 1;
        f.t.Joy.Present[0] = true;
        f.t.Joy.State.dwButtons = c.heldAtStart ? 2u : 0u;
        f.onPass = [&f, &c](int pass) {
            if (pass == c.releaseAtPass) f.t.Joy.State.dwButtons = 0;
            if (pass == c.pressAtPass) f.t.Joy.State.dwButtons = 2;
        };
        CreditScreen(f.t.g(), f.t.g(), f.t.g());
        if (c.endsByButton) {
            EXPECT_EQ(f.Passes(), c.endPass);
        } else {
            EXPECT_GE(f.clockAtService.back() - 1000u, 6000u);  // only the time-out ended it
        }
    }
}

// A pass whose picture the window would hold for the screen's refresh draws nothing, for the next
// pass shows a newer one before anything could show it. What the window is given is what it was
// always given, pass for pass, and the background moves on at every pass.
TEST(CreditScreenTest, APassWhosePictureTheWindowWouldHoldOnlyMovesTheBackgroundOn) {
    struct Run {
        std::map<int, std::vector<Pixel>> shown;  // by the passes before
        std::vector<int> scroll;                  // at each pass's servicing
    };
    auto run = [](std::function<uint32_t(int)> heldFor) {
        CreditFixture f;
        EXPECT_TRUE(WriteResource(f.t.Dir, "101", MakeImage(320, 480, [](int x, int y) {
                                      return static_cast<Color>(x * 0x010203 + y * 0x030201);
                                  })));
        EXPECT_TRUE(WriteResource(f.t.Dir, "103", MakeImage(320, 480, [](int x, int y) {
                                      return (x / 7 + y / 5) % 4 == 0 ? 0x00C0C0u : 0u;
                                  })));
        Run r;
        f.t.Shell.HeldFor = std::move(heldFor);
        // The refresh comes before the servicing of its own pass, so 30 passes give the keys 0 to
        // 29.
        f.t.Shell.OnRefresh = [&] { r.shown[f.Passes()] = f.t->Crt.Pixels(); };
        f.onPass = [&](int pass) {
            r.scroll.push_back(f.t->BgScrollY);
            if (pass == 30) f.t.Keys.Tap(VK_SPACE);
        };
        CreditScreen(f.t.g(), f.t.g(), f.t.g());
        return r;
    };
    const Run plain = run(nullptr);
    // Held at every other pass, and now and then only just: a picture held for 2 ms or less is drawn.
    const Run paced = run([](int n) -> uint32_t { return n % 2 ? 10 : n % 6 == 2 ? 2 : 0; });
    EXPECT_EQ(paced.scroll, plain.scroll);
    ASSERT_EQ(plain.shown.size(), 30u);
    // Odd n are held for 10 ms and not drawn. Even n are drawn, even those like 2 and 8 with their
    // hold of 2 ms, so 15 of the 30 pictures remain.
    EXPECT_EQ(paced.shown.size(), 15u);
    for (const auto& [pass, picture] : paced.shown) {
        ASSERT_EQ(plain.shown.count(pass), 1u) << pass;
        EXPECT_TRUE(picture == plain.shown.at(pass)) << "the picture of pass " << pass + 1;
    }
}

TEST(CreditScreenTest, LaysTheCreditsPictureOverTheCanvasWithOr) {
    CreditFixture f;
    const Image credits = MakeImage(320, 480, [](int x, int y) { return (x + y) % 3 == 0 ? 0x0000C0u : 0u; });
    ASSERT_TRUE(WriteResource(f.t.Dir, "103", credits));
    f.t.Keys.Tap(VK_SPACE);
    f.onPass = [&f, &credits](int) {
        int missing = 0;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 320; ++x) {
                const Color want = credits.Pixels[static_cast<std::size_t>(y) * 320 + x];
                // Only the bits of the credits picture are tested, so the background may add bits
                // of its own.
                if ((f.t->Crt.PixelAt(x, y) & want) != want) ++missing;
            }
        EXPECT_EQ(missing, 0);
    };
    CreditScreen(f.t.g(), f.t.g(), f.t.g());
    EXPECT_EQ(f.Passes(), 1);
    EXPECT_EQ(f.t->MessagePic.Width(), 320);
    EXPECT_EQ(f.t->MessagePic.PixelAt(3, 0), 0x0000C0u);  // the credits picture stays for the title
}
