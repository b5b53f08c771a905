// The player's controls as the settings file keeps them: a table of hand-written files read by the
// real reader, each problem said in one line naming its entry with the default kept; what the
// window then gives the game for a key; and what is written back.
#include <gtest/gtest.h>

#include <QSettings>
#include <fstream>
#include <string>
#include <vector>

#include "app/qt/Controls.h"
#include "app/qt/MainForm.h"
#include "core/Devices.h"
#include "support/Fakes.h"

namespace {
using A = GameAction;

std::size_t I(GameAction a) {
    return static_cast<std::size_t>(a);
}

struct Read {
    Bindings B;
    std::vector<std::string> Problems;
};

Read ReadFile(const std::filesystem::path& dir, const std::string& text) {
    const std::filesystem::path file = dir / "quilmare.conf";
    std::ofstream(file) << text;
    QSettings prefs(QString::fromStdString(file.string()), QSettings::IniFormat);
    Read r;
    r.B = ReadBindings(prefs, r.Problems);
    return r;
}

TEST(Controls, HandWrittenSettingsFilesAreReadEntryByEntry) {
    struct Case {
        const char* Name;
        std::string File;
        std::vector<std::pair<GameAction, int>> Keys;  // keys that differ from the defaults
        std::vector<std::pair<GameAction, int>> Pad;   // pad buttons that differ
        std::vector<std::string> Said;                 // each problem names its entry
    };
    const Case cases[] = {
        {"nothing", "", {}, {}, {}},
        {"a rebound fire key", "[Keys]\nFire=C\n", {{A::Fire, Qt::Key_C}}, {}, {}},
        {"keys by their portable names",
         "[Keys]\nUp=W\nLeft=A\nDown=S\nRight=D\nPause=Return\nFullscreen=F10\n",
         {{A::Up, Qt::Key_W},
          {A::Left, Qt::Key_A},
          {A::Down, Qt::Key_S},
          {A::Right, Qt::Key_D},
          {A::Pause, Qt::Key_Return},
          {A::Fullscreen, Qt::Key_F10}},
         {},
         {}},
        {"a rebound pad button", "[Pad]\nFire=b\nAbandon=back\n", {}, {{A::Fire, 1}, {A::Abandon, 4}}, {}},
        {"the slow key moved",
         "[Keys]\nSlow=Tab\n[Pad]\nSlow=rightshoulder\n",
         {{A::Slow, Qt::Key_Tab}},
         {{A::Slow, 10}},
         {}},
        {"start and pause may share a button", "[Pad]\nStart=y\nPause=y\n", {}, {{A::Start, 3}, {A::Pause, 3}}, {}},
        {"two actions swapped by hand",
         "[Keys]\nFire=Z\nShotMode=X\n",
         {{A::Fire, Qt::Key_Z}, {A::ShotMode, Qt::Key_X}},
         {},
         {}},
        {"unknown names",
         "[Keys]\nFire=Banana\nStart=Ctrl+Space\n[Pad]\nShotMode=trigger\n",
         {},
         {},
         {"Keys/Fire=Banana", "Keys/Start=Ctrl+Space", "Pad/ShotMode=trigger"}},
        {"a key another action has", "[Keys]\nFire=Z\n", {}, {}, {"Keys/Fire=Z"}},
        {"one key for two actions",
         "[Keys]\nFire=Q\nShotMode=Q\nUp=W\n",
         {{A::Up, Qt::Key_W}},
         {},
         {"Keys/Fire=Q", "Keys/ShotMode=Q"}},
        {"a pad button another action has", "[Pad]\nShotMode=a\n", {}, {}, {"Pad/ShotMode=a"}},
        {"empty values", "[Keys]\nFire=\n[Pad]\nStart=\n", {}, {}, {"Keys/Fire=", "Pad/Start="}},
        {"entries of no action", "[Keys]\nJump=J\n[Pad]\nUp=dpup\n", {}, {}, {}},
        {"every default written out",
         "[Keys]\nUp=Up\nDown=Down\nLeft=Left\nRight=Right\nFire=X\nShotMode=Z\nSlow=Shift\nStart=Space\nPause=P\n"
         "Abandon=Escape\nFullscreen=F11\n[Pad]\nFire=a\nShotMode=x\nSlow=leftshoulder\nStart=start\nPause=start\n",
         {},
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TestGame t;
        const Read r = ReadFile(t.Dir, c.File);
        Bindings want = Bindings::Defaults();
        for (const auto& [action, key] : c.Keys) want.Keys[I(action)] = key;
        for (const auto& [action, button] : c.Pad) want.Pad[I(action)] = button;
        EXPECT_EQ(r.B.Keys, want.Keys);
        EXPECT_EQ(r.B.Pad, want.Pad);
        ASSERT_EQ(r.Problems.size(), c.Said.size());
        for (std::size_t i = 0; i < c.Said.size(); ++i) {
            EXPECT_NE(r.Problems[i].find(c.Said[i]), std::string::npos) << r.Problems[i];
            EXPECT_NE(r.Problems[i].find("default is kept"), std::string::npos) << r.Problems[i];
        }
    }
}

// What the window gives the game for a key: a rebound key the action's virtual key, the old key
// nothing; keys no action has keep their own codes (F speeds up a replay).
TEST(Controls, TheGameSeesTheSameVirtualKeysWhateverTheKeys) {
    TestGame t;
    const Bindings moved = ReadFile(t.Dir, "[Keys]\nFire=C\nAbandon=Backspace\nStart=Return\n").B;
    struct Case {
        int Key;
        int Default, Moved;
    };
    for (const Case& c : {Case{Qt::Key_X, VK_X, 0}, Case{Qt::Key_C, 'C', VK_X}, Case{Qt::Key_Escape, VK_ESCAPE, 0},
                          Case{Qt::Key_Backspace, 0, VK_ESCAPE}, Case{Qt::Key_Space, VK_SPACE, 0},
                          Case{Qt::Key_Return, 0, VK_SPACE}, Case{Qt::Key_Z, VK_Z, VK_Z}, Case{Qt::Key_F, 'F', 'F'},
                          Case{Qt::Key_P, 0, 0}, Case{Qt::Key_Shift, VK_SHIFT, VK_SHIFT}}) {
        EXPECT_EQ(GameKeyOf(Bindings::Defaults(), c.Key), c.Default) << std::hex << c.Key;
        EXPECT_EQ(GameKeyOf(moved, c.Key), c.Moved) << std::hex << c.Key;
    }
}

// The pad's layout: the defaults as the pad has always been read (East switches the shot mode too),
// East taken by another action no longer does.
TEST(Controls, ThePadLayoutFollowsTheBindings) {
    const PadLayout defaults = Bindings::Defaults().Layout();
    EXPECT_EQ(defaults.Fire, PadBit(PadA));
    EXPECT_EQ(defaults.ShotMode, PadBit(PadX) | PadBit(PadB));
    EXPECT_EQ(defaults.Start, PadBit(PadStart));
    EXPECT_EQ(defaults.Pause, PadBit(PadStart));
    EXPECT_EQ(defaults.Abandon, 0u);
    TestGame t;
    const PadLayout moved = ReadFile(t.Dir, "[Pad]\nFire=b\nPause=y\n").B.Layout();
    EXPECT_EQ(moved.Fire, PadBit(PadB));
    EXPECT_EQ(moved.ShotMode, PadBit(PadX));
    EXPECT_EQ(moved.Pause, PadBit(3));
    EXPECT_EQ(moved.Start, PadBit(PadStart));
}

TEST(Controls, OnlyWhatDiffersFromTheDefaultsIsWrittenAndReadsBackTheSame) {
    TestGame t;
    const std::filesystem::path file = t.Dir / "quilmare.conf";
    Bindings b = Bindings::Defaults();
    b.Keys[I(A::Fire)] = Qt::Key_C;
    b.Keys[I(A::Start)] = Qt::Key_Return;
    b.Pad[I(A::Abandon)] = 4;
    {
        QSettings prefs(QString::fromStdString(file.string()), QSettings::IniFormat);
        prefs.setValue("Keys/Up", "W");  // written by hand before; the default now
        WriteBindings(prefs, b);
    }
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("Fire=C"), std::string::npos) << text;
    EXPECT_NE(text.find("Start=Return"), std::string::npos) << text;
    EXPECT_NE(text.find("Abandon=back"), std::string::npos) << text;
    EXPECT_EQ(text.find("Up="), std::string::npos) << text;
    EXPECT_EQ(text.find("ShotMode"), std::string::npos) << text;
    QSettings prefs(QString::fromStdString(file.string()), QSettings::IniFormat);
    std::vector<std::string> problems;
    EXPECT_EQ(ReadBindings(prefs, problems), b);
    EXPECT_TRUE(problems.empty());
}

}  // namespace
