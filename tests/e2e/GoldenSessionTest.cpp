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

#include <algorithm>
#include <cmath>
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

// The program's folder with the stages cut short and no high scores.
void PrepareSession(Session& s) {
    fs::remove(s.File("Scores.DAT"));
    for (int mode : {0, 2, 3, 4}) ShortenStage(s.File(StageFileName(static_cast<StartKind>(mode))));
    s.TimeoutSeconds = 600;
}

// The hash of every snapshot (over `fields`), every picture and the trace the session left, and
// the scenes its snapshots were taken in.
std::vector<std::string> Hashes(const Session& s, const std::vector<std::string>& fields, std::set<std::string>& scenes,
                                bool sayScenes) {
    std::vector<std::string> got;
    for (int at = kStateEvery; at <= kLength; at += kStateEvery) {
        const std::string name = "s" + std::to_string(at) + ".json";
        nlohmann::json st = s.State(name);
        EXPECT_FALSE(st.is_null()) << name;
        if (st.is_null()) return got;
        const std::string scene = st["where"].get<std::string>() + std::to_string(st["StageNo"].get<int>()) + "/" +
                                  std::to_string(st["StartMode"].get<int>());
        if (sayScenes && !scenes.count(scene)) std::cout << at << ": " << scene << "\n";
        scenes.insert(scene);
        nlohmann::json kept = nlohmann::json::object();
        for (const std::string& f : fields) kept[f] = st.contains(f) ? st[f] : nlohmann::json();
        if (kept["Menu"].is_object()) kept["Menu"] = RecordedMenuItems(kept["Menu"]);
        got.push_back(name + " " + Hex(Fnv(kept.dump())));
    }
    for (int at = kShotEvery; at <= kLength; at += kShotEvery) {
        const std::string name = "p" + std::to_string(at) + ".png";
        Image shot = s.Shot(name);
        EXPECT_EQ(shot.Width, 320) << name;
        std::string_view pixels(reinterpret_cast<const char*>(shot.Pixels.data()), shot.Pixels.size() * sizeof(Color));
        got.push_back(name + " " + Hex(Fnv(pixels)));
    }
    got.push_back("trace.txt " + Hex(Fnv(WithoutDir(ReadAll(s.File("trace.txt")), s.Dir.string()))));
    return got;
}

}  // namespace

