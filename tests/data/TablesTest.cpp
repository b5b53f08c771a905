// The three table files: exact bytes in, exact bytes out, and nothing lost when a file is missing,
// short, longer than its table, or cannot be written.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <random>

#include "data/Tables.h"
#include "support/Fakes.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// A file that cannot be opened yields an empty vector, not an error, because iterating a failed
// stream ends at once. A comparison with non-empty expected bytes then fails by itself.
Bytes Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Truncation makes the file exactly `bytes` long even if a longer one stood there. The stream
// closes on return, so the next reader sees the whole content.
void Spit(const fs::path& file, const Bytes& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The fixed seed makes the content repeat from run to run, so a failure can be reproduced. Each
// generator draw gives one byte, its lowest.
Bytes RandomBytes(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    Bytes b(n);
    for (auto& v : b) v = static_cast<uint8_t>(rng());
    return b;
}

// Writes the low byte first whatever the host's byte order: 0x7FC00001 becomes 01 00 C0 7F. The
// caller must leave four bytes from `at` on, since nothing checks the range.
void PutU32(Bytes& b, std::size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) b[at + static_cast<std::size_t>(k)] = static_cast<uint8_t>(v >> (8 * k));
}

// One of the three files, read and written through the real routines, with the table held opaquely
// so every test runs over all three.
struct TableFile {
    const char* Name;
    std::size_t Size;
    // The tests expect the count of table bytes found, at most Size, or -1 when there is no file.
    std::function<long(const fs::path&)> Read;                 // into the held table
    // The string receives the reason for a failure and may be null.
    std::function<bool(const fs::path&, std::string*)> Write;  // from the held table
    std::function<Bytes()> Held;                               // the held table as file bytes
    std::function<void()> Scribble;                            // fills the held table with non-zero values
};

struct Tables {
    std::unique_ptr<StageTable> Stage = std::make_unique<StageTable>();
    std::unique_ptr<EnemyTypeTable> Types = std::make_unique<EnemyTypeTable>();
    std::unique_ptr<EneMoveTable> Moves = std::make_unique<EneMoveTable>();

    // The lambdas capture `this`, so the returned entries work only while this object lives and
    // stays where it is. Entries from separate calls act on the same three tables.
    std::vector<TableFile> Files() {
        // Each Scribble decodes a full-size run of 0xAB bytes, so any byte that a later read
        // neither fills nor clears stands out from zero.
        return {
            {"STAGE1.DAT", kStageFileSize, [this](const fs::path& f) { return ReadStageTable(f, *Stage); },
             [this](const fs::path& f, std::string* e) { return WriteStageTable(f, *Stage, e); },
             [this] { return StageTableBytes(*Stage); },
             [this] { StageTableFromBytes(Bytes(kStageFileSize, 0xAB), *Stage); }},
            {"EnemyData.DAT", kEnemyTypeFileSize, [this](const fs::path& f) { return ReadEnemyTypeTable(f, *Types); },
             [this](const fs::path& f, std::string* e) { return WriteEnemyTypeTable(f, *Types, e); },
             [this] { return EnemyTypeTableBytes(*Types); },
             [this] { EnemyTypeTableFromBytes(Bytes(kEnemyTypeFileSize, 0xAB), *Types); }},
            {"EneMove.DAT", kEneMoveFileSize, [this](const fs::path& f) { return ReadEneMoveTable(f, *Moves); },
             [this](const fs::path& f, std::string* e) { return WriteEneMoveTable(f, *Moves, e); },
             [this] { return EneMoveTableBytes(*Moves); },
             [this] { EneMoveTableFromBytes(Bytes(kEneMoveFileSize, 0xAB), *Moves); }},
        };
    }
};

