// One long scripted session (all three stages, their bosses, the ending, then a score attack) played
// by the real program, compared with what it did when the expectation was recorded: the hash of
// every `state` snapshot, every `shot` picture and the whole `--trace`. It guards work on the
// program's structure: such work must leave all of them exactly as they were.
//
// The stages are the shipped tables cut short: the first records of each, then its boss section
// with every boss weakened, so a player that only sweeps and fires gets through in minutes.
//
// A change that alters the game on purpose (content, timing, a new state value) records the
// expectation anew, in the source tree, with:
//
//     QUILMARE_GOLDEN_UPDATE=1 build/tests/quilmare_qt_tests --gtest_filter='GoldenSession*'
//
// A state value added later does not break the comparison: each snapshot's hash covers only the
// values the expectation file names on its "fields" line.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/Tables.h"
#include "e2e/Session.h"

namespace {

namespace fs = std::filesystem;

const fs::path kExpectation = fs::path(QUILMARE_SOURCE_DIR) / "tests/e2e/GoldenSession.txt";

constexpr int kKeptRecords = 24;  // of each stage table, before its boss section
constexpr int kStart = 5;         // the servicing the game starts at
constexpr int kLength = 10400;    // servicings the session lasts
constexpr int kStateEvery = 100;
constexpr int kShotEvery = 500;
constexpr int kSweep = 37;          // servicings the ship runs one way before it turns
constexpr int kLeaveEnding = 8100;  // the staff roll takes keys by then
constexpr int kAttackAt = 8600;     // the title is back by then

uint64_t Fnv(std::string_view bytes, uint64_t h = 1469598103934665603ull) {
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

std::string Hex(uint64_t h) {
    std::ostringstream s;
    s << std::hex << h;
    return s.str();
}

// The first records of a stage, then everything from its boss entrance on; bosses come in weak.
void ShortenStage(const fs::path& file) {
    StageTable full{};
    ASSERT_GT(ReadStageTable(file, full), 0) << file;
    StageTable cut{};
    int to = 0;
    for (int i = 0; i < kKeptRecords; ++i) cut[static_cast<std::size_t>(to++)] = full[static_cast<std::size_t>(i)];
    int from = kKeptRecords;
    while (from < kStageRecords && full[static_cast<std::size_t>(from)].No != 250) ++from;
    ASSERT_LT(from, kStageRecords) << file << " has no boss entrance";
    for (int i = from; i < kStageRecords && to < kStageRecords; ++i) {
        StageRec r = full[static_cast<std::size_t>(i)];
        if (r.No >= 37 && r.No <= 40) r.Power = 1;
        cut[static_cast<std::size_t>(to++)] = r;
    }
    ASSERT_TRUE(WriteStageTable(file, cut));
}

// Normal game from the title; after the ending and the credits, a score attack.
std::string Script() {
    std::multimap<int, std::string> actions;  // by servicing, each servicing's in the order added
    actions.emplace(2, "menu MENU101");
    actions.emplace(kStart, "tap Space");
    actions.emplace(kStart + 2, "down X");
    actions.emplace(kLeaveEnding, "tap Space");
    actions.emplace(kAttackAt, "menu Menu404");
    for (int at = kAttackAt + 100; at < kAttackAt + 400; at += 50) actions.emplace(at, "tap Space");
    bool right = true;
    for (int at = kStart + 3; at < kLength; at += kSweep, right = !right) {
        actions.emplace(at, right ? "up Left" : "up Right");
        actions.emplace(at, right ? "down Right" : "down Left");
    }
    for (int at = kStateEvery; at <= kLength; at += kStateEvery)
        actions.emplace(at, "state s" + std::to_string(at) + ".json");
    for (int at = kShotEvery; at <= kLength; at += kShotEvery)
        actions.emplace(at, "shot p" + std::to_string(at) + ".png");
    actions.emplace(kLength + 1, "quit");
    std::string script;
    for (const auto& [at, action] : actions) script += std::to_string(at) + " " + action + "\n";
    return script;
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The trace names the session's own temporary folder; that part is not the game's doing.
std::string WithoutDir(std::string text, const std::string& dir) {
    for (std::size_t at; (at = text.find(dir)) != std::string::npos;) text.replace(at, dir.size(), "DIR");
    return text;
}

// The items the menu bar had when the expectation was recorded: one added since does not break the
// comparison either.
nlohmann::json RecordedMenuItems(const nlohmann::json& menu) {
    static const char* const kRecorded[] = {
        "Menu300", "Menu301", "Menu302", "Menu303", "Menu001", "Menu002", "Menu003", "Menu005", "Menu004",
        "Menu006", "Menu007", "Menu008", "MENU100", "MENU101", "MENU102", "MENU103", "Menu400", "Menu401",
        "Menu402", "Menu403", "Menu404", "Menu200", "Menu201", "Menu202", "Menu203", "Menu500", "Menu501",
        "Menu502", "Menu503", "Menu504", "Menu505", "Menu506", "Menu600", "Menu601", "Menu602", "Menu603"};
    nlohmann::json kept = nlohmann::json::object();
    for (const char* name : kRecorded)
        if (menu.contains(name)) kept[name] = menu[name];
    return kept;
}

struct Expectation {
    std::vector<std::string> Fields;
    std::vector<std::string> Lines;  // "NAME HASH", in order
};

Expectation ReadExpectation() {
    Expectation e;
    std::ifstream in(kExpectation);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("fields ", 0) == 0) {
            std::istringstream words(line.substr(7));
            for (std::string w; words >> w;) e.Fields.push_back(w);
        } else {
            e.Lines.push_back(line);
        }
    }
    return e;
}

}  // namespace

