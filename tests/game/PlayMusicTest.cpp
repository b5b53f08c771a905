// Which music and which sound effects the stage, the ship and the shots start.
#include <gtest/gtest.h>

#include "game/Game.h"
#include "game/PlayTestSupport.h"
#include "player/Player.h"
#include "support/Fakes.h"

namespace {

// The pieces opened, in order, by file name.
std::vector<std::string> Opened(const RecordingMusic& mci) {
    std::vector<std::string> names;
    for (const auto& c : mci.Commands) {
        // Searching backwards from position 0 can match only there, so this is a test for the
        // prefix.
        if (c.rfind("open \"", 0) != 0) continue;
        const auto slash = c.rfind('\\');
        const auto quote = c.rfind('"');
        // The last quote closes the path, as the alias after it has none. From open
        // "dir\Stage1.mid" alias MIDI this cuts out Stage1.mid.
        names.push_back(c.substr(slash + 1, quote - slash - 1));
    }
    return names;
}

// Compares whole commands, so "play MIDI notify" does not match "play MIDI from 0".
bool Sent(const RecordingMusic& mci, const std::string& command) {
    for (const auto& c : mci.Commands)
        if (c == command) return true;
    return false;
}

TEST(PlayMusicTest, GameStartPlaysTheFirstStagesPieceOnRepeat) {
    struct Case {
        uint8_t startMode;
        // An empty list means that no piece may be opened, as for start mode 1. Names are compared
        // with their case, so they must be spelled as the game sends them.
        std::vector<std::string> pieces;
    } cases[] = {{0, {"Stage1.mid"}}, {2, {"Stage2.Mid"}}, {3, {"Stage3.Mid"}}, {4, {"Atacck.Mid"}}, {1, {}}};
    for (const auto& c : cases) {
        TestGame t;
        t->StartMode = static_cast<StartKind>(c.startMode);
        StageInit(t.g());
        EXPECT_EQ(Opened(t.Music), c.pieces) << int(c.startMode);
        EXPECT_EQ(Sent(t.Music, "play MIDI notify"), !c.pieces.empty());
        EXPECT_EQ(t->BgmRepeat, !c.pieces.empty());
        if (!c.pieces.empty()) {
            // The open is the second command sent, and it must carry the full path in the game's
            // directory.
            EXPECT_EQ(t.Music.Commands[1], "open \"" + t.Dir.string() + "\\" + c.pieces[0] + "\" alias MIDI");
        }
    }
}

TEST(PlayMusicTest, ScriptMusicFollowsTheStageAndHoldsStillAfterGameOver) {
    struct Case {
        int16_t command;
        int16_t stageNo;
        int16_t gameOver;
        std::vector<std::string> pieces;
    } cases[] = {
        {247, 1, 0, {"Cleared.Mid"}}, {247, 1, 1, {}},           {250, 1, 0, {"boss.mid"}}, {250, 2, 0, {"boss.mid"}},
        {250, 3, 0, {"boss02.mid"}},  {250, 0, 0, {"boss.mid"}}, {250, 3, 1, {}},           {248, 1, 0, {"Stage2.Mid"}},
        {248, 2, 0, {"Stage3.Mid"}},  {248, 3, 0, {}},           {248, 1, 1, {}},
    };
    for (const auto& c : cases) {
        TestGame t;
        GameState& g = t.g();
        // Command 248 goes on to the next stage, so the files of stages 2 and 3 are put in place
        // first. From stage 3 there is no next piece, and the case expects silence.
        WriteStageFile(t.Dir, "STAGE2.DAT", {Rec(240, 5)});
        WriteStageFile(t.Dir, "STAGE3.DAT", {Rec(240, 5)});
        g.StageNo = c.stageNo;
        g.GameOver = c.gameOver;
        SetStage(g, {Rec(c.command, 0)});
        StageScript(g);
        EXPECT_EQ(Opened(t.Music), c.pieces) << c.command << " stage " << c.stageNo << " over " << c.gameOver;
        EXPECT_EQ(g.BgmRepeat, !c.pieces.empty());
    }
}

TEST(PlayMusicTest, BossDeathStopsTheMusicOnlyAtTheWaitThatSaysSo) {
    // Both commands wait for the boss to be defeated, and the first pass sends nothing for either.
    // After the defeat 249 stops the music and clears the repeat, without which the watchdog in
    // DoEvents would start the piece again; 251 leaves both alone.
    for (int16_t wait : {int16_t{249}, int16_t{251}}) {
        TestGame t;
        GameState& g = t.g();
        g.BgmRepeat = true;
        SetStage(g, {Rec(wait, 0)});
        StageScript(g);
        EXPECT_TRUE(t.Music.Commands.empty());
        g.BossDefeated = true;
        StageScript(g);
        EXPECT_EQ(Sent(t.Music, "stop MIDI notify"), wait == 249);
        EXPECT_EQ(g.BgmRepeat, wait != 249);
    }
}

TEST(PlayMusicTest, StageChangeHoldsABlackScreenForASecond) {
    TestGame t;
    GameState& g = t.g();
    WriteStageFile(t.Dir, "STAGE2.DAT", {Rec(240, 5)});
    g.StageNo = 1;
    SetStage(g, {Rec(248, 0)});
    const uint32_t before = t.Clock.Now();
    StageScript(g);
    // The whole second passes inside the one StageScript call and is measured on the test's own
    // clock. The upper bound leaves less than 100 ms for anything else.
    EXPECT_GT(t.Clock.Now() - before, 1000u);
    EXPECT_LT(t.Clock.Now() - before, 1100u);
}

TEST(PlayMusicTest, GameOverMusicPlaysOnceWhenTheWreckIsGone) {
    TestGame t;
    GameState& g = t.g();
    g.MyDead = true;
    g.MyY = 426;
    // Sinking 4 rows a frame, the wreck has 160 rows' worth of calls, enough to be gone well
    // before the last. Comparing with a list of one piece catches a second opening in the frames
    // that follow.
    for (int frame = 0; frame < 40; ++frame) MoveShip(g, g);
    EXPECT_EQ(Opened(t.Music), std::vector<std::string>{"gameover.mid"});
    EXPECT_TRUE(Sent(t.Music, "play MIDI notify"));
    EXPECT_FALSE(g.BgmRepeat);
}

TEST(PlaySoundTest, WreckExplosionsSound) {
    TestGame t;
    GameState& g = t.g();
    // One byte tells the waves apart in Effects.Played: here 1 is the explosion and, in the next
    // test, 2 is the damage sound.
    g.Wave1Data = {1};
    g.MyDead = true;
    g.MyY = 426;
    for (int frame = 0; frame < 6; ++frame) MoveShip(g, g);
    EXPECT_EQ(t.Effects.Played.size(), 2u);
    t.Menu.SetChecked(MenuItem::SoundEffects, false);
    for (int frame = 0; frame < 6; ++frame) MoveShip(g, g);
    // The count stays at 2 because with sound effects unchecked the same six frames add nothing.
    EXPECT_EQ(t.Effects.Played.size(), 2u);
}

TEST(PlaySoundTest, HitsSoundEveryThirdTestAndKillsExplode) {
    TestGame t;
    GameState& g = t.g();
    g.Wave1Data = {1};
    g.Wave2Data = {2};
    g.EnemyType[5] = {0, 0, 40, 30, 0, 0, 30};
    for (std::size_t i : {std::size_t{0}, std::size_t{1}}) {
        g.Enemy[i].Mode = EnemyMode::Alive;
        g.Enemy[i].Kind = 5;
        g.Enemy[i].X = 100;
        g.Enemy[i].Y = 200;
        // Enough to outlast the first six calls, so that only damage sounds are heard in them.
        g.Enemy[i].Hp = 100;
    }
    std::vector<std::vector<uint8_t>> expected;
    // The count goes up once a call, not once an enemy: calls 3 and 6 sound, although each call
    // touches two enemies.
    for (int call = 1; call <= 6; ++call) {
        ShotHitCheck(g, 110, 210);  // both enemies touched: at most one damage sound
        if (call % 3 == 0) expected.push_back({2});
    }
    EXPECT_EQ(t.Effects.Played, expected);
    // Call 7 kills this enemy and is not a third one, so the explosion is heard alone. The miss is
    // call 8, which makes the next hit call 9 and due a damage sound.
    g.Enemy[1].Hp = 1;
    ShotHitCheck(g, 110, 210);
    expected.push_back({1});
    EXPECT_EQ(t.Effects.Played, expected);
    ShotHitCheck(g, 500, 500);  // a miss still advances the count
    ShotHitCheck(g, 110, 210);
    expected.push_back({2});
    EXPECT_EQ(t.Effects.Played, expected);
}

TEST(ShipDevicesTest, JoystickAndKeyboardCodesAreOred) {
    struct Case {
        int key;  // held arrow keys make the keyboard's code
        uint32_t joyX, joyY;
        int16_t ex, ey;
        uint8_t frame;
    } cases[] = {
        {VK_RIGHT, 100, 200, 120, 200, 1},  // 3 | 5 = 7: left
        {VK_UP, 0, 0, 130, 200, 2},         // 1 | 8 = 9: nothing
        {0, 0, 100, 120, 200, 1},           // joystick alone
        {VK_DOWN, 100, 100, 130, 210, 0},   // keyboard alone
    };
    for (const auto& c : cases) {
        TestGame t;
        GameState& g = t.g();
        t.Joy.NumDevs = 1;
        t.Joy.Present[0] = true;
        g.JoyEnabled = true;
        g.JoyId = 0;
        // The stick is read against this centre: (100, 200) is down, code 5, and (0, 0) is up and
        // left, code 8.
        g.JoyCenterX = 100;
        g.JoyCenterY = 100;
        t.Joy.State.dwXpos = c.joyX;
        t.Joy.State.dwYpos = c.joyY;
        if (c.key) t.Keys.KeyDown(c.key);
        g.MyX = 130;
        g.MyY = 200;
        // Starts at 2 so that a frame left alone can be told from one that was set: moving left
        // gives 1, down gives 0, and the code 9 leaves 2.
        g.MyFrame = 2;
        MoveShip(g, g);
        EXPECT_EQ(g.MyX, c.ex) << c.key;
        EXPECT_EQ(g.MyY, c.ey) << c.key;
        EXPECT_EQ(g.MyFrame, c.frame) << c.key;
    }
}

TEST(ShipDevicesTest, JoystickButtonFires) {
    TestGame t;
    GameState& g = t.g();
    t.Joy.NumDevs = 1;
    t.Joy.Present[0] = true;
    g.JoyEnabled = true;
    // The buttons are a bit mask, so the value 2 is the second button alone.
    t.Joy.State.dwButtons = 2;  // button 2
    g.MyShotWait = 2;
    FireShot(g, g);
    EXPECT_EQ(g.MyShot[0].Flag, 1);
}

}  // namespace
