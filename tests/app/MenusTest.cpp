// Every menu command handler, with fakes for the marks, the music device and the shell.
#include <gtest/gtest.h>

#include "app/App.h"
#include "support/Fakes.h"

namespace {
using M = MenuItem;

// One click and what it should do. An item not named in before keeps the mark a new TestGame gives
// it, and one not named in after is not looked at, so a case lists just the marks that matter to
// it.
struct MarkCase {
    const char* name;
    MenuItem click;
    std::vector<std::pair<MenuItem, bool>> before;  // marks set before the click
    std::vector<std::pair<MenuItem, bool>> after;   // marks expected after it
    std::vector<std::string> commands;              // music commands the click sends
};

class MenuMarkTest : public ::testing::TestWithParam<MarkCase> {};

// Besides the listed marks, every case demands that the click shows no message and does not end
// the program.
TEST_P(MenuMarkTest, MovesTheMarksAndSendsTheMusicCommands) {
    const MarkCase& c = GetParam();
    TestGame t;
    for (auto [item, on] : c.before) t.Menu.SetChecked(item, on);
    MenuClick(t.g(), c.click);
    for (auto [item, on] : c.after) EXPECT_EQ(t.Menu.Checked(item), on) << MenuInfo(item).Name;
    // The whole list is compared, so an extra command or a different order fails, and an empty
    // list means the click must leave the music device alone.
    EXPECT_EQ(t.Music.Commands, c.commands);
    EXPECT_TRUE(t.Shell.Messages.empty());
    EXPECT_FALSE(t.Shell.Ended);
}

// A case with an empty before list starts from the default marks: WaitOff expects Menu002
// unchecked after one click, so it starts checked. SoundOff also names Menu006 to show that
// turning the sound off leaves the music mark on.
INSTANTIATE_TEST_SUITE_P(
    Toggles, MenuMarkTest,
    ::testing::Values(MarkCase{"WaitOff", M::Menu002, {}, {{M::Menu002, false}}, {}},
                      MarkCase{"WaitOn", M::Menu002, {{M::Menu002, false}}, {{M::Menu002, true}}, {}},
                      MarkCase{"InvincibleOn", M::Menu003, {}, {{M::Menu003, true}}, {}},
                      MarkCase{"SoundOff", M::Menu004, {}, {{M::Menu004, false}, {M::Menu006, true}}, {}},
                      MarkCase{"SoundOn", M::Menu004, {{M::Menu004, false}}, {{M::Menu004, true}}, {}},
                      // Music off pauses the piece; back on resumes it once (the mark comes first: play obeys it).
                      MarkCase{"BgmOff", M::Menu006, {}, {{M::Menu006, false}}, {"stop MIDI notify"}},
                      MarkCase{"BgmOn", M::Menu006, {{M::Menu006, false}}, {{M::Menu006, true}}, {"play MIDI notify"}},
                      // Radio groups, through the handlers alone; clicking the checked one keeps it checked.
                      MarkCase{
                          "Easy", M::MENU101, {}, {{M::MENU101, true}, {M::MENU102, false}, {M::MENU103, false}}, {}},
                      MarkCase{"HardAgain",
                               M::MENU103,
                               {{M::MENU102, false}, {M::MENU103, true}},
                               {{M::MENU101, false}, {M::MENU102, false}, {M::MENU103, true}},
                               {}},
                      MarkCase{"ScoreAttack",
                               M::Menu404,
                               {{M::Menu402, true}},
                               {{M::Menu401, false}, {M::Menu402, false}, {M::Menu403, false}, {M::Menu404, true}},
                               {}},
                      MarkCase{"NoDigestPlay",
                               M::Menu401,
                               {{M::Menu401, false}, {M::Menu403, true}},
                               {{M::Menu401, true}, {M::Menu402, false}, {M::Menu403, false}, {M::Menu404, false}},
                               {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The two groups must not disturb each other: a difficulty item leaves the start mode at 0, and a
// start mode item leaves the difficulty at 2. The difficulty numbers are not consecutive: 1, 2 and
// 5.
TEST(MenuClick, DifficultyAndStartModeFollowTheirItems) {
    struct Case {
        MenuItem item;
        int16_t difficulty;
        uint8_t startMode;
    };
    for (Case c : {Case{M::MENU101, 1, 0}, Case{M::MENU103, 5, 0}, Case{M::MENU102, 2, 0}, Case{M::Menu402, 2, 2},
                   Case{M::Menu403, 2, 3}, Case{M::Menu404, 2, 4}, Case{M::Menu401, 2, 0}}) {
        TestGame t;
        t->Difficulty = 2;
        t->StartMode = 0;
        MenuClick(t.g(), c.item);
        EXPECT_EQ(t->Difficulty, c.difficulty) << MenuInfo(c.item).Name;
        EXPECT_EQ(t->StartMode, c.startMode) << MenuInfo(c.item).Name;
    }
}

TEST(MenuClick, BgmBackOnResumesWithoutRepeat) {
    TestGame t;
    // Set by hand so that the first click has something to clear. The second click resumes the
    // piece and must not bring the repeat back.
    t->BgmRepeat = true;  // the stage piece was playing with repeat
    MenuClick(t.g(), M::Menu006);
    EXPECT_FALSE(t->BgmRepeat);
    MenuClick(t.g(), M::Menu006);
    EXPECT_FALSE(t->BgmRepeat);
    EXPECT_EQ(t.Music.Commands, (std::vector<std::string>{"stop MIDI notify", "play MIDI notify"}));
}

TEST(MenuClick, ReturnToTitleOnlyRaisesTheFlag) {
    TestGame t;
    MenuClick(t.g(), M::Menu301);
    EXPECT_TRUE(t->ReturnToTitle);
    // The click itself neither stops the music nor ends the program; it just leaves the flag for
    // other code to act on.
    EXPECT_TRUE(t.Music.Commands.empty());
    EXPECT_FALSE(t.Shell.Ended);
}

TEST(MenuClick, QuitStopsAndClosesTheMusicThenEnds) {
    TestGame t;
    MenuClick(t.g(), M::Menu303);
    // The order counts: the piece is stopped before its device is closed.
    EXPECT_EQ(t.Music.Commands, (std::vector<std::string>{"stop MIDI notify", "close MIDI notify"}));
    EXPECT_TRUE(t.Shell.Ended);
}

TEST(MenuClick, JoystickWithNoneAttachedSaysSoAndStaysUnchecked) {
    TestGame t;
    MenuClick(t.g(), M::Menu008);
    // The mark and JoyEnabled have to agree, so a search that finds nothing leaves both off.
    EXPECT_FALSE(t.Menu.Checked(M::Menu008));
    EXPECT_FALSE(t->JoyEnabled);
    EXPECT_EQ(t.Shell.Messages, std::vector<std::string>{"ジョイスティックを検出出来ませんでした"});
}

TEST(MenuClick, JoystickFoundIsCheckedAndUncheckingAsksNothing) {
    TestGame t;
    // Two device numbers exist but just number 1 is present, so the search has to go on past 0 and
    // JoyId must become 1.
    t.Joy.NumDevs = 2;
    t.Joy.Present[1] = true;
    t.Joy.State.dwXpos = 300;
    MenuClick(t.g(), M::Menu008);
    EXPECT_TRUE(t.Menu.Checked(M::Menu008));
    EXPECT_TRUE(t->JoyEnabled);
    EXPECT_EQ(t->JoyId, 1);
    EXPECT_TRUE(t.Shell.Messages.empty());

    // Counted after the search, so that the second click can be shown to turn the joystick off
    // without querying the device again.
    int queries = t.Joy.Queries;
    MenuClick(t.g(), M::Menu008);
    EXPECT_FALSE(t.Menu.Checked(M::Menu008));
    EXPECT_FALSE(t->JoyEnabled);
    EXPECT_EQ(t.Joy.Queries, queries);
    EXPECT_TRUE(t.Shell.Messages.empty());
}

TEST(MenuClick, EditorItemsOpenTheirEditors) {
    TestGame t;
    MenuClick(t.g(), M::Menu201);
    MenuClick(t.g(), M::Menu202);
    MenuClick(t.g(), M::Menu203);
    // One editor for each click, in click order, so an item wired to the wrong editor shows up.
    EXPECT_EQ(t.Shell.Editors, (std::vector<EditorKind>{EditorKind::Stage, EditorKind::Enemy, EditorKind::Move}));
}

TEST(MenuClick, MenusAndSeparatorsDoNothing) {
    for (MenuItem item :
         {M::Menu300, M::Menu302, M::Menu001, M::Menu005, M::Menu007, M::MENU100, M::Menu400, M::Menu200}) {
        TestGame t;
        // A fresh table that is never clicked, used as the expected state; TestGame's menu must
        // start with the same marks.
        MenuTable before;
        MenuClick(t.g(), item);
        // Goes through every menu item, not just the clicked one, so a mark changed elsewhere in
        // the menu is caught too.
        for (const auto& info : MenuItems())
            EXPECT_EQ(t.Menu.Checked(info.Item), before.Checked(info.Item)) << info.Name;
        EXPECT_TRUE(t.Music.Commands.empty());
        EXPECT_TRUE(t.Shell.Editors.empty());
        EXPECT_FALSE(t->ReturnToTitle);
    }
}
}  // namespace