TEST(GoldenSessionE2E, TheLongSessionIsAsRecorded) {
    const bool update = std::getenv("QUILMARE_GOLDEN_UPDATE") != nullptr;
    Session s;
    if (!fs::exists(s.File("res/Chr.bmp"))) GTEST_SKIP() << "the program's pictures are not built";
    fs::remove(s.File("Scores.DAT"));
    for (int mode : {0, 2, 3, 4}) ShortenStage(s.File(StageFileName(static_cast<StartKind>(mode))));
    s.TimeoutSeconds = 600;
    SessionResult r = s.Run(Script(), {"--trace", "trace.txt"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;

    Expectation expected = update ? Expectation{} : ReadExpectation();
    if (update) {
        nlohmann::json first = s.State("s" + std::to_string(kStateEvery) + ".json");
        for (auto it = first.begin(); it != first.end(); ++it) expected.Fields.push_back(it.key());
    }
    ASSERT_FALSE(expected.Fields.empty()) << "no expectation in " << kExpectation;

    std::vector<std::string> got;
    std::set<std::string> scenes;
    for (int at = kStateEvery; at <= kLength; at += kStateEvery) {
        const std::string name = "s" + std::to_string(at) + ".json";
        nlohmann::json st = s.State(name);
        ASSERT_FALSE(st.is_null()) << name;
        const std::string scene = st["where"].get<std::string>() + std::to_string(st["StageNo"].get<int>()) + "/" +
                                  std::to_string(st["StartMode"].get<int>());
        if (update && !scenes.count(scene)) std::cout << at << ": " << scene << "\n";
        scenes.insert(scene);
        nlohmann::json kept = nlohmann::json::object();
        for (const std::string& f : expected.Fields) kept[f] = st.contains(f) ? st[f] : nlohmann::json();
        if (kept["Menu"].is_object()) kept["Menu"] = RecordedMenuItems(kept["Menu"]);
        got.push_back(name + " " + Hex(Fnv(kept.dump())));
    }
    for (int at = kShotEvery; at <= kLength; at += kShotEvery) {
        const std::string name = "p" + std::to_string(at) + ".png";
        Image shot = s.Shot(name);
        ASSERT_EQ(shot.Width, 320) << name;
        std::string_view pixels(reinterpret_cast<const char*>(shot.Pixels.data()), shot.Pixels.size() * sizeof(Color));
        got.push_back(name + " " + Hex(Fnv(pixels)));
    }
    got.push_back("trace.txt " + Hex(Fnv(WithoutDir(ReadAll(s.File("trace.txt")), s.Dir.string()))));

    // The session must reach what it is meant to guard.
    for (const char* scene : {"game1/0", "game2/0", "game3/0", "ending4/0", "title4/0", "game0/4"})
        EXPECT_TRUE(scenes.count(scene)) << scene;

    if (update) {
        std::ofstream out(kExpectation);
        out << "# Hashes of the long session of GoldenSessionTest.cpp; recorded anew with\n"
               "#   QUILMARE_GOLDEN_UPDATE=1 build/tests/quilmare_qt_tests --gtest_filter='GoldenSession*'\n";
        out << "fields";
        for (const std::string& f : expected.Fields) out << ' ' << f;
        out << '\n';
        for (const std::string& line : got) out << line << '\n';
        ASSERT_TRUE(out.good()) << kExpectation;
        return;
    }
    ASSERT_EQ(got.size(), expected.Lines.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], expected.Lines[i]);
}
