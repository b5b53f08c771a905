#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <vector>

#include "interludes/Interludes.h"
#include "interludes/StaffText.h"
#include "interludes/TestPictures.h"
#include "support/Fakes.h"

namespace {
// Passes of the ending, counted from 1.
constexpr int kFirstLinePass = 110;
constexpr int kLogoPass = 1030;
constexpr int kKeysPass = 1330;
constexpr int kLastScrollPass = 1340;

struct EndingFixture {
    TestGame t;
    std::map<int, std::function<void()>> at;  // what happens at the servicing of a pass
    int endPass = 0;

    EndingFixture() {
        std::ofstream staff(t.Dir / "Staff.txt");
        for (int i = 0; i < kStaffNames; ++i) staff << "Name" << i << "\n";
        staff.close();
        t->LogoPic.SetPicture(MakeImage(195, 46, [](int x, int y) { return ((x ^ y) & 4) ? 0x00FF00u : 0x404040u; }));
        t->Where = Scene::Game;
        t.Events.OnService = [this](int pass) {
            t.Clock.Advance(5);  // the work of one pass
            if (auto it = at.find(pass); it != at.end()) it->second();
            if (pass == 20000) {
                ADD_FAILURE() << "the ending does not end";
                t.Keys.Tap(VK_SPACE);
            }
        };
    }
    void Run() {
        Ending(t.g());
        endPass = t.Events.Count;
    }
};

// The roll as it must look after pass `pass`: every line printed so far and the logo, each moved up
// one pixel a pass from its printing pass until the roll comes to rest.
Surface ExpectedRoll(const StaffTextTable& text, const Surface& logo, int pass) {
    Surface roll(320, 700);
    roll.SetBackColor(kBlack);
    roll.ForeColor = kBlue;
    roll.FontBold = true;
    const int scrolledUntil = std::min(pass, kLastScrollPass);
    for (int k = 0; k < kRollLines; ++k) {
        const int printed = kFirstLinePass + 30 * k;
        if (pass < printed) break;
        roll.CurrentX = 40;
        roll.CurrentY = 490 - (scrolledUntil - printed + 1);
        Print(roll, text[static_cast<std::size_t>(k)]);
    }
    if (pass >= kLogoPass) BitBlt(roll, 0, 490 - (scrolledUntil - kLogoPass + 1), 192, 50, logo, 0, 0, Rop::Copy);
    return roll;
}

int RollMismatches(const Surface& got, const Surface& want) {
    int bad = 0;
    for (int y = 0; y < 540; ++y)
        for (int x = 0; x < 320; ++x)
            if (got.PixelAt(x, y) != want.PixelAt(x, y)) ++bad;
    return bad;
}
}  // namespace

TEST(EndingTest, TheRollFollowsItsTimelineInPassesWithWaitOnOrOff) {
    const int samples[] = {1, 109, 110, 111, 125, 140, 500, 830, 831, 860, 1029, 1030, 1031, 1200, 1340, 1341, 1600};
    for (bool wait : {true, false}) {
        SCOPED_TRACE(wait ? "Wait on" : "Wait off");
        EndingFixture f;
        f.t.Menu.SetChecked(MenuItem::Menu002, wait);
        StaffNameList names;
        for (int i = 0; i < kStaffNames; ++i) names[i] = "Name" + std::to_string(i);
        const StaffTextTable text = MakeStaffText(names);
        for (int pass : samples) {
            f.at[pass] = [&f, &text, pass] {
                SCOPED_TRACE(pass);
                const Surface want = ExpectedRoll(text, f.t->LogoPic, pass);
                EXPECT_EQ(RollMismatches(f.t->EndingPic, want), 0);
                // The canvas shows the roll's columns 0..239 from its column 120.
                int panel = 0;
                for (int y = 0; y < 480; y += 3)
                    for (int x = 120; x < 320; ++x)
                        if (f.t->Crt.PixelAt(x, y) != want.PixelAt(x - 120, y)) ++panel;
                EXPECT_EQ(panel, 0);
                EXPECT_EQ(f.t->Where, Scene::Ending);
            };
        }
        f.at[1600] = [&f, old = f.at[1600]] {
            old();
            f.t.Keys.Tap(VK_SPACE);
        };
        f.Run();
        EXPECT_EQ(f.endPass, 1600);
    }
}

