// Scores.DAT: the field each game uses, the other fields and extra bytes kept, missing and short
// files, and a save that cannot be made.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>

#include "app/App.h"
#include "app/GamePaths.h"
#include "support/Fakes.h"

namespace {
namespace fs = std::filesystem;
using M = MenuItem;

// Read in binary so the bytes come back unchanged. A file that cannot be opened gives an empty
// string, not an exception, so a save that wrote nothing shows up as a failed comparison.
std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces whatever the file held. The stream is a temporary that closes at the end of the
// statement, so the bytes are on file before the next call reads them.
void WriteAll(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// The four bytes of a field, lowest first, taken by shifts so the machine's own byte order plays
// no part. Shifting the unsigned value keeps negative numbers in two's complement: -2 becomes FE
// FF FF FF.
std::string Le32(int32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(static_cast<uint32_t>(v) >> (8 * i)));
    return s;
}

TEST(HiScores, ReadsFourLittleEndianFields) {
    TestGame t;
    WriteAll(t.Dir / "Scores.DAT", Le32(1) + Le32(-2) + Le32(0x12345678) + Le32(400000));
    ReadHiScores(t.g(), t.g());
    EXPECT_EQ(t->HiScoreTable.EasyHi, 1);
    EXPECT_EQ(t->HiScoreTable.NormalHi, -2);
    EXPECT_EQ(t->HiScoreTable.HardHi, 0x12345678);
    EXPECT_EQ(t->HiScoreTable.AttackHi, 400000);
}

TEST(HiScores, MissingOrShortFilesReadAsZerosForTheMissingBytes) {
    struct Case {
        const char* name;
        std::optional<std::string> file;
        HiScoreRec want;
    };
    for (const Case& c :
         {Case{"missing", std::nullopt, {0, 0, 0, 0}}, Case{"empty", std::string(), {0, 0, 0, 0}},
          Case{"six bytes", Le32(7) + std::string("\x01\x01", 2), {7, 0x0101, 0, 0}},
          Case{"fifteen bytes", Le32(1) + Le32(2) + Le32(3) + std::string("\x05\x00\x00", 3), {1, 2, 3, 5}}}) {
        TestGame t;
        t->HiScoreTable = {9, 9, 9, 9};
        if (c.file) WriteAll(t.Dir / "Scores.DAT", *c.file);
        ReadHiScores(t.g(), t.g());
        EXPECT_EQ(t->HiScoreTable.EasyHi, c.want.EasyHi) << c.name;
        EXPECT_EQ(t->HiScoreTable.NormalHi, c.want.NormalHi) << c.name;
        EXPECT_EQ(t->HiScoreTable.HardHi, c.want.HardHi) << c.name;
        EXPECT_EQ(t->HiScoreTable.AttackHi, c.want.AttackHi) << c.name;
    }
}

// A first run, in the build folder as in a player's own, finds no Scores.DAT: nothing is said. One
// that is there but cannot be read, or is short, is named in one line.
TEST(HiScores, OnlyAScoresFileThatIsThereAndUnusableIsSaidOnStderr) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> make;
        bool said;
    };
    for (const Case& c : {Case{"missing", [](const auto&) {}, false},
                          Case{"a folder", [](const auto& f) { std::filesystem::create_directory(f); }, true},
                          Case{"short", [](const auto& f) { WriteAll(f, "abc"); }, true},
                          Case{"whole", [](const auto& f) { WriteAll(f, std::string(16, '\1')); }, false}}) {
        TestGame t;
        c.make(t.Dir / "Scores.DAT");
        ::testing::internal::CaptureStderr();
        ReadHiScores(t.g(), t.g());
        const std::string err = ::testing::internal::GetCapturedStderr();
        if (c.said) {
            EXPECT_NE(err.find("Scores.DAT"), std::string::npos) << c.name;
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.name << ": " << err;
        } else {
            EXPECT_EQ(err, "") << c.name;
        }
    }
}

