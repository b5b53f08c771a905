// Every menu command handler, with fakes for the marks, the music device and the shell.
#include <gtest/gtest.h>

#include "app/App.h"
#include "support/Fakes.h"

namespace {
using M = MenuItem;

// One click and what it must leave behind. The before list is laid over the marks a fresh menu
// starts with, and only the items named in the after list are looked at, so a mark that matters
// has to be listed there to be tested.
struct MarkCase {
    const char* name;
    MenuItem click;
    std::vector<std::pair<MenuItem, bool>> before;  // marks set before the click
    std::vector<std::pair<MenuItem, bool>> after;   // marks expected after it
    std::vector<std::string> commands;              // music commands the click sends
};

class MenuMarkTest : public ::testing::TestWithParam<MarkCase> {};

TEST_P(MenuMarkTest, MovesTheMarksAndSendsTheMusicCommands) {
    const MarkCase& c = GetParam();
    TestGame t;
    // The marks are set straight in the menu table, without running a handler, so the music list
    // compared below holds only what the click itself sends.
    for (auto [item, on] : c.before) t.Menu.SetChecked(item, on);
    // MenuClick runs the handler whatever the item's availability: Invincible starts greyed, and
    // InvincibleOn still expects its mark to be set.
    MenuClick(t.g(), c.click);
    for (auto [item, on] : c.after) EXPECT_EQ(t.Menu.Checked(item), on) << MenuInfo(item).Name;
    EXPECT_EQ(t.Music.Commands, c.commands);
    EXPECT_TRUE(t.Shell.Messages.empty());
    EXPECT_FALSE(t.Shell.Ended);
}

// An empty before list means the default marks: WaitOff clicks an item that starts checked, while
// WaitOn clears it first. The name of each case becomes part of the test's name, so it must be
// unique and made of letters, digits or underscores, as GoogleTest demands.
INSTANTIATE_TEST_SUITE_P(
    Toggles, MenuMarkTest,
    ::testing::Values(
        MarkCase{"WaitOff", M::Wait, {}, {{M::Wait, false}}, {}},
        MarkCase{"WaitOn", M::Wait, {{M::Wait, false}}, {{M::Wait, true}}, {}},
        MarkCase{"InvincibleOn", M::Invincible, {}, {{M::Invincible, true}}, {}},
        MarkCase{"SoundOff", M::SoundEffects, {}, {{M::SoundEffects, false}, {M::Bgm, true}}, {}},
        MarkCase{"SoundOn", M::SoundEffects, {{M::SoundEffects, false}}, {{M::SoundEffects, true}}, {}},
        // Music off pauses the piece; back on resumes it once (the mark comes first: play obeys it).
        MarkCase{"BgmOff", M::Bgm, {}, {{M::Bgm, false}}, {"stop MIDI notify"}},
        MarkCase{"BgmOn", M::Bgm, {{M::Bgm, false}}, {{M::Bgm, true}}, {"play MIDI notify"}},
        // Radio groups, through the handlers alone; clicking the checked one keeps it checked.
        MarkCase{"Easy", M::Easy, {}, {{M::Easy, true}, {M::Normal, false}, {M::Hard, false}}, {}},
        MarkCase{"HardAgain",
                 M::Hard,
                 {{M::Normal, false}, {M::Hard, true}},
                 {{M::Easy, false}, {M::Normal, false}, {M::Hard, true}},
                 {}},
        MarkCase{
            "ScoreAttack",
            M::DigestScoreAttack,
            {{M::DigestStage2, true}},
            {{M::DigestNone, false}, {M::DigestStage2, false}, {M::DigestStage3, false}, {M::DigestScoreAttack, true}},
            {}},
        MarkCase{
            "NoDigestPlay",
            M::DigestNone,
            {{M::DigestNone, false}, {M::DigestStage3, true}},
            {{M::DigestNone, true}, {M::DigestStage2, false}, {M::DigestStage3, false}, {M::DigestScoreAttack, false}},
            {}}),
    [](const auto& info) { return std::string(info.param.name); });

// A difficulty click must leave the start mode alone and a digest click the difficulty. Hard gives
// factor 5 and start mode 0; DigestStage3 keeps factor 2 and gives start mode 3.
TEST(MenuClick, DifficultyAndStartModeFollowTheirItems) {
    struct Case {
        MenuItem item;
        int16_t difficulty;
        uint8_t startMode;
    };
    for (Case c : {Case{M::Easy, 1, 0}, Case{M::Hard, 5, 0}, Case{M::Normal, 2, 0}, Case{M::DigestStage2, 2, 2},
                   Case{M::DigestStage3, 2, 3}, Case{M::DigestScoreAttack, 2, 4}, Case{M::DigestNone, 2, 0}}) {
        TestGame t;
        // Both fields start from known values, so that one the click should not touch shows as 2
        // or 0 afterwards. For the Normal and DigestNone cases this proves only that nothing
        // moved.
        t->Difficulty = DifficultyLevel::Normal;
        t->StartMode = StartKind::Normal;
        MenuClick(t.g(), c.item);
        EXPECT_EQ(DifficultyFactor(t->Difficulty), c.difficulty) << MenuInfo(c.item).Name;
        EXPECT_EQ(static_cast<int>(t->StartMode), c.startMode) << MenuInfo(c.item).Name;
    }
}

// The first click turns the music off and the second turns it on again. Repeat is checked after
// each, since it must be dropped by the stop and not brought back by the resume.
TEST(MenuClick, BgmBackOnResumesWithoutRepeat) {
    TestGame t;
    t->BgmRepeat = true;  // the stage piece was playing with repeat
    MenuClick(t.g(), M::Bgm);
    EXPECT_FALSE(t->BgmRepeat);
    MenuClick(t.g(), M::Bgm);
    EXPECT_FALSE(t->BgmRepeat);
    EXPECT_EQ(t.Music.Commands, (std::vector<std::string>{"stop MIDI notify", "play MIDI notify"}));
}

TEST(MenuClick, ReturnToTitleOnlyRaisesTheFlag) {
    TestGame t;
    MenuClick(t.g(), M::BackToTitle);
    EXPECT_TRUE(t->ReturnToTitle);
    // An empty music list and an unended shell show that the click itself tears nothing down.
    EXPECT_TRUE(t.Music.Commands.empty());
    EXPECT_FALSE(t.Shell.Ended);
}

TEST(MenuClick, QuitStopsAndClosesTheMusicThenEnds) {
    TestGame t;
    MenuClick(t.g(), M::Quit);
    // The lists are compared in order, so the stop has to come before the close.
    EXPECT_EQ(t.Music.Commands, (std::vector<std::string>{"stop MIDI notify", "close MIDI notify"}));
    EXPECT_TRUE(t.Shell.Ended);
}

// The fake joystick reports no device unless told otherwise, so the search fails. The message says
// that no joystick could be detected, and it must be shown exactly once.
TEST(MenuClick, JoystickWithNoneAttachedSaysSoAndStaysUnchecked) {
    TestGame t;
    MenuClick(t.g(), M::Joystick);
    EXPECT_FALSE(t.Menu.Checked(M::Joystick));
    EXPECT_FALSE(t->JoyEnabled);
    EXPECT_EQ(t.Shell.Messages, std::vector<std::string>{"ジョイスティックを検出出来ませんでした"});
}

TEST(MenuClick, JoystickFoundIsCheckedAndUncheckingAsksNothing) {
    TestGame t;
    // Two device numbers exist but only number 1 has a stick attached, so the search has to go
    // past number 0 and keep 1 as JoyId.
    t.Joy.NumDevs = 2;
    t.Joy.Present[1] = true;
    t.Joy.State.dwXpos = 300;
    MenuClick(t.g(), M::Joystick);
    EXPECT_TRUE(t.Menu.Checked(M::Joystick));
    EXPECT_TRUE(t->JoyEnabled);
    EXPECT_EQ(t->JoyId, 1);
    EXPECT_TRUE(t.Shell.Messages.empty());

    // The count is taken after the search, so that the second click can be shown to ask the device
    // nothing more.
    int queries = t.Joy.Queries;
    MenuClick(t.g(), M::Joystick);
    EXPECT_FALSE(t.Menu.Checked(M::Joystick));
    EXPECT_FALSE(t->JoyEnabled);
    EXPECT_EQ(t.Joy.Queries, queries);
    EXPECT_TRUE(t.Shell.Messages.empty());
}

TEST(MenuClick, EditorItemsOpenTheirEditors) {
    TestGame t;
    MenuClick(t.g(), M::AppearanceEditor);
    MenuClick(t.g(), M::EnemyDataEditor);
    MenuClick(t.g(), M::EnemyMoveEditor);
    // The editors are recorded in the order of the clicks, so this also ties each item to its own
    // editor.
    EXPECT_EQ(t.Shell.Editors, (std::vector<EditorKind>{EditorKind::Stage, EditorKind::Enemy, EditorKind::Move}));
}

TEST(MenuClick, MenusAndSeparatorsDoNothing) {
    for (MenuItem item : {M::GameMenu, M::GameSeparator, M::OptionMenu, M::OptionSeparator1, M::OptionSeparator2,
                          M::DifficultyMenu, M::DigestMenu, M::EditorMenu}) {
        TestGame t;
        // An untouched table supplies the default marks, against which every item is compared
        // after the click.
        MenuTable before;
        MenuClick(t.g(), item);
        for (const auto& info : MenuItems())
            EXPECT_EQ(t.Menu.Checked(info.Item), before.Checked(info.Item)) << info.Name;
        EXPECT_TRUE(t.Music.Commands.empty());
        EXPECT_TRUE(t.Shell.Editors.empty());
        EXPECT_FALSE(t->ReturnToTitle);
    }
}
}  // namespace

