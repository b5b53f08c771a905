// A designer's try-outs from the command line, end to end: --mode picks the stage or score attack,
// --invincible keeps every bullet off the ship and its score out of Scores.DAT, --from-record starts
// a stage part-way; bad values are refused with one line and status 2.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>

#include "data/Tables.h"
#include "e2e/Session.h"

namespace {

std::string Script(std::initializer_list<std::string> lines) {
    std::string s;
    for (const std::string& l : lines) s += l + "\n";
    return s;
}

// The lines of a script put in the order of their servicings (a script must be in order).
std::string InOrder(const std::string& script) {
    std::vector<std::pair<int, std::string>> lines;
    std::istringstream in(script);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.emplace_back(std::stoi(line), line);
    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string out;
    for (const auto& l : lines) out += l.second + "\n";
    return out;
}

// State files every servicing from `from` to `to`, named PREFIX-N.json.
std::string StatesEvery(const std::string& prefix, int from, int to) {
    std::ostringstream s;
    for (int n = from; n <= to; ++n) s << n << " state " << prefix << "-" << n << ".json\n";
    return s.str();
}

int FirstGameServicing(const Session& s, const std::string& prefix, int from, int to) {
    for (int n = from; n <= to; ++n) {
        if (s.State(prefix + "-" + std::to_string(n) + ".json")["where"] == "game") return n;
    }
    return -1;
}

}  // namespace

TEST(TryOut, ModeChecksTheDigestItemAndPlayStartsThere) {
    struct Case {
        const char* Mode;
        const char* Item;
        int StartMode;
        int StageNo;
    };
    for (const Case& c : {Case{"1", "Menu401", 0, 1}, Case{"2", "Menu402", 2, 2}, Case{"3", "Menu403", 3, 3},
                          Case{"attack", "Menu404", 4, 0}}) {
        SCOPED_TRACE(c.Mode);
        Session s;
        SessionResult r =
            s.Run(Script({"2 state title.json", "5 tap Space", "40 state game.json", "41 quit"}), {"--mode", c.Mode});
        ASSERT_EQ(r.ExitCode, 0) << r.Err;
        nlohmann::json title = s.State("title.json"), game = s.State("game.json");
        EXPECT_EQ(title["StartMode"], c.StartMode);
        for (const char* item : {"Menu401", "Menu402", "Menu403", "Menu404"})
            EXPECT_EQ(title["Menu"][item]["Checked"], std::string(item) == c.Item) << item;
        EXPECT_EQ(game["where"], "game");
        EXPECT_EQ(game["StageNo"], c.StageNo);
        EXPECT_EQ(game["Menu"]["Menu400"]["Enabled"], false);  // DIGEST stays shut during the game
    }
}

TEST(TryOut, InvincibleKeepsEveryBulletOffTheShipAndItsScoreOutOfTheTable) {
    // The shipped stage 1 played by a ship that never moves and always fires, long enough to be hit.
    const std::string script = Script(
        {"5 tap Space", "8 down X", "700 state late.json", "701 tap Escape", "720 state title.json", "721 quit"});
    const std::string scores(16, '\0');
    struct Run {
        nlohmann::json Late, Title;
        std::string Scores;
    };
    auto play = [&](std::vector<std::string> args) {
        Session s;
        std::ofstream(s.File("Scores.DAT"), std::ios::binary) << scores;
        SessionResult r = s.Run(script, args);
        EXPECT_EQ(r.ExitCode, 0) << r.Err;
        return Run{s.State("late.json"), s.State("title.json"), s.ReadFile("Scores.DAT")};
    };
    Run mortal = play({});
    Run invincible = play({"--invincible"});

    // The ordinary ship was hit, and its score was entered.
    ASSERT_EQ(mortal.Late["where"], "game");
    ASSERT_LT(mortal.Late["MyPower"].get<double>(), 10.0);
    ASSERT_GT(mortal.Late["Score"].get<int>(), 0);
    EXPECT_NE(mortal.Scores, scores);

    // The invincible one flew through the same fire untouched, and its score stays out.
    EXPECT_EQ(invincible.Late["where"], "game");
    EXPECT_EQ(invincible.Late["MyPower"].get<double>(), 10.0);
    EXPECT_GT(invincible.Late["Score"].get<int>(), 0);
    EXPECT_EQ(invincible.Title["where"], "title");
    EXPECT_EQ(invincible.Title["HiScoreTable"]["NormalHi"], 0);
    EXPECT_EQ(invincible.Scores, scores);
    // Checked for the run, and greyed all the same.
    EXPECT_EQ(invincible.Late["Menu"]["Menu003"]["Checked"], true);
    EXPECT_EQ(invincible.Late["Menu"]["Menu003"]["Enabled"], false);
    EXPECT_EQ(mortal.Late["Menu"]["Menu003"]["Checked"], false);
}