TEST(HiScores, SaveWritesSixteenBytesAndKeepsWhatFollows) {
    TestGame t;
    const std::string tail = "not ours\n" + std::string(70000, 'z');  // longer than one copy chunk
    WriteAll(t.Dir / "Scores.DAT", std::string(16, '\0') + tail);
    t->HiScoreTable = {10, 20, -30, 0x7FFFFFFF};
    ASSERT_TRUE(WriteHiScores(t.g(), t.g()));
    EXPECT_EQ(ReadAll(t.Dir / "Scores.DAT"), Le32(10) + Le32(20) + Le32(-30) + Le32(0x7FFFFFFF) + tail);
    // Nothing is left beside it.
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(t.Dir)) ++files;
    EXPECT_EQ(files, 1);
}

TEST(HiScores, SaveCreatesAMissingOrShortFileWholly) {
    for (std::optional<std::string> old : {std::optional<std::string>{}, std::optional<std::string>("abc")}) {
        TestGame t;
        if (old) WriteAll(t.Dir / "Scores.DAT", *old);
        t->HiScoreTable = {1, 2, 3, 4};
        ASSERT_TRUE(WriteHiScores(t.g(), t.g()));
        EXPECT_EQ(ReadAll(t.Dir / "Scores.DAT"), Le32(1) + Le32(2) + Le32(3) + Le32(4));
    }
}

TEST(HiScores, AFailedSaveSaysSoAndLeavesTheOldFile) {
    TestGame t;
    auto dir = t.Dir / "gone";
    t->P.UserDir = dir;  // a folder that does not exist: nothing can be written there
    t->HiScoreTable = {1, 2, 3, 4};
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(WriteHiScores(t.g(), t.g()));
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Scores.DAT"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_FALSE(std::filesystem::exists(dir));
}

TEST(HiScores, AFolderNamedScoresDatFailsTheSaveWithoutEndingTheProgram) {
    TestGame t;
    std::filesystem::create_directory(t.Dir / "Scores.DAT");
    ::testing::internal::CaptureStderr();
    ReadHiScores(t.g(), t.g());
    EXPECT_FALSE(WriteHiScores(t.g(), t.g()));
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("could not save"), std::string::npos) << err;
    EXPECT_TRUE(std::filesystem::is_directory(t.Dir / "Scores.DAT"));
    EXPECT_EQ(t->HiScoreTable.EasyHi, 0);
}

// A save that fails keeps the new scores for the rest of the run: the next game's read does not
// bring back the older file, the box says so once however often it fails, and the first save that
// goes through writes them.
TEST(HiScores, AFailedSaveKeepsTheScoresInMemoryAndSaysSoOnce) {
    TestGame t;
    WriteAll(t.Dir / "Scores.DAT", Le32(1) + Le32(1) + Le32(1) + Le32(1));
    ReadHiScores(t.g(), t.g());
    std::filesystem::remove(t.Dir / "Scores.DAT");
    std::filesystem::create_directory(t.Dir / "Scores.DAT");  // nothing can replace a folder
    t->HiScoreTable.NormalHi = 5000;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(WriteHiScores(t.g(), t.g()));
    ReadHiScores(t.g(), t.g());
    EXPECT_EQ(t->HiScoreTable.NormalHi, 5000);
    EXPECT_FALSE(WriteHiScores(t.g(), t.g()));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;  // one line a failed save
    EXPECT_EQ(t.Shell.Messages, std::vector<std::string>{"ハイスコアを保存出来ませんでした"});
    EXPECT_TRUE(t->HiScoresUnsaved);

    std::filesystem::remove(t.Dir / "Scores.DAT");
    ASSERT_TRUE(WriteHiScores(t.g(), t.g()));
    EXPECT_EQ(ReadAll(t.Dir / "Scores.DAT"), Le32(1) + Le32(5000) + Le32(1) + Le32(1));
    EXPECT_FALSE(t->HiScoresUnsaved);
    EXPECT_EQ(t.Shell.Messages.size(), 1u);
}

