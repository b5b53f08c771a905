#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Services.h"
#include "support/Fakes.h"

namespace {
using Commands = std::vector<std::string>;

// Answers the status query like the device would and writes down the buffer it was handed.
struct StatusMci : MciDevice {
    Commands Sent;
    std::string BufferSeen;
    int LengthSeen = -1;
    std::string Mode;  // written over the start of the buffer; empty: the query fails
    uint32_t mciSendString(const std::string& command, std::string* reply, int replyLength) override {
        Sent.push_back(command);
        if (!reply) return 0;
        BufferSeen = *reply;
        LengthSeen = replyLength;
        if (Mode.empty()) return 263;
        reply->replace(0, Mode.size(), Mode);
        return 0;
    }
};
}  // namespace

TEST(MusicCommandTest, OpenClosesThenOpensThePieceFromTheProgramDirectory) {
    TestGame t;
    t->BgmRepeat = true;
    MidiOpen(t.g(), "Stage2.Mid");
    EXPECT_FALSE(t->BgmRepeat);
    EXPECT_EQ(t.Mci.Commands,
              (Commands{"close MIDI notify", "open \"" + t.Dir.string() + "\\Stage2.Mid\" alias MIDI"}));
}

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
        t.Menu.SetChecked(MenuItem::Menu006, c.bgm);
        t->BgmRepeat = c.repeatBefore;
        MidiPlay(t.g(), c.repeat);
        EXPECT_EQ(t.Mci.Commands, c.sent ? Commands{"play MIDI notify"} : Commands{});
        EXPECT_EQ(t->BgmRepeat, c.repeatAfter);
    }
}

TEST(MusicCommandTest, StopAndCloseClearRepeat) {
    TestGame t;
    t->BgmRepeat = true;
    MidiStop(t.g());
    EXPECT_FALSE(t->BgmRepeat);
    t->BgmRepeat = true;
    MidiClose(t.g());
    EXPECT_FALSE(t->BgmRepeat);
    EXPECT_EQ(t.Mci.Commands, (Commands{"stop MIDI notify", "close MIDI notify"}));
}

TEST(MusicCommandTest, WatchdogRestartsOnlyAStoppedPieceWithRepeat) {
    struct Case {
        std::string mode;
        bool repeat;
        bool restart;
    } cases[] = {
        {"stopped", true, true},   {"STOPPED", true, true},  {"Stopped", true, true},
        {"stoppedX", true, true},  // only the first seven characters count
        {"stopped", false, false}, {"playing", true, false}, {"paused", true, false},
        {"stoppe", true, false},   {"", true, false},  // nothing open: the query fails and the buffer stays blank
    };
    for (const auto& c : cases) {
        TestGame t;
        StatusMci mci;
        mci.Mode = c.mode;
        t->P.mci = &mci;
        t->BgmRepeat = c.repeat;
        Bgm_Check(t.g());
        Commands expected{"status MIDI mode"};
        if (c.restart) expected.insert(expected.end(), {"seek MIDI to start", "play MIDI from 0"});
        EXPECT_EQ(mci.Sent, expected) << c.mode;
        EXPECT_EQ(mci.BufferSeen, std::string(16, ' '));
        EXPECT_EQ(mci.LengthSeen, 15);
        EXPECT_EQ(t->BgmRepeat, c.repeat);
    }
}

TEST(MusicCommandTest, WatchdogCopesWithAShortOrOddReply) {
    struct ShortMci : MciDevice {
        std::string Reply;
        int Restarts = 0;
        uint32_t mciSendString(const std::string& command, std::string* reply, int) override {
            if (reply) *reply = Reply;
            if (command == "play MIDI from 0") ++Restarts;
            return 0;
        }
    };
    for (std::string reply : {std::string(), std::string("st"), std::string("stopped\0xx", 10)}) {
        TestGame t;
        ShortMci mci;
        mci.Reply = reply;
        t->P.mci = &mci;
        t->BgmRepeat = true;
        Bgm_Check(t.g());
        EXPECT_EQ(mci.Restarts, reply.size() == 10 ? 1 : 0);
    }
}

TEST(MusicCommandTest, EffectsFollowTheirOptionAtEachPlay) {
    TestGame t;
    const std::vector<uint8_t> boom = {'R', 'I', 'F', 'F'};
    PlayWave(t.g(), boom);
    t.Menu.SetChecked(MenuItem::Menu004, false);
    PlayWave(t.g(), boom);
    t.Menu.SetChecked(MenuItem::Menu004, true);
    PlayWave(t.g(), boom);
    EXPECT_EQ(t.Wave.Played, (std::vector<std::vector<uint8_t>>{boom, boom}));
}