struct TablesFileTest : ::testing::Test {
    fs::path Dir = MakeTempDir("tables");
    Tables T;
    // A test may leave the folder read-only, which would stop the removal, so the owner's rights
    // come back first. The error-code overloads keep a failed clean-up from throwing out of the
    // destructor.
    ~TablesFileTest() override {
        std::error_code ec;
        fs::permissions(Dir, fs::perms::owner_all, ec);
        fs::remove_all(Dir, ec);
    }
    // Directory iteration has no set order, so the names are sorted to make whole listings
    // comparable.
    std::vector<fs::path> Listing() const {
        std::vector<fs::path> names;
        for (const auto& e : fs::directory_iterator(Dir)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
};

}  // namespace

TEST(StageFileName, FollowsTheStartMode) {
    // Mode 1 lies between modes that have files yet has none itself; like the values 5 and -1, it
    // must give an empty name.
    const std::pair<int, std::string> cases[] = {
        {0, "STAGE1.DAT"}, {2, "STAGE2.DAT"}, {3, "STAGE3.DAT"}, {4, "Attack.DAT"}, {1, ""}, {5, ""}, {-1, ""},
    };
    for (const auto& [mode, name] : cases)
        EXPECT_EQ(StageFileName(static_cast<StartKind>(mode)), name) << "start mode " << mode;
}

// The sizes are literals, not the kStageFileSize family, so a changed constant cannot carry the
// test along with it. They come from 513 records of 13 bytes, 50 of 11 and 12800 of 10.
TEST(TableSizes, MatchTheFiles) {
    Tables t;
    EXPECT_EQ(StageTableBytes(*t.Stage).size(), 6669u);
    EXPECT_EQ(EnemyTypeTableBytes(*t.Types).size(), 550u);
    EXPECT_EQ(EneMoveTableBytes(*t.Moves).size(), 128000u);
}

// Field order, widths and byte order, at the records the layout is easiest to get wrong: the last
// ones, and the pattern-major order of the movement table.
TEST(TableLayout, FieldsLieWhereTheFilesPutThem) {
    Tables t;
    StageRec& last = (*t.Stage)[512];
    last.X = 1.0f;   // 3F800000
    last.Y = -2.5f;  // C0200000
    last.No = -2;
    last.Counter = 0x1234;
    last.Power = 200;
    Bytes stage = StageTableBytes(*t.Stage);
    // Record 512 starts at 512 * 13 = 6656. Two floats, two 16-bit integers and one byte follow,
    // low byte first, so -2 appears as FE FF and 0x1234 as 34 12.
    EXPECT_EQ(Bytes(stage.begin() + 6656, stage.end()),
              (Bytes{0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x20, 0xC0, 0xFE, 0xFF, 0x34, 0x12, 200}));

    (*t.Types)[49] = EnemyTypeRec{-1, 0x0102, 32, 24, 7, 49, 255};
    Bytes types = EnemyTypeTableBytes(*t.Types);
    // Record 49 starts at 49 * 11 = 539 and holds four 16-bit values, then three single bytes.
    EXPECT_EQ(Bytes(types.begin() + 539, types.end()), (Bytes{0xFF, 0xFF, 0x02, 0x01, 32, 0, 24, 0, 7, 49, 255}));

    (*t.Moves)(1, 0) = EneMoveRec{1.0f, 0.0f, 3, 253};
    (*t.Moves)(0, 1) = EneMoveRec{0.0f, 1.0f, 4, 254};
    (*t.Moves)(49, 255) = EneMoveRec{-1.0f, 0.5f, 5, 255};
    Bytes moves = EneMoveTableBytes(*t.Moves);
    // The first index moves fastest: (i, j) lies at (j * 50 + i) * 10. So (1, 0) is at 10, (0, 1)
    // at 500 and (49, 255) at 127990; swapped indices would put the first two in each other's
    // place.
    EXPECT_EQ(Bytes(moves.begin() + 10, moves.begin() + 20), (Bytes{0, 0, 0x80, 0x3F, 0, 0, 0, 0, 3, 253}));
    EXPECT_EQ(Bytes(moves.begin() + 500, moves.begin() + 510), (Bytes{0, 0, 0, 0, 0, 0, 0x80, 0x3F, 4, 254}));
    EXPECT_EQ(Bytes(moves.begin() + 127990, moves.end()), (Bytes{0, 0, 0x80, 0xBF, 0, 0, 0, 0x3F, 5, 255}));
    // The three records hold 4, 4 and 5 non-zero bytes, 13 together. The count also needs a newly
    // made table to start out as zeros.
    EXPECT_EQ(std::count(moves.begin(), moves.end(), 0), 128000 - 13);  // nothing else was written

    // And back: the same bytes land in the same fields.
    Tables back;
    StageTableFromBytes(stage, *back.Stage);
    EnemyTypeTableFromBytes(types, *back.Types);
    EneMoveTableFromBytes(moves, *back.Moves);
    EXPECT_EQ((*back.Stage)[512].Counter, 0x1234);
    EXPECT_EQ((*back.Stage)[512].Y, -2.5f);
    EXPECT_EQ((*back.Types)[49].Y, 0x0102);
    // A byte field widened with its sign would come back as -1 here, and the 253 below as -3.
    EXPECT_EQ((*back.Types)[49].Score, 255);
    EXPECT_EQ((*back.Moves)(1, 0).Flag, 253);
    EXPECT_EQ((*back.Moves)(0, 1).AnimFrame, 4);
    EXPECT_EQ((*back.Moves)(49, 255).XInc, -1.0f);
}

// Every bit pattern reaches the table and the file again untouched, NaN payloads, signalling NaNs,
// negative zero and infinities included.
TEST_F(TablesFileTest, ReadingAndWritingBackGivesTheIdenticalFile) {
    // In order: a quiet NaN, a signalling NaN, a NaN with every bit set, negative zero, both
    // infinities and the smallest denormal. Code that quiets NaNs on the way would turn 7F800001
    // into 7FC00001 and fail the byte comparison.
    const uint32_t odd[] = {0x7FC00001u, 0x7F800001u, 0xFFFFFFFFu, 0x80000000u, 0xFF800000u, 0x7F800000u, 0x00000001u};
    unsigned seed = 1;
    for (TableFile& f : T.Files()) {
        SCOPED_TRACE(f.Name);
        Bytes original = RandomBytes(f.Size, seed++);
        // Plant the odd floats at the start and in the last record (the stage and movement tables
        // begin each record with two floats; in the type table they are just bytes).
        for (std::size_t k = 0; k < std::size(odd); ++k) PutU32(original, 4 * k, odd[k]);
        // Stage records are 13 bytes long, so 6669 - 13 = 6656 is the last one's first float; 10
        // does the same for the movement table. In the type table the spot is one byte into its
        // last 11-byte record.
        PutU32(original, f.Size - (f.Size == kStageFileSize ? 13 : 10), 0x7FA12345u);
        fs::path file = Dir / f.Name;
        Spit(file, original);

        ::testing::internal::CaptureStderr();
        EXPECT_EQ(f.Read(file), static_cast<long>(f.Size));
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(f.Held(), original);

        fs::path copy = Dir / (std::string("copy-") + f.Name);
        // A successful write must leave the caller's string alone, which an initially empty string
        // could not show.
        std::string error = "untouched";
        EXPECT_TRUE(f.Write(copy, &error));
        EXPECT_EQ(error, "untouched");
        EXPECT_EQ(Slurp(copy), original);
        // Covers two more paths at once: replacing a file that exists, and passing no place for
        // the error.
        EXPECT_TRUE(f.Write(file, nullptr));
        EXPECT_EQ(Slurp(file), original);
    }
    // The temporary files of the atomic writes are all gone.
    EXPECT_EQ(Listing().size(), 6u);
}

TEST_F(TablesFileTest, MissingEmptyOrShortFilesReadWhatIsThereAndZeroTheRest) {
    struct Case {
        const char* What;
        long Length;  // -1: no file at all
        long Found;
    };
    for (TableFile& f : T.Files()) {
        const long size = static_cast<long>(f.Size);
        // Half the stage file is 3334 bytes, which is 256 records and 6 bytes, so the part of a
        // broken record that is there must be kept too. A file 7 bytes too long still reports only
        // the table's size.
        const Case cases[] = {
            {"missing", -1, -1},          {"empty", 0, 0},
            {"half", size / 2, size / 2}, {"one short", size - 1, size - 1},
            {"whole", size, size},        {"longer", size + 7, size},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(f.Name) + ", " + c.What);
            fs::path file = Dir / f.Name;
            // Clears what an earlier case left, so that "missing" means missing wherever it stands
            // in the list. Removing a file that is not there is no error.
            fs::remove(file);
            Bytes content = RandomBytes(static_cast<std::size_t>(std::max(c.Length, 0L)), 7);
            if (c.Length >= 0) Spit(file, content);
            // With the table full of non-zero values, the zeros expected below can only come from
            // the read itself.
            f.Scribble();

            ::testing::internal::CaptureStderr();
            EXPECT_EQ(f.Read(file), c.Found);
            std::string said = ::testing::internal::GetCapturedStderr();

            Bytes expected(f.Size, 0);
            std::copy_n(content.begin(), std::min<std::size_t>(content.size(), f.Size), expected.begin());
            EXPECT_EQ(f.Held(), expected);
            // A longer file counts as complete and is read silently. Anything less gives exactly
            // one line with the file's name and the count, such as " 3334 of 6669"; a missing file
            // is reported as 0, though Read returns -1.
            if (c.Found >= size) {
                EXPECT_EQ(said, "");
            } else {
                EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
                EXPECT_NE(said.find(f.Name), std::string::npos) << said;
                std::string count = " " + std::to_string(std::max(c.Found, 0L)) + " of " + std::to_string(size);
                EXPECT_NE(said.find(count), std::string::npos) << said;
            }
        }
    }
}