TEST(GoldenSessionE2E, TheLongSessionIsAsRecorded) {
    const bool update = std::getenv("QUILMARE_GOLDEN_UPDATE") != nullptr;
    Session s;
    if (!fs::exists(s.File("res/Chr.bmp"))) GTEST_SKIP() << "the program's pictures are not built";
    PrepareSession(s);
    SessionResult r = s.Run(Script(), {"--trace", "trace.txt"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;

    Expectation expected = update ? Expectation{} : ReadExpectation();
    if (update) {
        nlohmann::json first = s.State("s" + std::to_string(kStateEvery) + ".json");
        for (auto it = first.begin(); it != first.end(); ++it) expected.Fields.push_back(it.key());
    }
    ASSERT_FALSE(expected.Fields.empty()) << "no expectation in " << kExpectation;

    std::set<std::string> scenes;
    std::vector<std::string> got = Hashes(s, expected.Fields, scenes, update);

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

namespace {

// One line of the picture log (app/PictureLogFile.h).
struct LoggedPicture {
    bool Frame = false;
    bool Same = false;
    double Fraction = 0;
    std::map<std::string, std::pair<int, int>> Things;  // "E3" -> where it was drawn
};

std::vector<LoggedPicture> ReadPictureLog(const fs::path& file) {
    std::vector<LoggedPicture> pictures;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        uint64_t servicing = 0;
        uint32_t clock = 0;
        std::string kind, how;
        words >> servicing >> kind >> clock >> how;
        LoggedPicture p;
        p.Frame = kind == "frame";
        p.Same = how == "same";
        if (!p.Frame) p.Fraction = std::stod(how);
        std::string thing;
        int x = 0, y = 0;
        while (words >> thing >> x >> y) p.Things[thing] = {x, y};
        pictures.push_back(std::move(p));
    }
    return pictures;
}

// Whether p lies on the segment from a to b, as a place drawn at its floor can: inside the
// segment's box and less than a pixel and a half off its line.
bool OnSegment(std::pair<int, int> a, std::pair<int, int> b, std::pair<int, int> p) {
    auto within = [](int v, int lo, int hi) { return v >= std::min(lo, hi) && v <= std::max(lo, hi); };
    if (!within(p.first, a.first, b.first) || !within(p.second, a.second, b.second)) return false;
    const double dx = b.first - a.first, dy = b.second - a.second;
    const double length = std::hypot(dx, dy);
    if (length == 0) return p == a;
    return std::abs(dy * (p.first - a.first) - dx * (p.second - a.second)) / length < 1.5;
}

}  // namespace

// The same long session with smooth motion on: play is untouched (every snapshot, picture and the
// trace hash as recorded with it off), every frame's own picture in the window is the canvas's,
// and between two frames every thing drawn was drawn at the frame before, on its way to where the
// next frame draws it.
TEST(GoldenSessionE2E, SmoothMotionLeavesPlayAsItWasAndDrawsOnlyWhatTheFramesHold) {
    Session s;
    if (!fs::exists(s.File("res/Chr.bmp"))) GTEST_SKIP() << "the program's pictures are not built";
    PrepareSession(s);
    SessionResult r = s.Run(Script(), {"--trace", "trace.txt", "--smooth", "--picture-log", "pictures.log"});
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    Expectation expected = ReadExpectation();
    std::set<std::string> scenes;
    std::vector<std::string> got = Hashes(s, expected.Fields, scenes, false);
    ASSERT_EQ(got.size(), expected.Lines.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], expected.Lines[i]);

    const std::vector<LoggedPicture> pictures = ReadPictureLog(s.File("pictures.log"));
    int playFrames = 0, between = 0, checked = 0, offTheirWay = 0, notInTheFrame = 0, differs = 0;
    const LoggedPicture* last = nullptr;
    std::vector<const LoggedPicture*> since;  // the pictures between `last` and the next frame
    for (const LoggedPicture& p : pictures) {
        if (!p.Frame) {
            ++between;
            EXPECT_TRUE(last && !last->Things.empty()) << "a picture between frames after no frame of play";
            if (last) since.push_back(&p);
            continue;
        }
        if (!p.Same) ++differs;
        if (!p.Things.empty()) ++playFrames;
        for (const LoggedPicture* b : since) {
            for (const auto& [thing, at] : b->Things) {
                auto before = last->Things.find(thing);
                if (before == last->Things.end()) {
                    ++notInTheFrame;
                    ADD_FAILURE_AT(__FILE__, __LINE__) << thing << " drawn between frames, not at the frame before";
                    continue;
                }
                auto after = p.Things.find(thing);
                if (after == p.Things.end()) continue;  // freed since: only where it was is known
                const auto from = before->second, to = after->second;
                bool on;
                if (thing[0] == 'B') {
                    // The scroll row goes round the canvas's 480 rows.
                    on = (at.second - from.second + 480) % 480 <= (to.second - from.second + 480) % 480;
                } else if (thing[0] == 'S' && (from.first != to.first || std::abs(to.second - from.second) > 24)) {
                    continue;  // a star that came back at the other edge
                } else {
                    on = OnSegment(from, to, at);
                }
                ++checked;
                if (!on) {
                    ++offTheirWay;
                    if (offTheirWay <= 10)
                        ADD_FAILURE_AT(__FILE__, __LINE__)
                            << thing << " at " << at.first << "," << at.second << " (" << b->Fraction
                            << " of the way) off its way from " << from.first << "," << from.second << " to "
                            << to.first << "," << to.second;
                }
            }
        }
        since.clear();
        last = &p;
    }
    EXPECT_EQ(differs, 0) << "frames whose picture in the window was not the canvas";
    EXPECT_EQ(offTheirWay, 0);
    EXPECT_EQ(notInTheFrame, 0);
    // The session's screen refreshes 60 times a second, its frames come 25.6 times: a picture or so
    // between each two.
    EXPECT_GT(playFrames, 2500);
    EXPECT_GT(between, playFrames * 1.2);
    EXPECT_LT(between, playFrames * 1.5);
    EXPECT_GT(checked, between * 10);
    std::cout << playFrames << " frames of play, " << between << " pictures between them, " << checked
              << " things on their way\n";
}
