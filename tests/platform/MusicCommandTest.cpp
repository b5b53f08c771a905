/*
 * Checks the game's music and sound effect routines by what they send to the fake services in
 * TestGame. The music routines share one flag, BgmRepeat: opening, stopping and closing clear it,
 * a play with repeat sets it, and Bgm_Check reads it to decide on a restart. The BGM menu item
 * gates MidiPlay, and the effects have an option of their own.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/Services.h"
#include "support/Fakes.h"

namespace {
using Commands = std::vector<std::string>;

}  // namespace

TEST(MusicCommandTest, OpenClosesThenOpensThePieceFromTheProgramDirectory) {
    TestGame t;
    t->BgmRepeat = true;
    MidiOpen(t.g(), "Stage2.Mid");
    EXPECT_FALSE(t->BgmRepeat);
    // The close goes first because all pieces share the alias MIDI, and an open is refused while
    // it is taken.
    EXPECT_EQ(t.Music.Commands,
              (Commands{"close MIDI notify", "open \"" + t.Dir.string() + "\\Stage2.Mid\" alias MIDI"}));
}

// With BGM off the call changes nothing: no command goes out and the flag keeps its earlier value,
// whichever it was.
TEST(MusicCommandTest, PlayOnlyWithBgmCheckedAndOnlyRepeatSetsRepeat) {
    struct Case {
        bool bgm, repeat, repeatBefore;
        bool sent, repeatAfter;
    } cases[] = {
        {true, true, false, true, true},    {true, false, false, true, false},
        {true, false, true, true, true},  // play without repeat does not clear it
        {false, true, false, false, false}, {false, false, true, false, true},
    };
    for (const auto& c : cases) {
        TestGame t;
        t.Menu.SetChecked(MenuItem::Bgm, c.bgm);
        t->BgmRepeat = c.repeatBefore;
        MidiPlay(t.g(), c.repeat);
        EXPECT_EQ(t.Music.Commands, c.sent ? Commands{"play MIDI notify"} : Commands{});
        EXPECT_EQ(t->BgmRepeat, c.repeatAfter);
    }
}

// The device repeats a piece by itself exactly while the game would have the watchdog restart it:
// told at every play, taken back by a stop.
TEST(MusicCommandTest, TheDeviceRepeatsThePieceExactlyWhileRepeatIsSet) {
    TestGame t;
    // One game runs through all the steps, so the flag carries over. That is why the fifth step
    // still repeats, and why game over needs its open to end the repeat.
    const struct Step {
        const char* what;
        std::function<void(GameState&)> act;
        bool deviceRepeats;
    } steps[] = {
        {"a stage piece", [](GameState& g) { MidiPlay(g, true); }, true},
        {"BGM unchecked", [](GameState& g) { MidiStop(g); }, false},
        {"BGM checked again", [](GameState& g) { MidiPlay(g, false); }, false},
        {"the boss piece", [](GameState& g) { MidiPlay(g, true); }, true},
        {"played again without repeat", [](GameState& g) { MidiPlay(g, false); }, true},
        {"game over",
         [](GameState& g) {
             MidiOpen(g, "gameover.mid");
             MidiPlay(g, false);
         },
         false},
    };
    for (const Step& s : steps) {
        s.act(t.g());
        EXPECT_EQ(t.Music.Repeat, s.deviceRepeats) << s.what;
        // The device's setting and the game's flag must agree after every step, or a piece could
        // loop on its own after the game had given up repeating it.
        EXPECT_EQ(t.Music.Repeat, t->BgmRepeat) << s.what;
    }
}

TEST(MusicCommandTest, StopAndCloseClearRepeat) {
    TestGame t;
    t->BgmRepeat = true;
    MidiStop(t.g());
    EXPECT_FALSE(t->BgmRepeat);
    // Set again because the stop has just cleared it; otherwise the check after the close would
    // prove nothing.
    t->BgmRepeat = true;
    MidiClose(t.g());
    EXPECT_FALSE(t->BgmRepeat);
    EXPECT_EQ(t.Music.Commands, (Commands{"stop MIDI notify", "close MIDI notify"}));
}

TEST(MusicCommandTest, WatchdogRestartsOnlyAStoppedPieceWithRepeat) {
    struct Case {
        MusicMode mode;
        bool repeat;
        bool restart;
    } cases[] = {
        {MusicMode::Ended, true, true},   {MusicMode::Stopped, true, true},  {MusicMode::Paused, true, true},
        {MusicMode::Ended, false, false}, {MusicMode::Playing, true, false}, {MusicMode::Paused, false, false},
        {MusicMode::Closed, true, false},  // nothing open: nothing to restart
    };
    for (const auto& c : cases) {
        TestGame t;
        t.Music.Reply = c.mode;
        t->BgmRepeat = c.repeat;
        Bgm_Check(t.g());
        // The mode is asked for even when repeat is off; the flag only decides what follows.
        Commands expected{"status MIDI mode"};
        if (c.restart) expected.insert(expected.end(), {"seek MIDI to start", "play MIDI from 0"});
        EXPECT_EQ(t.Music.Commands, expected) << static_cast<int>(c.mode);
        // The watchdog leaves the flag alone, so a restarted piece is restarted again at its next
        // end.
        EXPECT_EQ(t->BgmRepeat, c.repeat);
    }
}

TEST(MusicCommandTest, EffectsFollowTheirOptionAtEachPlay) {
    TestGame t;
    const std::vector<uint8_t> boom = {'R', 'I', 'F', 'F'};
    PlayWave(t.g(), boom);
    t.Menu.SetChecked(MenuItem::SoundEffects, false);
    PlayWave(t.g(), boom);
    t.Menu.SetChecked(MenuItem::SoundEffects, true);
    PlayWave(t.g(), boom);
    // Two of the three plays arrive: the one made with the option off is dropped, not kept for
    // later.
    EXPECT_EQ(t.Effects.Played, (std::vector<std::vector<uint8_t>>{boom, boom}));
}