TEST_F(TablesFileTest, WritingKeepsTheTailOfALongerFile) {
    for (TableFile& f : T.Files()) {
        SCOPED_TRACE(f.Name);
        fs::path file = Dir / f.Name;
        Bytes old = RandomBytes(f.Size + 1000, 3);
        Spit(file, old);
        f.Scribble();
        ASSERT_TRUE(f.Write(file, nullptr));
        Bytes now = Slurp(file);
        // This must stop the test, because the ranges below would run past the end of a shorter
        // vector.
        ASSERT_EQ(now.size(), f.Size + 1000);
        EXPECT_EQ(Bytes(now.begin(), now.begin() + static_cast<long>(f.Size)), f.Held());
        EXPECT_EQ(Bytes(now.begin() + static_cast<long>(f.Size), now.end()),
                  Bytes(old.begin() + static_cast<long>(f.Size), old.end()));
    }
}

TEST_F(TablesFileTest, WritingCreatesAMissingFileWithTheTableAlone) {
    for (TableFile& f : T.Files()) {
        SCOPED_TRACE(f.Name);
        f.Scribble();
        ASSERT_TRUE(f.Write(Dir / f.Name, nullptr));
        EXPECT_EQ(Slurp(Dir / f.Name), f.Held());
    }
}

namespace {

// Runs `body` with the largest file this process may write cut down to `limit` bytes, so that a write
// fails halfway (with EFBIG) even for a user whom folder permissions do not stop.
void WithFileSizeLimit(rlim_t limit, const std::function<void()>& body) {
    rlimit saved{};
    // A failed assertion leaves only this helper, without running `body`, so callers need a
    // starting value that makes their own checks fail.
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process; when it is ignored, the write call fails with EFBIG
    // instead.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit cut = saved;
    // Only the soft limit drops. The hard limit stays, so an ordinary user may raise the soft one
    // again afterwards.
    cut.rlim_cur = limit;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &cut), 0);
    body();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // The signal is restored after the limit, so it stays ignored for as long as the cut is in
    // force.
    std::signal(SIGXFSZ, oldHandler);
}

}  // namespace

