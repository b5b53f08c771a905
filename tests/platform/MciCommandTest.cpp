/*
 * Checks the music path from command text down to the player. ParseMciCommand turns a string into
 * a verb and a file, CommandStringDevice answers such strings with result codes and acts on a
 * PieceDevice, and PieceDevice tracks where the piece stands and calls a MusicPlayer. FakePlayer
 * stands at the bottom and logs the calls that reach it, so the tests can see which commands touch
 * the player and which the device settles by itself. One test drives PieceDevice from the game's
 * own music routines instead of from strings.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/MciCommand.h"
#include "platform/PieceDevice.h"
#include "platform/Services.h"
#include "support/Fakes.h"

namespace {
using Calls = std::vector<std::string>;

// Load, Unload, Start, Pause, Resume and Halt are logged; the three queries are not, so asking for
// the status leaves the log as it was.
struct FakePlayer : MusicPlayer {
    Calls Log;
    bool Loadable = true;
    // Set by a test to let the piece run out. Only Start clears it: Resume and Halt leave it set,
    // so a piece at its end stays there until it is started afresh.
    bool Ended = false;
    bool Load(const std::filesystem::path& file) override {
        Log.push_back("load " + file.string());
        return Loadable;
    }
    void Unload() override { Log.push_back("unload"); }
    void Start() override {
        Log.push_back("start");
        Ended = false;
    }
    void Pause() override { Log.push_back("pause"); }
    void Resume() override { Log.push_back("resume"); }
    void Halt() override { Log.push_back("halt"); }
    bool Finished() override { return Ended; }
    // Length and position never change, so any other figure a test reads, such as 0, must come
    // from the device and not from the player.
    uint32_t LengthMs() override { return 5000; }
    uint32_t PositionMs() override { return 1234; }
};

// Returns the whole buffer. It begins as 16 spaces, so a failed query shows as blanks and a
// successful one begins with the mode word.
std::string Status(MciDevice& device, uint32_t* result = nullptr) {
    std::string buffer(16, ' ');
    uint32_t r = device.mciSendString("status MIDI mode", &buffer, 15);
    if (result) *result = r;
    return buffer;
}
}  // namespace

TEST(MciParseTest, KnowsExactlyTheCommandsTheGameSends) {
    struct Case {
        std::string command;
        MciVerb verb;
        // Empty for the verbs that carry no path. For open, the last backslash divides directory
        // from name and becomes a slash; with nothing before it, as in "\boss.mid", the result is
        // the bare name and not a path from the root.
        std::string file;
    } cases[] = {
        {"open \"/opt/quilmare\\Stage1.mid\" alias MIDI", MciVerb::Open, "/opt/quilmare/Stage1.mid"},
        {"open \"/opt/quilmare\\Stage1.mid\" alias MIDI notify", MciVerb::Open, "/opt/quilmare/Stage1.mid"},
        // Nothing inside the quotes is read but the last backslash: not quotes, not spaces, not
        // words that look like commands, not other backslashes.
        {"open \"/tmp/a \" alias MIDI\" close MIDI \"x\\boss.mid\" alias MIDI", MciVerb::Open,
         "/tmp/a \" alias MIDI\" close MIDI \"x/boss.mid"},
        {"open \"/tmp/back\\slash\\End.mid\" alias MIDI", MciVerb::Open, "/tmp/back\\slash/End.mid"},
        {"open \"/tmp/日本 語\\End.mid\" alias MIDI", MciVerb::Open, "/tmp/日本 語/End.mid"},
        {"open \"\\boss.mid\" alias MIDI", MciVerb::Open, "boss.mid"},
        {"close MIDI notify", MciVerb::Close, ""},
        {"close MIDI", MciVerb::Close, ""},
        {"play MIDI notify", MciVerb::Play, ""},
        {"play MIDI", MciVerb::Play, ""},
        {"play MIDI from 0", MciVerb::PlayFromStart, ""},
        {"stop MIDI notify", MciVerb::Stop, ""},
        {"seek MIDI to start", MciVerb::SeekToStart, ""},
        {"status MIDI mode", MciVerb::StatusMode, ""},
    };
    for (const auto& c : cases) {
        const auto cmd = ParseMciCommand(c.command);
        ASSERT_TRUE(cmd) << c.command;
        EXPECT_EQ(cmd->Verb, c.verb) << c.command;
        EXPECT_EQ(cmd->File.string(), c.file) << c.command;
    }
}

// The match is exact: case, single spaces and the end of the string all count, so "play MIDI "
// with a trailing space is refused just as an unknown verb is.
TEST(MciParseTest, RefusesEverythingElse) {
    const std::string refused[] = {
        "",
        " ",
        "open",
        "open \"",
        "open \"\"",
        "open \"/a\\b.mid\"",  // no alias
        "open \"/a\\b.mid\" alias MUSIC",
        "open \"/a\\b.mid\" alias MIDI extra",
        "open \"/a\\b.mid\" alias MIDI notify notify",
        "open \"nobackslash.mid\" alias MIDI",
        "open \"/a\\\" alias MIDI",   // no file name
        "open /a\\b.mid alias MIDI",  // no quotes
        "open  \"/a\\b.mid\" alias MIDI",
        std::string("open \"/a\0b\\Stage1.mid\" alias MIDI", 34),  // a NUL would cut the path short
        "close",
        "close MIDI now",
        "close midi",
        "CLOSE MIDI",
        "close MIDI notify notify",
        "notify",
        "play  MIDI",
        "play MIDI ",
        " play MIDI",
        "play MIDI from 1",
        "play MIDI from 0 to 10",
        "stop MIDI\n",
        "stop OTHER",
        "seek MIDI to end",
        "status MIDI",
        "status MIDI position",
        "set MIDI time format milliseconds",
        "play \"/a\\b.mid\"",
    };
    for (const auto& c : refused) EXPECT_FALSE(ParseMciCommand(c)) << c;
}

TEST(CommandStringDeviceTest, OnePieceUnderItsAliasFromOpenToClose) {
    // The steps run in order on one device, so each expectation rests on the state the earlier
    // steps left. Inserting or moving a step can change the results after it.
    struct Step {
        std::string command;  // "status" is the status query with the game's buffer
        uint32_t result;
        Calls calls;
        std::string reply = {};  // for "status": the first 7 characters of the buffer after it
        bool ends = false;       // the piece plays to its end before this step
    } steps[] = {
        {"status", MCIERR_INVALID_DEVICE_NAME, {}, "       "},  // nothing open: the buffer stays blank
        {"play MIDI notify", MCIERR_INVALID_DEVICE_NAME, {}},
        {"stop MIDI notify", MCIERR_INVALID_DEVICE_NAME, {}},
        {"close MIDI notify", MCIERR_INVALID_DEVICE_NAME, {}},
        {"open \"/d\\Stage1.mid\" alias MIDI", 0, {"load /d/Stage1.mid"}},
        {"open \"/d\\boss.mid\" alias MIDI", MCIERR_DEVICE_OPEN, {}},  // the alias is taken
        {"status", 0, {}, "stopped"},
        {"play MIDI notify", 0, {"start"}},
        {"status", 0, {}, "playing"},
        {"play MIDI notify", 0, {}},  // already playing
        {"stop MIDI notify", 0, {"pause"}},
        {"status", 0, {}, "stopped"},
        {"stop MIDI notify", 0, {}},
        {"play MIDI notify", 0, {"resume"}},
        {"status", 0, {}, "playing"},
        {"status", 0, {}, "stopped", true},
        {"play MIDI notify", 0, {}},  // it stands at its end: playing on from there is silence
        {"status", 0, {}, "stopped"},
        {"stop MIDI notify", 0, {}},
        {"play MIDI notify", 0, {}},
        {"seek MIDI to start", 0, {"halt"}},
        {"status", 0, {}, "stopped"},
        {"play MIDI from 0", 0, {"start"}},
        {"bogus MIDI", MCIERR_UNRECOGNIZED_COMMAND, {}},
        {"status", 0, {}, "playing"},
        {"close MIDI notify", 0, {"halt", "unload"}},
        {"status", MCIERR_INVALID_DEVICE_NAME, {}, "       "},
        {"play MIDI from 0", MCIERR_INVALID_DEVICE_NAME, {}},
        {"open \"/d\\boss.mid\" alias MIDI notify", 0, {"load /d/boss.mid"}},
        {"play MIDI notify", 0, {"start"}},
    };
    FakePlayer player;
    PieceDevice piece(player);
    CommandStringDevice device(piece);
    for (const Step& s : steps) {
        // Cleared before each step, so the comparison sees only the calls this step caused.
        player.Log.clear();
        // The device is told nothing; it finds out by asking Finished. That is why the status
        // turns from "playing" to "stopped" with no player call in between.
        if (s.ends) player.Ended = true;
        if (s.command == "status") {
            uint32_t result = 0;
            // Both mode words have seven letters, so seven characters hold the full answer. The
            // failure message gives the step's index, since many steps share the same command
            // text.
            EXPECT_EQ(Status(device, &result).substr(0, 7), s.reply) << &s - steps;
            EXPECT_EQ(result, s.result) << &s - steps;
        } else {
            EXPECT_EQ(device.mciSendString(s.command, nullptr, 0), s.result) << s.command;
        }
        EXPECT_EQ(player.Log, s.calls) << &s - steps << ": " << s.command;
    }
}

// A failed load must not keep the alias. If it did, the later play would not report an invalid
// device name, and the second open would get MCIERR_DEVICE_OPEN instead of 0.
TEST(CommandStringDeviceTest, APieceThatCannotBeLoadedLeavesTheDeviceClosed) {
    FakePlayer player;
    player.Loadable = false;
    PieceDevice piece(player);
    CommandStringDevice device(piece);
    EXPECT_EQ(device.mciSendString("open \"/d\\Missing.mid\" alias MIDI", nullptr, 0), MCIERR_FILE_NOT_FOUND);
    EXPECT_EQ(device.mciSendString("play MIDI notify", nullptr, 0), MCIERR_INVALID_DEVICE_NAME);
    EXPECT_EQ(Status(device), std::string(16, ' '));
    player.Loadable = true;
    EXPECT_EQ(device.mciSendString("open \"/d\\Stage1.mid\" alias MIDI", nullptr, 0), 0u);
}

// The size counts the terminator: "stopped" is seven letters, so 7 is refused and 8 is enough.
TEST(CommandStringDeviceTest, TheStatusAnswerMustFitItsBuffer) {
    FakePlayer player;
    PieceDevice piece(player);
    CommandStringDevice device(piece);
    device.mciSendString("open \"/d\\Stage1.mid\" alias MIDI", nullptr, 0);
    std::string small = "xxxxxxxx";
    EXPECT_EQ(device.mciSendString("status MIDI mode", &small, 7), MCIERR_PARAM_OVERFLOW);
    // A refused answer writes nothing, not even a shortened word.
    EXPECT_EQ(small, "xxxxxxxx");
    EXPECT_EQ(device.mciSendString("status MIDI mode", &small, 8), 0u);
    // The string is cut to the answer's length: no terminator and no leftover x from the eight it
    // held.
    EXPECT_EQ(small, "stopped");
    EXPECT_EQ(device.mciSendString("status MIDI mode", nullptr, 0), 0u);
    // A negative size has to be compared as signed; converted to unsigned it would look huge and
    // pass.
    EXPECT_EQ(device.mciSendString("status MIDI mode", &small, -1), MCIERR_PARAM_OVERFLOW);
}

// The music routines and their watchdog driving the real device.
TEST(CommandStringDeviceTest, RepeatOptionChangesAndTheWatchdogTogether) {
    // OpenRepeat and OpenOnce both open and play, and differ only in the repeat flag given to
    // MidiPlay. End touches only the fake player, so the game learns of it at the next Watch or
    // play.
    enum Action { OpenRepeat, OpenOnce, End, Watch, BgmOff, BgmOn, Stop };
    struct Case {
        const char* name;
        bool bgmAtStart;
        std::vector<Action> actions;
        // In the first case the first Watch finds the piece playing and does nothing; each later
        // one finds it ended with repeat set and rewinds and starts it, hence one "halt", "start"
        // pair per End.
        Calls calls;  // player calls after the open
    } cases[] = {
        {"stage piece restarts at its end",
         true,
         {OpenRepeat, Watch, End, Watch, End, Watch},
         {"start", "halt", "start", "halt", "start"}},
        {"game over plays once", true, {OpenOnce, End, Watch, Watch}, {"start"}},
        {"opened with BGM off, checked later: once from the start",
         false,
         {OpenRepeat, Watch, BgmOn, End, Watch},
         {"start"}},
        {"boss music paused and resumed, not repeated",
         true,
         {OpenRepeat, BgmOff, Watch, BgmOn, End, Watch},
         {"start", "pause", "resume"}},
        {"boss destroyed: stopped and left stopped", true, {OpenRepeat, Stop, Watch, Watch}, {"start", "pause"}},
        {"game over at its end, BGM unchecked and checked: still silent",
         true,
         {OpenOnce, End, Watch, BgmOff, BgmOn, Watch},
         {"start"}},
        {"stage piece resumed without repeat, at its end, BGM toggled again: silent",
         true,
         {OpenRepeat, BgmOff, BgmOn, End, Watch, BgmOff, BgmOn, Watch},
         {"start", "pause", "resume"}},
    };
    for (const auto& c : cases) {
        TestGame t;
        FakePlayer player;
        PieceDevice device(player);
        t->P.music = &device;
        t.Menu.SetChecked(MenuItem::Bgm, c.bgmAtStart);
        for (Action a : c.actions) {
            switch (a) {
                case OpenRepeat:
                case OpenOnce:
                    MidiOpen(t.g(), "Stage1.mid");
                    MidiPlay(t.g(), a == OpenRepeat);
                    // An open has to be the first action. Its close finds nothing open and logs
                    // nothing, so the front entry is the load, even with BGM off, where only the
                    // play is held back.
                    player.Log.erase(player.Log.begin());  // the load
                    break;
                case End:
                    player.Ended = true;
                    break;
                case Watch:
                    Bgm_Check(t.g());
                    break;
                case BgmOff:
                    t.Menu.SetChecked(MenuItem::Bgm, false);
                    MidiStop(t.g());
                    break;
                case BgmOn:
                    // Checked before the play, because MidiPlay does nothing while BGM is off. It
                    // plays without repeat, and the earlier stop cleared the flag, so a piece
                    // resumed this way is not restarted at its end.
                    t.Menu.SetChecked(MenuItem::Bgm, true);
                    MidiPlay(t.g(), false);
                    break;
                case Stop:
                    MidiStop(t.g());
                    break;
            }
        }
        EXPECT_EQ(player.Log, c.calls) << c.name;
    }
}

// The player's position counts only while the piece is playing or paused. Otherwise the device
// answers itself: 0 when closed, freshly opened or rewound, and the full length at the end.
TEST(PieceDeviceTest, LengthAndPositionFollowWhereThePieceStands) {
    FakePlayer player;
    PieceDevice device(player);
    struct Step {
        const char* what;
        uint32_t length, position;
    };
    auto expect = [&device](const Step& s) {
        EXPECT_EQ(device.LengthMs(), s.length) << s.what;
        EXPECT_EQ(device.PositionMs(), s.position) << s.what;
    };
    expect({"closed", 0, 0});
    ASSERT_TRUE(device.Open("/d", "Stage1.mid"));
    expect({"opened", 5000, 0});
    device.Play();
    expect({"playing", 5000, 1234});
    device.Stop();
    expect({"paused", 5000, 1234});
    device.Play();
    player.Ended = true;
    // The player still says 1234 here, so 5000 shows that the end is reported as the length.
    expect({"at its end", 5000, 5000});
    EXPECT_EQ(device.Mode(), MusicMode::Ended);
    device.SeekToStart();
    // Ended is still set in the player at this point, so a rewound piece must read as standing at
    // its start whatever Finished says.
    expect({"rewound", 5000, 0});
    device.Close();
    expect({"closed again", 0, 0});
    // The player would accept any load here, so both refusals come from the device: a name must
    // not be empty, nor hold a NUL, which would end it early as a C string.
    EXPECT_FALSE(device.Open("/d", ""));
    EXPECT_FALSE(device.Open("/d", std::string("a\0b.mid", 7)));
}
