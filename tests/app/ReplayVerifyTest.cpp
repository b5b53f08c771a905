// Verifying replays: the kept recordings of real games agree with the shipped tables; a recording
// altered anywhere that play reads says where the game went another way (status 3); tables
// changed since the recording are refused, naming the file (status 2). A game longer than a
// replay may hold is refused when it is read, and kept nowhere when it is recorded.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/GamePaths.h"
#include "app/Replay.h"
#include "support/BuiltContent.h"
#include "support/Fakes.h"
#include "support/KeptReplays.h"

namespace {
namespace fs = std::filesystem;

// The first key read in the middle of the game, in the run that holds it.
ReplayEvent* MiddleKey(ReplayGame& game) {
    // Searches forward from the run at half the count and gives null if no key read follows. The
    // pointer leads into the game's own events, so altering through it changes the recording, and
    // it lasts until those vectors change.
    for (std::size_t i = game.Runs.size() / 2; i < game.Runs.size(); ++i)
        for (ReplayEvent& e : game.Runs[i].Events)
            if (e.What == ReplayEvent::Key) return &e;
    return nullptr;
}

TEST(ReplayVerify, EveryKeptReplayAgreesWithTheShippedTables) {
    for (const char* name : {"stage1.qrp", "stage2.qrp", "stage3.qrp", "attack.qrp", "gameover.qrp"}) {
        Verified v = Verify(Kept(name));
        EXPECT_EQ(v.Status, 0) << name << ": " << v.Out << v.Err;
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix; the score after it is left open.
        EXPECT_EQ(v.Out.rfind("replay: ok, score ", 0), 0u) << name << ": " << v.Out;
    }
}

TEST(ReplayVerify, AnAlteredRecordingSaysWhereAndWhatDiffers) {
    struct Case {
        const char* name;
        void (*alter)(ReplayGame&);
        const char* what;
    };
    const Case cases[] = {
        {"a key the game did not ask for", [](ReplayGame& g) { MiddleKey(g)->A = 'Q'; }, "the game asked for"},
        {"another key word",
         [](ReplayGame& g) {
             // The key codes stay as recorded, so the game still finds the reads it asks for. The
             // difference can show only in what the changed words do to play, which a checkpoint's
             // state reveals.
             for (ReplayRun& run : g.Runs)
                 for (ReplayEvent& e : run.Events)
                     if (e.What == ReplayEvent::Key && e.A == VK_LEFT) e.B = 0x8000;  // Left held all game
         },
         "the play state differs"},
        {"a final score of its own", [](ReplayGame& g) { g.Checkpoints.back().Score += 10; }, "score"},
        {"a checkpoint's state", [](ReplayGame& g) { g.Checkpoints[2].StateHash ^= 1; }, "play state differs"},
        {"a checkpoint's power", [](ReplayGame& g) { g.Checkpoints[1].Power += 1; }, "power"},
        {"a game that ends early",
         [](ReplayGame& g) {
             // The menu's return to the title at the first servicing.
             for (ReplayEvent& e : g.Runs[0].Events)
                 if (e.What == ReplayEvent::Servicing) e.A = ReplayEvent::kReturnToTitle;
         },
         "the game ended"},
    };
    for (const Case& c : cases) {
        Replay replay = Kept("gameover.qrp");
        // Kept returns an empty replay on failure, and the next line indexes the first game.
        ASSERT_FALSE(replay.Games.empty());
        c.alter(replay.Games[0]);
        Verified v = Verify(replay);
        EXPECT_EQ(v.Status, 3) << c.name << ": " << v.Out << v.Err;
        EXPECT_EQ(v.Out.rfind("replay: desync at frame ", 0), 0u) << c.name << ": " << v.Out;
        EXPECT_NE(v.Out.find(c.what), std::string::npos) << c.name << ": " << v.Out;
        // The first line break must be the last character, which makes the output a single line.
        // Empty text would also pass, as size() - 1 then wraps to npos, but the prefix check above
        // has ruled that out.
        EXPECT_EQ(v.Out.find('\n'), v.Out.size() - 1) << c.name << ": one line, " << v.Out;
    }
}

TEST(ReplayVerify, TablesChangedSinceTheRecordingAreNamedAndNotPlayed) {
    const fs::path dir = fs::temp_directory_path() / ("quilmare-tables-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(BuiltProgramDir(), dir, fs::copy_options::recursive);
    for (const char* table : {kEneMoveFile, kStage2File}) {
        fs::copy_file(BuiltProgramDir() / table, dir / table, fs::copy_options::overwrite_existing);
        // Opening for both reading and writing keeps the contents; writing alone would empty the
        // file. One byte at offset 100 is replaced and the length stays the same, so the change
        // must be noticed from the contents.
        std::fstream f(dir / table, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(100);
        f.put('\x7F');
        // Closing writes the buffered byte out before Verify reads the table.
        f.close();
        Verified v = Verify(Kept("stage2.qrp"), dir);
        EXPECT_EQ(v.Status, 2) << table;
        EXPECT_TRUE(v.Out.empty()) << v.Out;
        EXPECT_NE(v.Err.find(table), std::string::npos) << v.Err;
        EXPECT_EQ(v.Err.find('\n'), v.Err.size() - 1) << v.Err;
        // Puts the good table back, so that on the next pass just the other table differs and the
        // name in the message is sure to be its own.
        fs::copy_file(BuiltProgramDir() / table, dir / table, fs::copy_options::overwrite_existing);
    }
    // A table no game of that kind reads may change: the score attack reads neither stage 2 nor 3.
    std::ofstream(dir / kStage2File, std::ios::binary | std::ios::app) << "x";
    // The attack recording must still verify with an extra byte at the end of the stage 2 table,
    // so a table is compared only when the recorded game reads it.
    EXPECT_EQ(Verify(Kept("attack.qrp"), dir).Status, 0);
    fs::remove_all(dir);
}

// A replay holds at most a thousand games and two million frames, whatever it claims: so many
// games verify, one by one, and one more game or a frame past the limit is refused before any is
// played.
TEST(ReplayVerify, AReplayOfAsManyGamesAsAllowedVerifiesAndOneMoreIsRefused) {
    const ReplayGame game = Kept("gameover.qrp").Games.at(0);
    Replay many{GameVersion(), std::vector<ReplayGame>(kReplayGameLimit, game)};
    Verified v = Verify(many);
    EXPECT_EQ(v.Status, 0) << v.Err;
    EXPECT_EQ(std::count(v.Out.begin(), v.Out.end(), '\n'), static_cast<std::ptrdiff_t>(kReplayGameLimit));
    many.Games.push_back(game);
    v = Verify(many);
    EXPECT_EQ(v.Status, 2);
    EXPECT_EQ(v.Out, "");
    EXPECT_NE(v.Err.find("1001 games, more than a replay may hold (1000)"), std::string::npos) << v.Err;

    // One run of empty frames that claims more frames than a replay may hold.
    ReplayGame endless = game;
    endless.Runs = {ReplayRun{static_cast<uint32_t>(kReplayFrameLimit + 1), {ReplayEvent{ReplayEvent::Servicing}}}};
    endless.Checkpoints = {ReplayCheckpoint{static_cast<uint32_t>(kReplayFrameLimit + 1), 0, 0, 0}};
    v = Verify(Replay{GameVersion(), {endless}});
    EXPECT_EQ(v.Status, 2);
    EXPECT_NE(v.Err.find("more frames than a replay may hold"), std::string::npos) << v.Err;
}

// A game recorded past what a replay may hold is kept nowhere, so it is no last game either:
// saving the last game then says there is none, and never writes the game before it under the
// name the player chose.
TEST(ReplayVerify, AGameTooLongToKeepLeavesNoLastGameToSave) {
    TestGame t;
    ReplaySession replays({}, t.Dir / "last.qrp", OneFolder(t.Dir));
    replays.Attach(t.g(), t.g());
    replays.RunGame(t.g(), [](GameState& g) { g.P.events->DoEvents(); });
    std::string why;
    ASSERT_TRUE(replays.SaveLastGame(t.Dir / "short.qrp", why)) << why;

    // One frame that reads a key far more often than any game does: its inputs, three bytes a
    // reading, unpack to more than a replay may hold.
    replays.RunGame(t.g(), [](GameState& g) {
        for (std::size_t i = 0; i < kReplayUnpackedLimit / 2; ++i) g.P.keys->GetAsyncKeyState('Q');
        g.P.events->DoEvents();
    });
    why.clear();
    EXPECT_FALSE(replays.SaveLastGame(t.Dir / "long.qrp", why));
    EXPECT_EQ(why, "保存するゲームがありません");
    EXPECT_FALSE(fs::exists(t.Dir / "long.qrp"));
}

}  // namespace