TEST(EndingTest, KeysCountOnlyFromPass1330) {
    struct Event {
        int pass;
        int key;
        enum { Tap, Down, Up } what;
    };
    struct Case {
        const char* what;
        bool spaceHeldBefore;
        std::vector<Event> events;
        int endPass;
    } cases[] = {
        {"early taps and a released hold do nothing",
         false,
         {{5, VK_SPACE, Event::Tap},
          {700, VK_ESCAPE, Event::Tap},
          {1200, VK_ESCAPE, Event::Down},
          {1300, VK_ESCAPE, Event::Up},
          {1329, VK_SPACE, Event::Tap},
          {1400, VK_SPACE, Event::Tap}},
         1400},
        {"Escape held since before pass 1330", false, {{1000, VK_ESCAPE, Event::Down}}, kKeysPass},
        {"Space held since the game", true, {}, kKeysPass},
        {"a tap at pass 1330", false, {{kKeysPass, VK_SPACE, Event::Tap}}, kKeysPass},
        {"the first press on the resting picture", false, {{2500, VK_ESCAPE, Event::Tap}}, 2500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EndingFixture f;
        if (c.spaceHeldBefore) f.t.Keys.KeyDown(VK_SPACE);
        for (const Event& e : c.events) {
            f.at[e.pass] = [&f, e] {
                if (e.what == Event::Tap) f.t.Keys.Tap(e.key);
                if (e.what == Event::Down) f.t.Keys.KeyDown(e.key);
                if (e.what == Event::Up) f.t.Keys.KeyUp(e.key);
            };
        }
        f.Run();
        EXPECT_EQ(f.endPass, c.endPass);
    }
}

TEST(EndingTest, LeavesForTheTitleAndGivesBackTheRollSurface) {
    EndingFixture f;
    f.t->StarWarp = true;
    f.t->ReturnToTitle = false;
    f.at[3] = [&f] {
        EXPECT_FALSE(f.t->StarWarp);
        EXPECT_EQ(f.t->EndingPic.Width(), 320);
        EXPECT_EQ(f.t->EndingPic.Height(), 700);
    };
    f.at[kKeysPass] = [&f] { f.t.Keys.Tap(VK_ESCAPE); };
    f.Run();
    EXPECT_TRUE(f.t->ReturnToTitle);
    EXPECT_EQ(f.t->EndingPic.Width(), 16);
    EXPECT_EQ(f.t->EndingPic.Height(), 16);
    EXPECT_FALSE(f.t->EndingPic.HasPicture());
    EXPECT_EQ(f.t->Where, Scene::Game);
}

TEST(EndingTest, KeepsTheFrameTimingOfThePlayLoop) {
    EndingFixture f;
    f.t.Menu.SetChecked(MenuItem::Menu002, false);
    f.at[50] = [&f] { f.t.Clock.Advance(60); };  // one slow pass
    f.at[51] = [&f] { EXPECT_EQ(f.t->FrameTime, 65); };
    f.at[52] = [&f] {
        EXPECT_EQ(f.t->FrameWorkTime, 5);
        EXPECT_EQ(f.t->FrameTime, 5);
        f.t.Keys.Tap(VK_SPACE);
    };
    f.at[kKeysPass] = [&f] { f.t.Keys.Tap(VK_SPACE); };
    f.Run();
    EXPECT_EQ(f.endPass, kKeysPass);
    EXPECT_EQ(static_cast<uint32_t>(f.t->FrameStartTime), f.t.Clock.Now() - 5);
}