// The game's additions lie in submenus of one menu: an item is chosen only while it, its submenu
// and the menu are all available.
TEST(MenuTable, AnItemInAGreyedSubmenuOrMenuCannotBeChosen) {
    EXPECT_EQ(MenuParent(M::SaveLastGame), M::ReplayMenu);
    EXPECT_EQ(MenuParent(M::ReplayMenu), M::MoreMenu);
    EXPECT_EQ(MenuParent(M::FullScreen), M::DisplayMenu);
    // A top menu is its own parent, which is where a walk up from an item ends.
    EXPECT_EQ(MenuParent(M::MoreMenu), M::MoreMenu);
    EXPECT_EQ(MenuParent(M::Normal), M::DifficultyMenu);
    // The item, its submenu and the menu above are greyed one at a time, each in a fresh table, so
    // each level alone must be enough to block the item. Scale1x does not lie under ReplayMenu, so
    // only greying MoreMenu may take it away.
    for (MenuItem greyed : {M::SaveLastGame, M::ReplayMenu, M::MoreMenu}) {
        MenuTable marks;
        EXPECT_TRUE(MenuChoosable(marks, M::SaveLastGame));
        marks.SetEnabled(greyed, false);
        EXPECT_FALSE(MenuChoosable(marks, M::SaveLastGame)) << MenuInfo(greyed).Name;
        EXPECT_EQ(MenuChoosable(marks, M::Scale1x), greyed != M::MoreMenu) << MenuInfo(greyed).Name;
    }
    // An item's value can serve as its index in the table only while the two orders agree, so a
    // new item has to go to the same place in both.
    for (std::size_t i = 0; i < MenuItems().size(); ++i)
        EXPECT_EQ(static_cast<std::size_t>(MenuItems()[i].Item), i) << "the table is in the items' order";
}