TEST(TryOut, FromRecordStartsWhereTheWholeStageWouldHaveGot) {
    // Only waits and commands before record 6, so nothing on the canvas draws on the random numbers
    // and the two runs can be compared frame for frame.
    auto stage = std::make_unique<StageTable>();
    (*stage)[0] = {0, 0, 240, 130, 0};  // a pure wait
    (*stage)[1] = {0, 0, 247, 0, 0};    // the clear banner
    (*stage)[2] = {0, 0, 240, 200, 0};
    (*stage)[3] = {0, 0, 250, 0, 0};  // the boss's sheet
    (*stage)[4] = {0, 0, 240, 75, 0};
    (*stage)[5] = {0, 0, 240, 1, 0};
    (*stage)[6] = {0, 0, 240, 30000, 0};
    constexpr int kRecord = 6;

    // States every servicing up to `last`, one picture at `shotAt`.
    auto play = [&](std::vector<std::string> args, int last, int shotAt) {
        auto s = std::make_unique<Session>();
        EXPECT_TRUE(WriteStageTable(s->File("STAGE1.DAT"), *stage));
        SessionResult r = s->Run(InOrder("5 tap Space\n" + StatesEvery("s", 6, last) + std::to_string(shotAt) +
                                         " shot s.png\n" + std::to_string(std::max(last, shotAt) + 1) + " quit\n"),
                                 args);
        EXPECT_EQ(r.ExitCode, 0) << r.Err;
        return s;
    };
    auto whole = play({}, 520, 6);
    auto part = play({"--from-record", std::to_string(kRecord)}, 60, 45);

    int start = FirstGameServicing(*whole, "s", 6, 60);
    ASSERT_GT(start, 0);
    ASSERT_EQ(FirstGameServicing(*part, "s", 6, 60), start);
    // The servicing at which the whole stage's cursor reached the record; the try-out's first frame
    // is the frame after it.
    int reached = -1;
    for (int n = start; n <= 520 && reached < 0; ++n) {
        if (whole->State("s-" + std::to_string(n) + ".json")["AppearPos"] == kRecord) reached = n;
    }
    ASSERT_GT(reached, start);

    nlohmann::json first = part->State("s-" + std::to_string(start) + ".json");
    EXPECT_EQ(first["AppearPos"], kRecord);
    for (int d = 0; d <= 40; d += 10) {
        SCOPED_TRACE(d);
        nlohmann::json a = whole->State("s-" + std::to_string(reached + 1 + d) + ".json");
        nlohmann::json b = part->State("s-" + std::to_string(start + d) + ".json");
        for (const char* key :
             {"AppearPos", "AppearWait", "BgScrollY", "MessageTime", "MessageFlag", "Star", "StageNo", "StarWarp"})
            EXPECT_EQ(a[key], b[key]) << key;
    }
    // And it looks the same: background, banner, stars.
    auto again = play({}, 6, reached + 1 + 45 - start);
    Image a = again->Shot("s.png"), b = part->Shot("s.png");
    ASSERT_FALSE(a.Empty());
    // Below the score line, whose frame-rate figure counts in seconds of its own.
    ASSERT_EQ(a.Pixels.size(), b.Pixels.size());
    int differ = 0;
    for (std::size_t i = 16 * 320; i < a.Pixels.size(); ++i) differ += a.Pixels[i] != b.Pixels[i];
    EXPECT_EQ(differ, 0);
}

TEST(TryOut, BadValuesAreRefusedWithOneLineAndStatusTwo) {
    struct Case {
        std::vector<std::string> Args;
        const char* Says;
    };
    for (const Case& c :
         {Case{{"--mode", "4"}, "--mode"}, Case{{"--mode", "attack2"}, "--mode"},
          Case{{"--from-record", "513"}, "--from-record"}, Case{{"--from-record", "-1"}, "--from-record"},
          Case{{"--from-record", "x"}, "--from-record"}, Case{{"--edit", "stages"}, "--edit"}}) {
        SCOPED_TRACE(c.Args[0] + " " + c.Args[1]);
        Session s;
        std::string before = s.ReadFile("STAGE1.DAT");
        std::vector<std::string> args{"--data-dir", s.Dir.string()};
        args.insert(args.end(), c.Args.begin(), c.Args.end());
        SessionResult r = s.RunRaw(args);
        EXPECT_EQ(r.ExitCode, 2);
        EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << r.Err;
        EXPECT_NE(r.Err.find(c.Says), std::string::npos) << r.Err;
        EXPECT_EQ(s.ReadFile("STAGE1.DAT"), before);
    }
}