TEST_F(TablesFileTest, AFailedWriteKeepsTheOldFileAndSaysWhy) {
    for (TableFile& f : T.Files()) {
        SCOPED_TRACE(f.Name);
        fs::path file = Dir / f.Name;
        Bytes old = RandomBytes(f.Size, 11);
        Spit(file, old);
        f.Scribble();
        std::string error;
        // Starts as true so that a write that never ran cannot pass for a failed one.
        bool written = true;
        ::testing::internal::CaptureStderr();
        // The limit covers every file the process writes, including the one capturing stderr, so
        // the message must fit as well: 275 bytes for the type table.
        WithFileSizeLimit(f.Size / 2, [&] { written = f.Write(file, &error); });
        std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(written);
        EXPECT_EQ(Slurp(file), old);
        EXPECT_NE(error.find(f.Name), std::string::npos) << error;
        EXPECT_NE(error.find(std::strerror(EFBIG)), std::string::npos) << error;
        EXPECT_NE(said.find(error), std::string::npos) << said;
        EXPECT_EQ(Listing(), std::vector<fs::path>{f.Name}) << "no temporary file is left behind";
        // The listing check expects one name alone, so each table's file goes before the next
        // round.
        fs::remove(file);
    }
}

namespace {

// Runs `write` where the folder refuses new files: with the folder made read-only, or, for root (whom
// permissions do not stop), in a child process that has dropped to the unprivileged user. Gives the
// result of the write and its reason.
std::pair<bool, std::string> WriteInUnwritableFolder(const fs::path& dir,
                                                     const std::function<bool(std::string*)>& write) {
    std::string error;
    if (::geteuid() != 0) {
        // Read and search rights still let existing files be opened, but no entry can be created,
        // renamed or removed.
        fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
        bool ok = write(&error);
        fs::permissions(dir, fs::perms::owner_all);
        return {ok, error};
    }
    int pipe[2];
    // Trouble in the set-up is reported as a successful write, so that the caller, which expects a
    // failure, does not mistake it for one.
    if (::pipe(pipe) != 0) return {true, "no pipe"};
    // The child works on a copy of the memory, held table included. Its `error` never reaches the
    // parent, so the result travels through the pipe.
    pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe[0]);
        // The group has to change first, since after setuid the process no longer has the right to
        // do it. Leaving by _exit keeps the child from running the parent's exit handlers or
        // flushing its copied buffers.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
        bool ok = write(&error);
        std::string report = (ok ? "1" : "0") + error;
        ssize_t n = ::write(pipe[1], report.data(), report.size());
        ::_exit(n == static_cast<ssize_t>(report.size()) ? 0 : 3);
    }
    ::close(pipe[1]);
    std::string report;
    char buf[512];
    // Reading ends only when every write end is closed: the parent's just above, the child's when
    // it exits. Draining the pipe before waitpid also means that a long report cannot block the
    // child while the parent waits for it.
    for (ssize_t n; (n = ::read(pipe[0], buf, sizeof buf)) > 0;) report.append(buf, static_cast<std::size_t>(n));
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || report.empty()) return {true, "child failed"};
    // The first character is the result and the rest is the reason, as the child put them
    // together.
    return {report[0] == '1', report.substr(1)};
}

}  // namespace