// What is on disk after a save, byte for byte and mode for mode, whatever Scores.DAT was.
TEST(HiScores, ASaveWritesExactlyTheFileItReplaces) {
    struct Case {
        const char* name;
        bool link;    // Scores.DAT is a link to the real file elsewhere
        mode_t mode;  // the real file's mode, kept
        bool sparse;  // a tail of 4 MB of hole and a byte
    } cases[] = {
        {"plain", false, 0644, false},
        {"private", false, 0600, false},
        {"link", true, 0640, false},
        {"sparse tail", false, 0644, true},
        {"link to a sparse file", true, 0604, true},
    };
    for (const Case& c : cases) {
        TestGame t;
        const std::filesystem::path real = c.link ? t.Dir / "elsewhere" / "scores" : t.Dir / "Scores.DAT";
        std::filesystem::create_directories(real.parent_path());
        const std::string tail = c.sparse ? std::string(4 << 20, '\0') + "!" : "tail";
        {
            int fd = ::open(real.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::pwrite(fd, "0123456789abcdef", 16, 0), 16);
            ASSERT_EQ(::pwrite(fd, tail.data() + tail.size() - 4, 4, 16 + static_cast<off_t>(tail.size()) - 4),
                      4);  // holes are whatever was never written
            if (!c.sparse) {
                ASSERT_EQ(::pwrite(fd, tail.data(), tail.size(), 16), static_cast<ssize_t>(tail.size()));
            }
            ::close(fd);
        }
        ::chmod(real.c_str(), c.mode);
        if (c.link) std::filesystem::create_symlink(real, t.Dir / "Scores.DAT");
        struct stat before {};
        ::stat(real.c_str(), &before);

        t->HiScoreTable = {1, 2, 3, 4};
        ASSERT_TRUE(WriteHiScores(t.g(), t.g())) << c.name;
        struct stat after {};
        ::stat(real.c_str(), &after);
        EXPECT_EQ(std::filesystem::is_symlink(t.Dir / "Scores.DAT"), c.link) << c.name;
        EXPECT_EQ(after.st_mode & 07777, c.mode) << c.name;
        EXPECT_LE(after.st_blocks, before.st_blocks) << c.name << ": holes filled in";
        const std::string bytes = ReadAll(real);
        EXPECT_EQ(bytes.substr(0, 16), Le32(1) + Le32(2) + Le32(3) + Le32(4)) << c.name;
        EXPECT_TRUE(bytes.substr(16) == tail) << c.name;
    }
}

TEST(HiScores, APlayersOwnFolderIsUsedApartFromTheGamesFilesAndStartsSilently) {
    TestGame t;
    t->P.UserDir = t.Dir / "user";
    std::filesystem::create_directory(t->P.UserDir);
    WriteAll(t.Dir / "Scores.DAT", Le32(9) + Le32(9) + Le32(9) + Le32(9));  // the game's folder: not read
    t->HiScoreTable = {5, 6, 7, 8};
    ::testing::internal::CaptureStderr();
    ReadHiScores(t.g(), t.g());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");  // no scores yet: a first game
    EXPECT_EQ(t->HiScoreTable.EasyHi, 0);
    t->HiScoreTable = {1, 2, 3, 4};
    ASSERT_TRUE(WriteHiScores(t.g(), t.g()));
    EXPECT_EQ(ReadAll(t->P.UserDir / "Scores.DAT"), Le32(1) + Le32(2) + Le32(3) + Le32(4));
    EXPECT_EQ(ReadAll(t.Dir / "Scores.DAT"), Le32(9) + Le32(9) + Le32(9) + Le32(9));
}

TEST(HiScores, WithNoPlayersFolderTheScoresLastInMemory) {
    TestGame t;
    t->P.UserDir.clear();
    t->HiScoreTable = {1, 2, 3, 4};
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(WriteHiScores(t.g(), t.g()));
    ReadHiScores(t.g(), t.g());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");  // said once, at start-up
    EXPECT_EQ(t->HiScoreTable.NormalHi, 2);
    EXPECT_EQ(t->HiScoreTable.AttackHi, 4);
    EXPECT_FALSE(std::filesystem::exists(t.Dir / "Scores.DAT"));
}

