// A save killed at any moment (SIGKILL, as a power cut or the OOM killer would) leaves every file
// either as it was or as the save made it, whole, with its mode; and what the killed save left
// beside it is gone at the next start. The game's own saves, of the high scores, of an editor's
// table, of the replays (last.qrp and a --record file, as a recorded game saves them) and of the
// settings file, run over and over in a child process that is killed at a random moment.
// QUILMARE_KILL_TRIALS sets the number of kills (300 unless told).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <thread>

#include "app/App.h"
#include "app/GamePaths.h"
#include "app/Replay.h"
#include "data/Tables.h"
#include "support/Fakes.h"

namespace {
namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

int Trials() {
    const char* n = std::getenv("QUILMARE_KILL_TRIALS");
    return n ? std::max(1, std::atoi(n)) : 300;
}

// Two versions of each file, told apart by every byte.
EneMoveTable Moves(float x) {
    EneMoveTable t;
    for (EneMoveRec& r : t.Linear) r = {x, -x, static_cast<uint8_t>(x), static_cast<uint8_t>(x + 1)};
    return t;
}

TEST(KillDuringSave, EveryFileIsTheOldOrTheNewOneWholeAndNoTemporaryStays) {
    TestGame t;
    const fs::path scores = t.Dir / "Scores.DAT";
    const fs::path moves = t.Dir / kEneMoveFile;
    const std::string tail = "bytes past the scores, kept\n";
    const HiScoreRec tables[2] = {{1, 2, 3, 4}, {1000, 2000, 3000, 4000}};
    ASSERT_TRUE(WriteEneMoveTable(moves, Moves(1)));
    const std::string moveVersions[2] = {ReadAll(moves), (WriteEneMoveTable(moves, Moves(2)), ReadAll(moves))};
    t->HiScoreTable = tables[0];
    { std::ofstream(scores, std::ios::binary) << std::string(16, '\0') << tail; }
    ASSERT_TRUE(WriteHiScores(t.g(), t.g()));
    const std::string scoreVersions[2] = {ReadAll(scores), [&] {
                                              t->HiScoreTable = tables[1];
                                              WriteHiScores(t.g(), t.g());
                                              return ReadAll(scores);
                                          }()};
    ::chmod(scores.c_str(), 0640);
    ::chmod(moves.c_str(), 0604);
    const fs::path last = LastReplayFile(t.g()), record = t.Dir / "run.qrp", settings = t.Dir / kSettingsFile;
    const std::string settingsVersions[2] = {"[General]\nscale=1\n", "[General]\nscale=2\n"};

    std::mt19937 rng(22);
    int sawOld = 0, sawNew = 0;
    std::map<std::string, int> leftBehind;  // by the file whose save was killed
    for (int trial = 0; trial < Trials(); ++trial) {
        // Every save the child makes changes the files: it starts with the version not on disk.
        const int first = ReadAll(scores) == scoreVersions[0] ? 1 : 0;
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // A run that records every game into `record` and keeps the last in last.qrp.
            ReplaySession replays(record, last, OneFolder(t.Dir));
            replays.Attach(t.g(), t.g());
            for (int i = first;; ++i) {
                t->HiScoreTable = tables[i % 2];
                WriteHiScores(t.g(), t.g());
                WriteEneMoveTable(moves, Moves(static_cast<float>(1 + i % 2)));
                t->Score = i;
                replays.RunGame(t.g(), [](GameState&) {});
                const std::string& text = settingsVersions[i % 2];
                WriteFileAtomic(settings, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 6000)(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);

        const std::string s = ReadAll(scores), m = ReadAll(moves);
        ASSERT_TRUE(s == scoreVersions[0] || s == scoreVersions[1]) << "trial " << trial << ": " << s.size();
        ASSERT_TRUE(m == moveVersions[0] || m == moveVersions[1]) << "trial " << trial << ": " << m.size();
        (s == scoreVersions[first] ? sawNew : sawOld)++;
        struct stat st {};
        ASSERT_EQ(::stat(scores.c_str(), &st), 0);
        ASSERT_EQ(st.st_mode & 07777, 0640u) << "trial " << trial;
        ASSERT_EQ(::stat(moves.c_str(), &st), 0);
        ASSERT_EQ(st.st_mode & 07777, 0604u) << "trial " << trial;

        // The replays are whole: each run's record holds the games it recorded before the kill.
        std::string why;
        if (fs::exists(last)) {
            ASSERT_TRUE(ReadReplay(last, why)) << "trial " << trial << ": last.qrp " << why;
        }
        if (fs::exists(record)) {
            ASSERT_TRUE(ReadReplay(record, why)) << "trial " << trial << ": the record " << why;
        }
        if (fs::exists(settings)) {
            const std::string text = ReadAll(settings);
            ASSERT_TRUE(text == settingsVersions[0] || text == settingsVersions[1])
                << "trial " << trial << ": " << text;
        }

        for (const auto& e : fs::directory_iterator(t.Dir)) {
            const std::string name = e.path().filename().string();
            if (const auto mark = name.find(".tmp"); mark != std::string::npos) ++leftBehind[name.substr(0, mark)];
        }

        // The next start, a program of its own, clears away what the killed save left.
        pid_t next = ::fork();
        ASSERT_GE(next, 0);
        if (next == 0) {
            ReplaySession replays(record, last, OneFolder(t.Dir));
            RemoveStaleSaves(t.g());
            ::_exit(0);
        }
        ::waitpid(next, &status, 0);
        for (const auto& e : fs::directory_iterator(t.Dir)) {
            const std::string name = e.path().filename().string();
            ASSERT_TRUE(name == "Scores.DAT" || name == kEneMoveFile || name == "last.qrp" || name == "run.qrp" ||
                        name == kSettingsFile)
                << "trial " << trial << " left " << name;
        }
    }
    std::cout << "killed " << Trials() << " runs of saves: the scores as before the run " << sawOld
              << " times, as the run saved them " << sawNew << ", never anything else; killed half-way through saving";
    for (const auto& [file, times] : leftBehind) std::cout << " " << file << " " << times << " times";
    std::cout << "\n";
}

}  // namespace
