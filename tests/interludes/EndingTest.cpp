/*
 * Plays the whole ending against a fake game and checks its roll, keys, frame timing, music and
 * clean-up by pass number. EndingFixture writes a staff file, then hooks the event servicing: a
 * pass costs 5 ms of fake clock, then runs the action for all passes and after it the one filed
 * under its number. Ending blocks until a key ends it, so a test files its checks and its closing
 * key press first and then calls Run, which stores the last pass in endPass. Inside the actions
 * the roll surface, the canvas and the frame times can be read while the ending is still running.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <vector>

#include "core/Font.h"
#include "interludes/Interludes.h"
#include "interludes/StaffText.h"
#include "interludes/TestPictures.h"
#include "platform/Services.h"
#include "support/Fakes.h"

namespace {
constexpr int kKeysPass = 1330;

struct EndingFixture {
    TestGame t;
    // The map holds one action for a pass, so a second assignment to the same number replaces the
    // first.
    std::map<int, std::function<void()>> at;  // what happens at the servicing of a pass
    std::function<void(int)> each;            // what happens at every servicing, before that
    int endPass = 0;

    EndingFixture() {
        std::ofstream staff(t.Dir / "Staff.txt");
        for (int i = 0; i < kStaffNames; ++i) staff << "Name" << i << "\n";
        staff.close();
        // The logo is a checkerboard of 4 x 4 cells: (4, 0) is green and (4, 4) is grey. A logo
        // laid a few pixels off therefore shows up as mismatches.
        t->LogoPic.SetPicture(MakeImage(195, 46, [](int x, int y) { return ((x ^ y) & 4) ? 0x00FF00u : 0x404040u; }));
        t->Where = Scene::Game;
        t.Events.OnService = [this](int pass) {
            t.Clock.Advance(5);  // the work of one pass
            if (each) each(pass);
            if (auto it = at.find(pass); it != at.end()) it->second();
            // The ending rests on its last picture until a key comes, so a key that was missed
            // would hang the test. This tap lets Run return after the failure is noted.
            if (pass == 20000) {
                ADD_FAILURE() << "the ending does not end";
                t.Keys.Tap(VK_SPACE);
            }
        };
    }
    void Run() {
        Ending(t.g(), t.g(), t.g());
        endPass = t.Events.Count;
    }
};

int RollMismatches(const Surface& got, const Surface& want) {
    int bad = 0;
    // The roll is taller than the canvas. 540 rows take in the 480 that are shown and the band
    // from row 480 down, where new lines are printed before they scroll into view.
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
        f.t.Menu.SetChecked(MenuItem::Wait, wait);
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
                // Every third row is compared. Canvas columns 120 to 319 read the roll's columns 0
                // to 199.
                for (int y = 0; y < 480; y += 3)
                    for (int x = 120; x < 320; ++x)
                        if (f.t->Crt.PixelAt(x, y) != want.PixelAt(x - 120, y)) ++panel;
                EXPECT_EQ(panel, 0);
                EXPECT_EQ(f.t->Where, Scene::Ending);
            };
        }
        // Pass 1600 has a check already, and a plain assignment would drop it. The old action is
        // copied into the new one and runs before the tap that ends the roll.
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
    // A tap is forgotten if it comes too soon, as the one at 1329 shows, while a key still held
    // down at pass 1330 ends the ending there. Two events of one case must not share a pass, for
    // the later would replace the earlier in f.at.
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
    // Both flags start as the opposite of what is expected later, so the checks can pass only if
    // Ending writes them.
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
    // Where is Scene::Ending during the passes, so finding Game here means that the scene was put
    // back.
    EXPECT_EQ(f.t->Where, Scene::Game);
}

TEST(EndingTest, KeepsTheFrameTimingOfThePlayLoopAndHonoursWait) {
    for (bool wait : {true, false}) {
        SCOPED_TRACE(wait ? "Wait on" : "Wait off");
        EndingFixture f;
        f.t.Menu.SetChecked(MenuItem::Wait, wait);
        // With Wait on, a pass is stretched to 39 ms; with Wait off it lasts just its 5 ms of
        // work.
        const int32_t paced = wait ? 39 : 5;  // a pass whose work took 5 ms
        std::vector<uint32_t> passStart;
        f.each = [&f, &passStart](int pass) {
            if (pass <= 60) passStart.push_back(static_cast<uint32_t>(f.t->FrameStartTime));
        };
        f.at[1] = [&f] { EXPECT_GT(static_cast<uint32_t>(f.t->FrameStartTime), 2000u); };  // after the opening pause
        f.at[50] = [&f] { f.t.Clock.Advance(60); };  // one slow pass is not stretched
        // A pass sees the times of the one before it. Pass 50 took 5 + 60 = 65 ms, which is beyond
        // 39, so no waiting was added and both values are 65.
        f.at[51] = [&f] {
            EXPECT_EQ(f.t->FrameWorkTime, 65);
            EXPECT_EQ(f.t->FrameTime, 65);
        };
        f.at[52] = [&f, paced] {
            EXPECT_EQ(f.t->FrameWorkTime, 5);
            EXPECT_EQ(f.t->FrameTime, paced);
        };
        f.at[kKeysPass] = [&f] { f.t.Keys.Tap(VK_SPACE); };
        f.Run();
        EXPECT_EQ(f.endPass, kKeysPass);
        ASSERT_EQ(passStart.size(), 60u);
        for (std::size_t i = 1; i < passStart.size(); ++i) {
            // Entry i belongs to pass i + 1, so entry 50 less entry 49 is the length of the slow
            // pass 50.
            if (i == 50) continue;
            EXPECT_EQ(passStart[i] - passStart[i - 1], static_cast<uint32_t>(paced)) << "pass " << i;
        }
    }
}

TEST(EndingTest, PlaysTheEndingMusicOnceAndStopsIt) {
    EndingFixture f;
    f.t.Music.Reply = MusicMode::Playing;
    for (int pass = 26; pass < 2000; pass += 26) {
        f.at[pass] = [&f, pass] {
            // The first check past 900 is at pass 910. From then on the player reports Stopped,
            // and a piece set to repeat would be started again with "play MIDI from 0".
            if (pass > 900) f.t.Music.Reply = MusicMode::Stopped;  // the piece has played to its end
            Bgm_Check(f.t.g());
        };
    }
    f.at[2000] = [&f] { f.t.Keys.Tap(VK_SPACE); };
    f.Run();
    const auto& cmds = f.t.Music.Commands;
    const std::string open = "open \"" + f.t.Dir.string() + "\\End.mid\" alias MIDI";
    EXPECT_EQ(std::count(cmds.begin(), cmds.end(), open), 1);
    EXPECT_EQ(std::count(cmds.begin(), cmds.end(), "play MIDI notify"), 1);
    EXPECT_EQ(std::count(cmds.begin(), cmds.end(), "play MIDI from 0"), 0);
    ASSERT_FALSE(cmds.empty());
    EXPECT_EQ(cmds.back(), "stop MIDI notify");
    EXPECT_FALSE(f.t->BgmRepeat);
}

namespace {
// Pixels a line of bold glyphs sets, wherever its characters end up.
int BoldPixels(const std::string& line) {
    int n = 0;
    for (unsigned char ch : line) {
        for (uint8_t row : Glyph(ch)) {
            for (int col = 0; col <= kGlyphWidth; ++col) {
                const bool here = col < kGlyphWidth && (row & (0x10 >> col));
                const bool left = col > 0 && (row & (0x10 >> (col - 1)));
                n += here || left;
            }
        }
    }
    return n;
}
}  // namespace

// Names of forty characters show whole: every pixel of a long line lands in the part of the roll the
// canvas shows (its columns 0..199), in rows within the line's own 30 pixels.
TEST(EndingTest, NamesOfFortyCharactersShowWhole) {
    EndingFixture f;
    const std::string programmer = "Aurelio Montgomery-Fitzwilliam the Third";
    const std::string player = "Xenobia Quatermain-Lindqvist of Orkney 7";
    ASSERT_EQ(programmer.size(), kStaffNameMax);
    ASSERT_EQ(player.size(), kStaffNameMax);
    {
        // Opening the file again empties it of the fixture's names. The block closes the stream,
        // so the new names are on disk before Run.
        std::ofstream staff(f.t.Dir / "Staff.txt");
        staff << programmer << "\nGraphic\nMusic\n";
        for (int i = 0; i < kTestPlayers; ++i) staff << player << "\n";
    }
    const struct {
        int Pass;  // the pass that prints the line
        std::string Line;
    } lines[] = {{110 + 30 * 2, "Program : " + programmer}, {110 + 30 * 9, "     " + player}};
    for (const auto& l : lines) {
        f.at[l.Pass] = [&f, l] {
            SCOPED_TRACE(l.Line);
            int shown = 0, cut = 0;
            // Blue pixels left of column 200 are on the part shown, the others are lost to the
            // viewer. None may be lost, and the count must equal that of the glyphs, so
            // overlapping letters fail as well.
            for (int y = 480; y < 520; ++y)
                for (int x = 0; x < 320; ++x)
                    if (f.t->EndingPic.PixelAt(x, y) == kBlue) ++(x < 200 ? shown : cut);
            EXPECT_EQ(cut, 0) << "part of the line lies beyond what the canvas shows";
            EXPECT_EQ(shown, BoldPixels(l.Line)) << "the line is not printed whole";
            // Its rows are apart from each other and from the line before and after.
            for (int y : {480, 488, 489, 497, 498, 506, 507, 515, 516, 519}) {
                for (int x = 0; x < 320; ++x) EXPECT_NE(f.t->EndingPic.PixelAt(x, y), kBlue) << x << ", " << y;
            }
        };
    }
    f.at[kKeysPass] = [&f] { f.t.Keys.Tap(VK_ESCAPE); };
    f.Run();
}