// Which field a game reads and writes back.
TEST(HiScores, FieldFollowsTheModeAndTheCheckedDifficulty) {
    struct Case {
        uint8_t startMode;
        MenuItem difficulty;
        int32_t HiScoreRec::*field;  // nullptr: no field
    };
    for (Case c : {Case{0, M::Easy, &HiScoreRec::EasyHi}, Case{0, M::Normal, &HiScoreRec::NormalHi},
                   Case{0, M::Hard, &HiScoreRec::HardHi}, Case{4, M::Easy, &HiScoreRec::AttackHi},
                   Case{4, M::Hard, &HiScoreRec::AttackHi}, Case{2, M::Normal, nullptr}, Case{3, M::Hard, nullptr}}) {
        TestGame t;
        for (MenuItem d : {M::Easy, M::Normal, M::Hard}) t.Menu.SetChecked(d, d == c.difficulty);
        t->StartMode = static_cast<StartKind>(c.startMode);
        int32_t* want = c.field ? &(t->HiScoreTable.*c.field) : nullptr;
        EXPECT_EQ(HiScoreField(t.g(), t.g()), want) << int(c.startMode) << " " << MenuInfo(c.difficulty).Name;
    }
}

TEST(HiScores, ALaterCheckedDifficultyOverridesAnEarlierOne) {
    TestGame t;
    t.Menu.SetChecked(M::Easy, true);
    t.Menu.SetChecked(M::Hard, true);
    t.Menu.SetChecked(M::Normal, false);
    EXPECT_EQ(HiScoreField(t.g(), t.g()), &t->HiScoreTable.HardHi);
}

// The options are what the game asks of its settings, whoever answers: a watched replay's or a
// test's settings may say otherwise than the window's check marks.
TEST(HiScores, TheFieldAndTheTryOutFollowTheSettingsNotTheCheckMarks) {
    struct HardAndInvincible : Settings {
        bool Wait() override { return true; }
        bool Invincible() override { return true; }
        bool Effects() override { return false; }
        bool Bgm() override { return false; }
        bool Easy() override { return false; }
        bool Normal() override { return false; }
        bool Hard() override { return true; }
    } settings;
    TestGame t;
    t.Menu.SetChecked(M::Easy, true);
    t.Menu.SetChecked(M::Hard, false);
    t.Menu.SetChecked(M::Invincible, false);
    t->P.settings = &settings;
    EXPECT_EQ(HiScoreField(t.g(), t.g()), &t->HiScoreTable.HardHi);
    EXPECT_TRUE(TryOut(t.g()));
}
// Installed, with the player's folder read-only: the scores kept there are shown all the same, the
// start says once that new ones will not be kept, and a save that fails says so once in the box.
// Root is not stopped by permissions, so it checks as the unprivileged user, in a child.
TEST(HiScores, AReadOnlyPlayersFolderStillShowsItsScoresAndSaysOnceThatNewOnesAreNotKept) {
    const auto dir = MakeTempDir("readonly");
    WriteAll(dir / "Scores.DAT", Le32(10) + Le32(20) + Le32(30) + Le32(40));
    fs::permissions(dir / "Scores.DAT", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec |
                             fs::perms::others_read | fs::perms::others_exec);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(10);
        int stderrPipe[2];
        if (::pipe(stderrPipe) != 0) ::_exit(11);
        ::dup2(stderrPipe[1], 2);
        fs::path userDir = dir;
        PrepareUserDir(userDir);
        std::cerr.flush();
        ::close(2);
        ::close(stderrPipe[1]);
        char said[1024] = {};
        const ssize_t n = ::read(stderrPipe[0], said, sizeof said - 1);
        const std::string line(said, n > 0 ? static_cast<std::size_t>(n) : 0);
        if (userDir != dir) ::_exit(1);  // the folder is kept for reading
        if (std::count(line.begin(), line.end(), '\n') != 1 || line.find("read-only") == std::string::npos) ::_exit(2);
        TestGame t;
        t->P.UserDir = userDir;
        ReadHiScores(t.g(), t.g());
        if (t->HiScoreTable.EasyHi != 10 || t->HiScoreTable.AttackHi != 40) ::_exit(3);  // the scores on disk
        t->HiScoreTable.EasyHi = 99;
        for (int game = 0; game < 3; ++game) {
            if (WriteHiScores(t.g(), t.g())) ::_exit(4);
            ReadHiScores(t.g(), t.g());
        }
        if (t->HiScoreTable.EasyHi != 99) ::_exit(5);  // the new score lasts the run
        if (t.Shell.Messages.size() != 1) ::_exit(6);  // said once, however often it fails
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    fs::permissions(dir, fs::perms::owner_all);
    fs::remove_all(dir);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the check that failed, as numbered in the test";
}

}  // namespace
