// The table compiler as the build and the designers run it, and the tables it made from content/.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>

#include "data/TableText.h"
#include "data/Tables.h"
#include "support/Fakes.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

const fs::path kProgramDir = QUILMARE_PROGRAM_DIR;
const fs::path kTablec = fs::path(QUILMARE_TOOLS_DIR) / "tablec";
const fs::path kContent = fs::path(QUILMARE_SOURCE_DIR) / "content";

// A file that cannot be opened gives no bytes rather than an error, so a missing table shows up as
// a failed comparison.
Bytes Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string SlurpText(const fs::path& file) {
    Bytes b = Slurp(file);
    return std::string(b.begin(), b.end());
}

void Spit(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// Keeps spaces and other special characters in a path from the shell. The path itself must not
// contain a single quote.
std::string Quote(const fs::path& p) {
    return "'" + p.string() + "'";
}

// Runs the tool with its diagnostics going to `log`; gives its exit status.
int Tablec(const std::string& args, const fs::path& log) {
    int status = std::system((Quote(kTablec) + " " + args + " 2>" + Quote(log)).c_str());
    // std::system gives a wait status, which has to be decoded before it can be compared with an
    // exact exit code such as 1. A tool ended by a signal gives -1, so a crash cannot pass for a
    // refusal.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Each test gets a fresh directory. Dir must be declared before Log, because members are
// initialised in that order and Log is built from it. The removal takes an error code so that a
// failure cannot throw out of the destructor.
struct TablecTest : ::testing::Test {
    fs::path Dir = MakeTempDir("tablec");
    fs::path Log = Dir / "log.txt";
    ~TablecTest() override {
        std::error_code ec;
        fs::remove_all(Dir, ec);
    }
};

}  // namespace

TEST_F(TablecTest, DumpAndCompileGiveBackAnyFileByteForByte) {
    // The fixed seed gives the same bytes on each run, so a failure can be repeated. Random bytes
    // make no sensible table, which is the point: the text form has to carry whatever a field
    // holds.
    std::mt19937 rng(99);
    const std::pair<const char*, std::size_t> files[] = {
        {"STAGE1.DAT", kStageFileSize}, {"EnemyData.DAT", kEnemyTypeFileSize}, {"EneMove.DAT", kEneMoveFileSize}};
    for (const auto& [name, size] : files) {
        SCOPED_TRACE(name);
        Bytes bytes(size);
        for (auto& b : bytes) b = static_cast<uint8_t>(rng());
        fs::path original = Dir / name;
        std::ofstream(original, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        ASSERT_EQ(Tablec("dump " + Quote(original) + " -o " + Quote(Dir / "text.txt"), Log), 0) << SlurpText(Log);
        ASSERT_EQ(Tablec("compile " + Quote(Dir / "text.txt") + " -o " + Quote(Dir / "back.DAT"), Log), 0)
            << SlurpText(Log);
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing both files' bytes.
        EXPECT_TRUE(Slurp(Dir / "back.DAT") == bytes);
    }
}

TEST_F(TablecTest, DumpRefusesAFileOfNoTableSize) {
    Spit(Dir / "odd.bin", std::string(100, 'x'));
    EXPECT_EQ(Tablec("dump " + Quote(Dir / "odd.bin"), Log), 1);
    EXPECT_NE(SlurpText(Log).find("100 bytes, not a table file"), std::string::npos) << SlurpText(Log);
}

TEST_F(TablecTest, ABuildWithAFaultySourceWritesNothingAndSaysWhere) {
    fs::path out = Dir / "out";
    // The sources depend on each other: the stage names the enemy dart, declared in types.txt,
    // which names the pattern dive, declared in moves.txt. The only fault is fire99, on the fourth
    // line of moves.txt.
    Spit(Dir / "stage.txt", "table stage\nenemy dart\n");
    Spit(Dir / "types.txt", "table types\ntype 0 dart move dive\n");
    Spit(Dir / "moves.txt", "table moves\npattern 0 dive\n  end\n  fire99\n");
    Spit(Dir / "tables.txt",
         "STAGE1.DAT stage.txt\nSTAGE2.DAT stage.txt\nSTAGE3.DAT stage.txt\nAttack.DAT stage.txt\n"
         "EnemyData.DAT types.txt\nEneMove.DAT moves.txt\n");
    std::string build = "build --manifest " + Quote(Dir / "tables.txt") + " --out " + Quote(out);
    EXPECT_EQ(Tablec(build, Log), 1);
    EXPECT_NE(SlurpText(Log).find("moves.txt:4: unknown step 'fire99'"), std::string::npos) << SlurpText(Log);
    EXPECT_FALSE(fs::exists(out / "EneMove.DAT"));
    // The stage's own source has no fault, yet its table must not appear either: the build writes
    // all or nothing.
    EXPECT_FALSE(fs::exists(out / "STAGE1.DAT"));

    // Mended, the same build writes all six, names resolved across the sources.
    Spit(Dir / "moves.txt", "table moves\npattern 0 dive\n  end\n");
    ASSERT_EQ(Tablec(build, Log), 0) << SlurpText(Log);
    for (const char* f : {"STAGE1.DAT", "STAGE2.DAT", "STAGE3.DAT", "Attack.DAT", "EnemyData.DAT", "EneMove.DAT"})
        EXPECT_TRUE(fs::exists(out / f)) << f;
    // The manifest gives both files the same source.
    EXPECT_EQ(Slurp(out / "STAGE3.DAT"), Slurp(out / "STAGE1.DAT"));
}

// ---- The shipped tables --------------------------------------------------------------------------

TEST(ShippedTables, TheBuildMadeAllSixFromContent) {
    using namespace tabletext;
    Report report;
    auto sprites = ParseSprites(SlurpText(kContent / "art/sprites.txt"), "sprites.txt", report);
    ASSERT_TRUE(sprites.has_value());
    Names names;
    // The names hold a pointer into sprites, which must outlive the compiles below. The order
    // matters too: each compile adds the names it declares for the next, patterns for the enemy
    // types and types for the stages.
    names.Sprites = &*sprites;
    auto moves = Compile(SlurpText(kContent / "tables/moves.txt"), "moves.txt", names, report);
    ASSERT_TRUE(moves.has_value());
    names.Patterns = moves->Declared;
    auto types = Compile(SlurpText(kContent / "tables/enemies.txt"), "enemies.txt", names, report);
    ASSERT_TRUE(types.has_value());
    EXPECT_EQ(Slurp(kProgramDir / "EneMove.DAT"), moves->Bytes);
    EXPECT_EQ(Slurp(kProgramDir / "EnemyData.DAT"), types->Bytes);

    // The stage files: whatever source the manifest names for each.
    names.Types = types->Declared;
    std::istringstream manifest(SlurpText(kContent / "tables/tables.txt"));
    int stages = 0;
    for (std::string file, source; manifest >> file;) {
        if (file[0] == '#') {
            // Drops the rest of a comment line, which would otherwise be read as file names.
            std::getline(manifest, source);
            continue;
        }
        manifest >> source;
        // Passes over the entries that are not stages; the two other tables were compared above.
        if (file.find("STAGE") != 0 && file != "Attack.DAT") continue;
        ++stages;
        auto stage = Compile(SlurpText(kContent / "tables" / source), source, names, report);
        ASSERT_TRUE(stage.has_value()) << source;
        EXPECT_EQ(Slurp(kProgramDir / file), stage->Bytes) << file;
    }
    EXPECT_EQ(stages, 4);
    EXPECT_TRUE(report.Errors.empty());
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(report.Warnings.empty()) << report.Warnings.front();
}

namespace {

// Follows a pattern the way the enemies take it (one step per frame; jumps and repeats move by their
// target step; an end step frees the slot after its move). Gives the frames until the end step, or
// -1 if there is none within `frames`, and the last position.
struct Walk {
    int Frames = -1;
    float X = 0, Y = 0;
    // The flags from 1 to 11 met on the way, in order and with repeats.
    std::vector<int> Volleys;
    // Turns false when the step leaves 0 to 255, by a jump or by running past the last record; the
    // walk then stops.
    bool Valid = true;
};

Walk FollowPattern(const EneMoveTable& moves, int p, float x, float y, int frames) {
    Walk w;
    int step = 0, loopFlag = 0, loopCount = 0;
    for (int f = 1; f <= frames; ++f) {
        if (step < 0 || step > 255) {
            w.Valid = false;
            return w;
        }
        const EneMoveRec& r = moves(p, step);
        bool ended = false;
        if (r.Flag >= 1 && r.Flag <= 11) w.Volleys.push_back(r.Flag);
        // The jump takes effect within the frame: the move below uses the target's increments, but
        // the target's own flag is not acted on. A jump to 2 moves by step 2 now and reads step 3
        // in the next frame.
        if (r.Flag == 253) step = static_cast<int>(std::nearbyint(r.XInc));
        if (r.Flag == 254) {
            // The first meeting loads the count from YInc, and each meeting with count left jumps
            // back to step XInc. A YInc of 2 jumps twice and goes on at the third meeting. One
            // flag and one count serve the whole walk, so a repeat inside another would share
            // them.
            if (loopFlag == 0) {
                loopCount = static_cast<int>(std::nearbyint(r.YInc));
                loopFlag = 1;
            }
            if (loopCount > 0) {
                step = static_cast<int>(std::nearbyint(r.XInc));
                --loopCount;
            } else {
                loopFlag = 0;
                // A used-up repeat stays on its own record, whose increments are a target and a
                // count, not a distance. Subtracting them here cancels the move added below, so
                // the frame leaves the position unchanged.
                x -= r.XInc;
                y -= r.YInc;
            }
        }
        if (r.Flag == 255) ended = true;
        // Checked again because a jump may have changed the step since the first check, and the
        // table is about to be read with it.
        if (step < 0 || step > 255) {
            w.Valid = false;
            return w;
        }
        x += moves(p, step).XInc;
        y += moves(p, step).YInc;
        ++step;
        w.X = x;
        w.Y = y;
        if (ended) {
            w.Frames = f;
            return w;
        }
    }
    return w;
}

}  // namespace

// What the stage script needs of its data to run a stage through: each stage reaches its boss and
// its next-stage command; ordinary enemies fly in, shoot and leave through an end step; the boss
// stays, firing, until it is destroyed.
TEST(ShippedTables, EveryStageCanBePlayedThrough) {
    auto types = std::make_unique<EnemyTypeTable>();
    auto moves = std::make_unique<EneMoveTable>();
    ASSERT_EQ(ReadEnemyTypeTable(kProgramDir / "EnemyData.DAT", *types), static_cast<long>(kEnemyTypeFileSize));
    ASSERT_EQ(ReadEneMoveTable(kProgramDir / "EneMove.DAT", *moves), static_cast<long>(kEneMoveFileSize));
    for (const char* file : {"STAGE1.DAT", "STAGE2.DAT", "STAGE3.DAT", "Attack.DAT"}) {
        SCOPED_TRACE(file);
        auto stage = std::make_unique<StageTable>();
        ASSERT_EQ(ReadStageTable(kProgramDir / file, *stage), static_cast<long>(kStageFileSize));
        // Each flag can become true only if the one before it already is, so the commands count
        // only in order: 250, a boss of type 37 to 40, 249 or 251, 247, 248. A wait that comes
        // before the boss leaves bossWait false, and a later one can still set it.
        bool bossEntered = false, bossSpawned = false, bossWait = false, cleared = false, next = false;
        int shooters = 0;
        for (int k = 0; k < kStageRecords && !next; ++k) {
            const StageRec& r = (*stage)[static_cast<std::size_t>(k)];
            SCOPED_TRACE("record " + std::to_string(k));
            if (r.No == 250) bossEntered = true;
            if (r.No == 249 || r.No == 251) bossWait = bossSpawned;
            if (r.No == 247) cleared = bossWait;
            if (r.No == 248) next = cleared;
            if (r.No == 256) {
                // X is a record number here and must point to an earlier record: at record 40, 0
                // to 39 will do.
                ASSERT_GE(r.X, 0.0f);
                ASSERT_LT(r.X, static_cast<float>(k));
            }
            // Only numbers from 0 to 238 are enemies. The commands looked at above all lie outside
            // that range, so they must be handled before this skips them.
            if (r.No < 0 || r.No >= 239) continue;
            ASSERT_LT(r.No, kEnemyTypes);
            const EnemyTypeRec& t = (*types)[static_cast<std::size_t>(r.No)];
            if (r.No <= 40) {  // 41 and up are invisible bullet sources and need no picture
                EXPECT_GT(t.Width, 0);
                EXPECT_GT(t.Height, 0);
            }
            EXPECT_GT(r.Power, 0);
            ASSERT_LT(t.MoveNo, kPatterns);
            // An X of exactly 700 is walked from 287 instead; 700 itself would lie to the right of
            // the 320-wide canvas.
            float x = r.X == 700.0f ? 287.0f : r.X;
            Walk w = FollowPattern(*moves, t.MoveNo, x, r.Y, 2000);
            ASSERT_TRUE(w.Valid);
            shooters += !w.Volleys.empty();  // some, like the needles, are too quick to shoot back
            if (r.No >= 37 && r.No <= 40) {
                bossSpawned = bossEntered;
                // -1 means that no end step came within the 2000 frames. The checks below look at
                // the position after the last of them, not at the path to it.
                EXPECT_EQ(w.Frames, -1) << "the boss must stay until it is destroyed";
                EXPECT_GE(w.Y, 0.0f);
                EXPECT_LE(w.Y + t.Height, 480.0f);
                EXPECT_GE(w.X, 0.0f);
                EXPECT_LE(w.X + t.Width, 320.0f);
            } else {
                ASSERT_GT(w.Frames, 0) << "type " << r.No << " never leaves";
                // Just touching the edge from outside counts as gone: an enemy 32 high has left at
                // Y = -32 or at Y = 480.
                bool offCanvas = w.Y >= 480 || w.Y + t.Height <= 0 || w.X >= 320 || w.X + t.Width <= 0;
                EXPECT_TRUE(offCanvas) << "type " << r.No << " ends at " << w.X << ", " << w.Y;
            }
        }
        EXPECT_GT(shooters, 10) << "a stage needs enemies that fire";
        EXPECT_TRUE(bossEntered && bossSpawned && bossWait && cleared && next)
            << "boss entrance, boss, wait for it, clear bonus, next stage: " << bossEntered << bossSpawned << bossWait
            << cleared << next;
    }
}
