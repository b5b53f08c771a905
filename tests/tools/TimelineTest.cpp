// The timeline tool: run on the built program's files it prints each stage's figures and its seconds
// and draws the plot; given bad input it says so in one line, exits with 2 and writes nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/BuiltContent.h"
#include "support/Fakes.h"

namespace fs = std::filesystem;

namespace {

const fs::path kTimeline = fs::path(QUILMARE_TOOLS_DIR) / "timeline";

struct Result {
    // Stays -1 unless the run exits normally; no exit code is negative, so it matches neither the
    // 0 nor the 2 the tests expect.
    int Status = -1;
    std::string Out, Err;
};

std::string ReadText(const fs::path& p) {
    // Binary, since this also reads the PNG back. A file that can't be opened gives an empty
    // string rather than an error.
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Both streams go to files in `dir`, so it must exist beforehand; each run overwrites them, which
// lets one directory serve many runs. The shell splits `args` at spaces, so a path within it must
// hold none.
Result RunTimeline(const fs::path& dir, const std::string& args) {
    const std::string cmd =
        kTimeline.string() + " " + args + " >" + (dir / "out.txt").string() + " 2>" + (dir / "err.txt").string();
    Result r;
    const int status = std::system(cmd.c_str());
    // std::system returns a wait status, not the exit code: on Linux an exit with 2 arrives as 512
    // and has to be unpacked.
    r.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.Out = ReadText(dir / "out.txt");
    r.Err = ReadText(dir / "err.txt");
    return r;
}

// Counts newlines, so "a\nb" is 1 and a last line without its newline isn't counted.
int Lines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

}  // namespace

TEST(TimelineTest, PrintsAStageSecondBySecondAndDrawsItsPlot) {
    const fs::path dir = MakeTempDir("timeline");
    const Result r = RunTimeline(
        dir, "--data-dir " + BuiltProgramDir().string() + " --stage 2 --png " + (dir / "plot.png").string());
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_NE(r.Out.find("Stage 2: "), std::string::npos) << r.Out;
    EXPECT_NE(r.Out.find("bullets a second"), std::string::npos);
    EXPECT_NE(r.Out.find("  boss 38: "), std::string::npos);
    EXPECT_NE(r.Out.find("  1 drone_r, 1 drone_l\n"), std::string::npos) << "enemies go by their names";
    // One line a second of the stage, each beginning with its second.
    EXPECT_NE(r.Out.find("\n   0      0"), std::string::npos) << r.Out.substr(0, 400);
    EXPECT_GT(Lines(r.Out), 100);
    EXPECT_EQ(r.Out.find("Stage 3: "), std::string::npos) << "a game started at stage 2 ends after it";
    const std::string png = ReadText(dir / "plot.png");
    // Stops here on a missing or tiny file, as substr(1, 3) throws on an empty string. The letters
    // follow the signature's first byte, 0x89.
    ASSERT_GT(png.size(), 100u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    fs::remove_all(dir);
}

TEST(TimelineTest, BadInputIsOneLineAndExitTwoAndNothingWritten) {
    const fs::path dir = MakeTempDir("timeline-bad");
    const fs::path broken = dir / "broken";
    fs::create_directories(broken);
    for (const char* name : {kStage1File, kStage2File, kStage3File, kAttackFile, kEnemyDataFile, kEneMoveFile})
        fs::copy_file(BuiltProgramDir() / name, broken / name);
    // Only the copy is cut short; the other files stay whole, so the stage table is what gets
    // refused.
    fs::resize_file(broken / kStage1File, 100);  // not a stage table
    const fs::path plot = dir / "plot.png";
    const std::string built = "--data-dir " + BuiltProgramDir().string();
    const struct {
        std::string Args;
        const char* Says;
    } cases[] = {
        {built + " --stage 4", "--stage"},
        {built + " --pilot nobody", "--pilot"},
        {built + " --difficulty insane", "--difficulty"},
        {built + " --frobnicate", "frobnicate"},
        {"--data-dir " + broken.string(), "is not a stage table"},
        {"--data-dir " + (dir / "nowhere").string(), "cannot read"},
        {built + " --content " + broken.string(), "no enemy types"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Args);
        // Each case asks for a plot, so its absence shows that the refusal came before any drawing
        // was written. Nothing deletes it between cases: one wrongly written fails the later cases
        // too.
        const Result r = RunTimeline(dir, c.Args + " --png " + plot.string());
        EXPECT_EQ(r.Status, 2);
        EXPECT_EQ(Lines(r.Err), 1) << r.Err;
        EXPECT_NE(r.Err.find(c.Says), std::string::npos) << r.Err;
        EXPECT_TRUE(r.Out.empty()) << r.Out;
        EXPECT_FALSE(fs::exists(plot));
    }
    fs::remove_all(dir);
}
