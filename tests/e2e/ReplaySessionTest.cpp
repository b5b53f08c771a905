// Replays through the real program: a scripted game recorded with --record verifies with its own
// score on a machine with no display; verifying leaves the disk as it was; a file that is no
// usable replay ends the program with status 2 and one line; a watched replay plays in the window,
// stops on Escape and enters no high score.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <map>
#include <optional>

#include "app/Replay.h"
#include "app/ReplayFile.h"
#include "e2e/Session.h"
#include "support/KeptReplays.h"

namespace {
namespace fs = std::filesystem;

// The kept replay `name` copied into the session's folder, and the last checkpoint of its game;
// nothing when it cannot be read.
std::optional<ReplayCheckpoint> CopyKept(Session& s, const std::string& name) {
    fs::copy_file(kKeptReplays / name, s.File(name));
    std::string why;
    auto replay = ReadReplay(s.File(name), why);
    EXPECT_TRUE(replay) << name << ": " << why;
    if (!replay || replay->Games.empty() || replay->Games[0].Checkpoints.empty()) return std::nullopt;
    return replay->Games[0].Checkpoints.back();
}

// The actions, with a player who holds fire and turns from edge to edge every `turn` servicings
// until `until`, as a script in servicing order.
std::string SweepingScript(std::multimap<int, std::string> actions, int turn, int until) {
    // With turn 31 the ship goes right at 8, left at 39, right at 70 and so on; the last turn
    // before 780 is at 752, and that key stays down afterwards.
    for (int at = 8, right = 1; at < until; at += turn, right = !right) {
        // The old direction is released before the new one is pressed. A multimap keeps entries of
        // equal key in the order they were inserted, so this order survives into the script, and
        // the caller's own actions for the same servicing come ahead of both.
        actions.emplace(at, right ? "up Left" : "up Right");
        actions.emplace(at, right ? "down Right" : "down Left");
    }
    std::string script;
    for (const auto& [at, action] : actions) script += std::to_string(at) + " " + action + "\n";
    return script;
}

// Every file of the folder with its bytes and time of change, but for the session's own output.
std::map<std::string, std::pair<std::string, fs::file_time_type>> Snapshot(const Session& s) {
    // Keyed by path relative to the folder, so comparing two snapshots also shows files that were
    // added or removed.
    std::map<std::string, std::pair<std::string, fs::file_time_type>> files;
    for (const auto& entry : fs::recursive_directory_iterator(s.Dir)) {
        const std::string name = fs::relative(entry.path(), s.Dir).string();
        // rfind with position 0 matches only at the start of the name, so this skips paths that
        // begin with "session".
        if (name.rfind("session", 0) == 0 || !entry.is_regular_file()) continue;
        // The time is kept beside the bytes so that a file rewritten with the same content still
        // counts as changed.
        files[name] = {s.ReadFile(name), entry.last_write_time()};
    }
    return files;
}

TEST(ReplaySessionE2E, AScriptedGameRecordedVerifiesWithItsOwnScoreAndNoDisplay) {
    Session s;
    const std::string script = SweepingScript({{5, "tap Space"},
                                               {7, "down X"},
                                               {400, "state during.json"},
                                               {800, "tap Escape"},
                                               {820, "state after.json"},
                                               {830, "quit"}},
                                              31, 780);
    SessionResult r = s.Run(script, {"--record", "game.qrp"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(s.State("during.json")["Replay"], "recording");
    const nlohmann::json after = s.State("after.json");
    EXPECT_EQ(after["where"], "title");
    EXPECT_EQ(after["Replay"], "none");
    const int score = after["Score"];
    EXPECT_GT(score, 0) << "a game that scores shows more than one that does not";

    SessionResult v = s.Verify("game.qrp");
    EXPECT_EQ(v.ExitCode, 0) << v.Err;
    EXPECT_EQ(v.Out, "replay: ok, score " + std::to_string(score) + "\n");
    // The last game of the run is kept too, the same game.
    EXPECT_EQ(s.ReadFile("last.qrp"), s.ReadFile("game.qrp"));
}

TEST(ReplaySessionE2E, EveryGameOfARunIsKeptAndASecondGameVerifiesThoughTheFirstLeftItsMark) {
    // The second game begins where the first left off (explosions under way, bullets' slots as
    // they were left): its replay must begin there too.
    Session s;
    const std::string script = SweepingScript({{5, "tap Space"},
                                               {7, "down X"},
                                               {250, "tap Escape"},
                                               {300, "tap Space"},
                                               {650, "tap Escape"},
                                               {660, "state after.json"},
                                               {670, "quit"}},
                                              23, 640);
    SessionResult r = s.Run(script, {"--record", "run.qrp"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    std::string why;
    auto run = ReadReplay(s.File("run.qrp"), why);
    ASSERT_TRUE(run) << why;
    ASSERT_EQ(run->Games.size(), 2u);
    const int score = s.State("after.json")["Score"];
    SessionResult v = s.Verify("run.qrp");
    EXPECT_EQ(v.ExitCode, 0) << v.Out << v.Err;
    EXPECT_EQ(v.Out, "replay: ok, score " + std::to_string(run->Games[0].Checkpoints.back().Score) +
                         "\nreplay: ok, score " + std::to_string(score) + "\n");
    // last.qrp holds the second game alone, and verifies alone.
    SessionResult last = s.Verify("last.qrp");
    EXPECT_EQ(last.Out, "replay: ok, score " + std::to_string(score) + "\n") << last.Err;
}

TEST(ReplaySessionE2E, VerifyingTwiceChangesNothingOnDisk) {
    Session s;
    fs::copy_file(kKeptReplays / "stage3.qrp", s.File("stage3.qrp"));
    fs::remove(s.File("Scores.DAT"));
    const auto before = Snapshot(s);
    SessionResult first = s.Verify("stage3.qrp");
    SessionResult second = s.Verify("stage3.qrp");
    EXPECT_EQ(first.ExitCode, 0) << first.Out << first.Err;
    EXPECT_EQ(first.Out, second.Out);
    EXPECT_EQ(second.ExitCode, 0);
    EXPECT_EQ(Snapshot(s), before);
    EXPECT_FALSE(fs::exists(s.File("Scores.DAT")));
    EXPECT_FALSE(fs::exists(s.File("last.qrp")));
}

TEST(ReplaySessionE2E, AFileThatIsNoUsableReplayEndsWithStatusTwoAndOneLine) {
    Session s;
    std::string kept;
    {
        std::ifstream in(kKeptReplays / "attack.qrp", std::ios::binary);
        kept.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_GT(kept.size(), 100u);
    std::string flipped = kept;
    flipped[kept.size() / 2] ^= 0x10;
    std::string magic = kept;
    magic[1] = 'X';
    std::string version = kept;
    version[8] = 9;
    const std::map<std::string, std::pair<std::string, std::string>> files{
        {"empty.qrp", {"", "empty"}},
        {"truncated.qrp", {kept.substr(0, kept.size() / 2), "truncated"}},
        {"garbage.qrp", {std::string(5000, '\xA5'), "wrong magic"}},
        {"flipped.qrp", {flipped, "damaged"}},
        {"magic.qrp", {magic, "wrong magic"}},
        {"version.qrp", {version, "version 9"}},
    };
    for (const auto& [name, content] : files) {
        std::ofstream(s.File(name), std::ios::binary) << content.first;
        const auto start = std::chrono::steady_clock::now();
        SessionResult r = s.Verify(name);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20)) << name;
        EXPECT_EQ(r.ExitCode, 2) << name << ": " << r.Out << r.Err;
        EXPECT_TRUE(r.Out.empty()) << name << ": " << r.Out;
        EXPECT_NE(r.Err.find(name), std::string::npos) << r.Err;
        EXPECT_NE(r.Err.find(content.second), std::string::npos) << name << ": " << r.Err;
        EXPECT_EQ(r.Err.find('\n'), r.Err.size() - 1) << name << ": " << r.Err;
    }
    SessionResult missing = s.Verify("no-such.qrp");
    EXPECT_EQ(missing.ExitCode, 2);
    EXPECT_NE(missing.Err.find("no-such.qrp"), std::string::npos) << missing.Err;
    // Watching refuses the same files before a window is shown.
    SessionResult watch = s.Run("1 quit\n", {"--replay", "magic.qrp"});
    EXPECT_EQ(watch.ExitCode, 2);
    EXPECT_NE(watch.Err.find("wrong magic"), std::string::npos) << watch.Err;
}

TEST(ReplaySessionE2E, AWatchedReplayPlaysItsGameStopsOnEscapeAndKeepsNoHighScore) {
    Session s;
    const std::optional<ReplayCheckpoint> last = CopyKept(s, "attack.qrp");
    ASSERT_TRUE(last);
    const ReplayCheckpoint end = *last;
    fs::remove(s.File("Scores.DAT"));
    const uint32_t over = end.Frame + 100;
    SessionResult r = s.Run(
        "60 state watching.json\n" + std::to_string(over) + " state over.json\n" + std::to_string(over + 1) + " quit\n",
        {"--replay", "attack.qrp"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    const nlohmann::json watching = s.State("watching.json");
    EXPECT_EQ(watching["where"], "game");
    EXPECT_EQ(watching["Replay"], "playing");
    EXPECT_EQ(watching["StartMode"], 4);
    const nlohmann::json over_ = s.State("over.json");
    EXPECT_NE(over_["where"], "game");
    EXPECT_EQ(over_["Replay"], "none");
    EXPECT_EQ(r.Out.find("desync"), std::string::npos) << "played to its end as recorded: " << r.Out;
    EXPECT_EQ(over_["Score"], 0) << "the replay's score of " << end.Score << " does not outlive it";
    EXPECT_FALSE(fs::exists(s.File("Scores.DAT"))) << "a watched replay enters no high score";
    EXPECT_FALSE(fs::exists(s.File("last.qrp"))) << "a watched replay is not recorded again";

    SessionResult stopped = s.Run("60 tap Escape\n62 state stopped.json\n63 quit\n", {"--replay", "attack.qrp"});
    ASSERT_EQ(stopped.ExitCode, 0) << stopped.Err;
    const nlohmann::json st = s.State("stopped.json");
    EXPECT_EQ(st["where"], "title");
    EXPECT_EQ(st["Replay"], "none");
    EXPECT_LT(st["Score"].get<int>(), end.Score);
}

// Each "file" line gives the name that the dialog opened by the next menu command will return; the
// Menu603 at 420 has none before it, so that dialog counts as cancelled. Menu601 saves, Menu603
// verifies and Menu602 watches. The saved game was left at 300, so 70 servicings after 430 its
// replay is still running.
TEST(ReplaySessionE2E, TheReplayMenuSavesWatchesAndVerifiesAndRestsDuringAGame) {
    Session s;
    SessionResult r = s.Run(
        "3 file early.qrp\n3 menu Menu601\n"  // nothing played yet: nothing to save
        "5 tap Space\n7 down X\n100 state during.json\n300 tap Escape\n"
        "400 file saved.qrp\n400 menu Menu601\n"
        "410 file saved.qrp\n410 menu Menu603\n"
        "420 menu Menu603\n"  // a cancelled dialog does nothing
        "430 file saved.qrp\n430 menu Menu602\n"
        "500 state watching.json\n501 quit\n");
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_FALSE(fs::exists(s.File("early.qrp")));
    EXPECT_NE(r.Out.find("message: 保存するゲームがありません"), std::string::npos) << r.Out;

    const nlohmann::json during = s.State("during.json");
    EXPECT_EQ(during["Menu"]["Menu600"]["Enabled"], false) << "no replay business in the middle of a game";
    ASSERT_TRUE(fs::exists(s.File("saved.qrp")));
    // Read after the verifying and the watching, so it also shows that neither put another game in
    // place of the last one.
    EXPECT_EQ(s.ReadFile("saved.qrp"), s.ReadFile("last.qrp"));

    std::string why;
    auto saved = ReadReplay(s.File("saved.qrp"), why);
    ASSERT_TRUE(saved) << why;
    const std::string ok = "message: replay: ok, score " + std::to_string(saved->Games.at(0).Checkpoints.back().Score);
    // The line break closes the number; without it a score of 50 would also be found in 500.
    EXPECT_NE(r.Out.find(ok + "\n"), std::string::npos) << r.Out;
    // The second search starts one character past the first hit, so finding nothing means the
    // message came once.
    EXPECT_EQ(r.Out.find(ok, r.Out.find(ok) + 1), std::string::npos) << "verified once, not at the cancel";

    const nlohmann::json watching = s.State("watching.json");
    EXPECT_EQ(watching["where"], "game");
    EXPECT_EQ(watching["Replay"], "playing");
}

// A shared replay whose start state was changed and sealed again is refused in the window with a
// message naming the value, and the title stays exactly as it was.
TEST(ReplaySessionE2E, AReplayStartingFromWhatNoGameHoldsIsRefusedAndTheTitleStaysAsItWas) {
    Session s;
    std::string why;
    auto replay = ReadReplay(kKeptReplays / "stage1.qrp", why);
    ASSERT_TRUE(replay) << why;
    replay->Games.at(0).StartState =
        Changed(replay->Games.at(0).StartState, [](GameState& g) { g.CanvasWidth = 0x240; });
    WriteReplay(*replay, s.File("shared.qrp"));

    SessionResult r = s.Run(
        "40 shot before.png\n40 state before.json\n"
        "41 file shared.qrp\n41 menu Menu602\n"
        "42 file shared.qrp\n42 menu Menu603\n"
        "80 shot after.png\n80 state after.json\n81 quit\n");
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    const std::string refused =
        "message: quilmare: shared.qrp: the replay's start state is not one this game can hold: CanvasWidth is 576";
    const std::size_t watched = r.Out.find(refused);
    EXPECT_NE(watched, std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find(refused, watched + 1), std::string::npos) << "verifying refuses it too: " << r.Out;
    EXPECT_EQ(s.State("after.json")["where"], "title");
    EXPECT_EQ(s.State("after.json")["CanvasWidth"], 320);
    EXPECT_EQ(s.ReadFile("after.png"), s.ReadFile("before.png")) << "the title after refusing is the title before";

    SessionResult watch = s.Run("1 quit\n", {"--replay", "shared.qrp"});
    EXPECT_EQ(watch.ExitCode, 2);
    EXPECT_NE(watch.Err.find("CanvasWidth is 576"), std::string::npos) << watch.Err;
}

// Watching a replay leaves no trace on play: the title after it, and so the next game, start from
// the state they had before it.
TEST(ReplaySessionE2E, NothingAWatchedReplaySetsOutlivesIt) {
    Session s;
    const std::optional<ReplayCheckpoint> last = CopyKept(s, "stage2.qrp");
    ASSERT_TRUE(last);
    const uint32_t end = last->Frame;
    const int over = static_cast<int>(end) + 200;
    SessionResult r = s.Run("30 state before.json\n31 file stage2.qrp\n31 menu Menu602\n" + std::to_string(over) +
                            " state after.json\n" + std::to_string(over + 1) + " quit\n");
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    nlohmann::json before = s.State("before.json"), after = s.State("after.json");
    ASSERT_EQ(after["where"], "title");
    EXPECT_NE(after["Clock"], before["Clock"]) << "the replay was watched in between";
    // The clock and the frame timing go on; nothing else may differ.
    for (const char* moving : {"Clock", "FrameStartTime", "FrameEndTime", "FrameWorkTime", "FrameTime", "Fps",
                               "FpsNextTime", "FpsNowTime"}) {
        before.erase(moving);
        after.erase(moving);
    }
    EXPECT_EQ(after, before) << "after:\n" << after.dump() << "\nbefore:\n" << before.dump();
}

// A file chosen in the replay menu's dialog is opened without waiting: a FIFO with no writer, a
// device or a folder is refused with its message box, and the window goes on.
TEST(ReplaySessionE2E, ADialogsPipeDeviceOrFolderIsRefusedWithoutWaiting) {
    Session s;
    ASSERT_EQ(::mkfifo(s.File("pipe.qrp").c_str(), 0600), 0);
    fs::create_directory(s.File("folder.qrp"));
    const std::pair<std::string, std::string> chosen[] = {{s.File("pipe.qrp").string(), "a pipe"},
                                                          {"/dev/zero", "a device"},
                                                          {s.File("folder.qrp").string(), "a folder"}};
    std::string script;
    int at = 20;
    for (const auto& [file, what] : chosen)
        for (const char* item : {"Menu602", "Menu603"}) {
            script += std::to_string(at) + " file " + file + "\n" + std::to_string(at) + " menu " + item + "\n";
            at += 2;
        }
    SessionResult r = s.Run(script + std::to_string(at) + " state after.json\n" + std::to_string(at + 1) + " quit\n");
    ASSERT_EQ(r.ExitCode, 0) << "the window went on: " << r.Err;
    for (const auto& [file, what] : chosen) {
        const std::string refused = "message: quilmare: " + file + ": it is not a regular file but " + what;
        const std::size_t first = r.Out.find(refused);
        EXPECT_NE(first, std::string::npos) << what << ":\n" << r.Out;
        EXPECT_NE(r.Out.find(refused, first + 1), std::string::npos) << what << ", verified:\n" << r.Out;
    }
    EXPECT_EQ(s.State("after.json")["where"], "title");
}

// A kept replay, recorded with none of the window's own options, watched with `option` on plays to
// its end through every checkpoint: watching checks them as it goes, and a game that went otherwise
// says so.
void ExpectKeptReplayWatchedToItsEnd(Session& s, const std::string& kept, const std::string& option) {
    const std::optional<ReplayCheckpoint> last = CopyKept(s, kept);
    ASSERT_TRUE(last);
    const uint32_t over = last->Frame + 100;
    SessionResult watched = s.Run(std::to_string(over) + " state over.json\n" + std::to_string(over + 1) + " quit\n",
                                  {"--replay", kept, option});
    ASSERT_EQ(watched.ExitCode, 0) << watched.Err;
    EXPECT_EQ(watched.Err.find("desync"), std::string::npos) << watched.Err;
    EXPECT_EQ(watched.Out.find("desync"), std::string::npos) << watched.Out;
    EXPECT_NE(s.State("over.json")["where"], "game") << "the replay played to its end";
}

}  // namespace

// Smooth motion draws the window's pictures and nothing of play: the same scripted game recorded
// with it on is the same replay as with it off, and verifies; a kept replay, recorded with it off,
// watched with it on plays to its end through every checkpoint.
TEST(ReplaySessionE2E, SmoothMotionRecordsTheSameGameAndWatchesAKeptOneToItsEnd) {
    Session s;
    const std::string script = SweepingScript(
        {{5, "tap Space"}, {7, "down X"}, {600, "tap Escape"}, {620, "state after.json"}, {630, "quit"}}, 23, 580);
    SessionResult off = s.Run(script, {"--record", "off.qrp"});
    ASSERT_EQ(off.ExitCode, 0) << off.Err;
    SessionResult on = s.Run(script, {"--record", "on.qrp", "--smooth"});
    ASSERT_EQ(on.ExitCode, 0) << on.Err;
    const int score = s.State("after.json")["Score"];
    EXPECT_GT(score, 0);
    EXPECT_EQ(s.ReadFile("on.qrp"), s.ReadFile("off.qrp"));
    SessionResult v = s.Verify("on.qrp");
    EXPECT_EQ(v.ExitCode, 0) << v.Err;
    EXPECT_EQ(v.Out, "replay: ok, score " + std::to_string(score) + "\n");

    ExpectKeptReplayWatchedToItsEnd(s, "stage1.qrp", "--smooth");
}

// The stage pictures change only what is drawn behind play: stage 3's kept replay, recorded without
// them, watched with them (its own background and mid-boss) plays to its end through every checkpoint.
TEST(ReplaySessionE2E, AKeptReplayWatchedWithTheStagePicturesPlaysToItsEnd) {
    Session s;
    ExpectKeptReplayWatchedToItsEnd(s, "stage3.qrp", "--stage-pictures");
}