TEST_F(TablesFileTest, AWriteIntoAnUnwritableFolderKeepsTheOldFile) {
    for (TableFile& f : T.Files()) {
        SCOPED_TRACE(f.Name);
        fs::path file = Dir / f.Name;
        Bytes old = RandomBytes(f.Size, 5);
        Spit(file, old);
        f.Scribble();
        ::testing::internal::CaptureStderr();
        auto [written, error] = WriteInUnwritableFolder(Dir, [&](std::string* e) { return f.Write(file, e); });
        // A forked child inherits the redirected stderr, so its message lands in this capture too.
        std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(written);
        EXPECT_EQ(Slurp(file), old);
        EXPECT_NE(error.find(std::strerror(EACCES)), std::string::npos) << error;
        EXPECT_NE(said.find(error), std::string::npos) << said;
    }
}

TEST_F(TablesFileTest, AWriteIntoAMissingFolderFails) {
    for (TableFile& f : T.Files()) {
        SCOPED_TRACE(f.Name);
        std::string error;
        ::testing::internal::CaptureStderr();
        // The write must not create the folder on its own; the system's reason has to reach the
        // caller.
        EXPECT_FALSE(f.Write(Dir / "no such folder" / f.Name, &error));
        ::testing::internal::GetCapturedStderr();
        EXPECT_NE(error.find(std::strerror(ENOENT)), std::string::npos) << error;
    }
}

TEST_F(TablesFileTest, AFolderWhereTheFileShouldBeIsNeitherReadNorReplaced) {
    for (TableFile& f : T.Files()) {
        SCOPED_TRACE(f.Name);
        fs::path file = Dir / f.Name;
        fs::create_directory(file);
        f.Scribble();
        std::string error;
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(f.Write(file, &error));
        ::testing::internal::GetCapturedStderr();
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
        EXPECT_TRUE(fs::is_directory(file));
        // This removes a directory only while it is empty, so it would throw if the refused write
        // had left something inside.
        fs::remove(file);
    }
}
