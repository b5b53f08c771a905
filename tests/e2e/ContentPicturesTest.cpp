// The game itself, on pictures: each stage at its busiest moment (the shipped tables, on Easy, a
// sweeping player holding fire) and each boss fight (a test stage that brings the boss at once).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iostream>
#include <set>
#include <sstream>

#include "core/Resources.h"
#include "core/StagePlan.h"
#include "core/Vocabulary.h"
#include "data/Tables.h"
#include "e2e/Session.h"

namespace {

// Holds fire and the fan shot, and sweeps the ship left and right, from servicing `from` to `to`.
std::string SweepingPlayer(int from, int to) {
    std::ostringstream s;
    s << from << " down X\n" << from + 1 << " tap Z\n";
    bool right = true;
    for (int at = from + 2; at + 24 < to; at += 26) {
        s << at << " down " << (right ? "Right" : "Left") << "\n";
        s << at + 24 << " up " << (right ? "Right" : "Left") << "\n";
        right = !right;
    }
    return s.str();
}

// The pictures are kept for a reader in one folder: quilmare-pictures in the temporary folder.
std::string Keep(const Session& s, const std::string& shot, const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / "quilmare-pictures";
    std::filesystem::create_directories(dir);
    auto to = dir / (name + ".png");
    std::filesystem::copy_file(s.File(shot), to, std::filesystem::copy_options::overwrite_existing);
    return to.string();
}

int Count(const nlohmann::json& slots, const char* field, int value) {
    return static_cast<int>(
        std::count_if(slots.begin(), slots.end(), [&](const auto& s) { return s[field] == value; }));
}

// Pixels that are neither black nor the dark blues of the starfield background.
int BrightPixels(const Image& shot, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = std::max(0, y0); y < std::min(480, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(320, x1); ++x) {
            Color c = shot.Pixels[static_cast<std::size_t>(y * 320 + x)];
            int r = c & 0xFF, g = c >> 8 & 0xFF, b = c >> 16 & 0xFF;
            n += std::max({r, g, b}) > 110;
        }
    return n;
}

struct Stage {
    const char* Name;
    const char* StartMenu;  // the DIGEST item that starts this stage
    int MinEnemies;         // at its busiest moment
};

}  // namespace

// Pictures every 100 frames over the first two minutes of each stage, and the one with the most
// enemies in it is the stage's busiest moment.
TEST(ContentPictures, EachStageAtItsBusiestMoment) {
    const Stage stages[] = {
        {"stage1", "Menu401", 8},
        {"stage2", "Menu402", 8},
        {"stage3", "Menu403", 8},
        {"attack", "Menu404", 8},
    };
    constexpr int kStart = 5, kEvery = 100, kLast = 3000;
    for (const auto& b : stages) {
        SCOPED_TRACE(b.Name);
        Session s;
        std::ostringstream script;
        script << "2 menu MENU101\n3 menu " << b.StartMenu << "\n" << kStart << " tap Space\n";
        std::string player = SweepingPlayer(kStart + 1, kStart + kLast);
        std::istringstream lines(player);
        std::string line;
        int nextShot = kEvery;
        while (std::getline(lines, line)) {
            int at = std::stoi(line);
            for (; kStart + nextShot <= at && nextShot <= kLast; nextShot += kEvery)
                script << kStart + nextShot << " shot f" << nextShot << ".png\n"
                       << kStart + nextShot << " state f" << nextShot << ".json\n";
            script << line << "\n";
        }
        script << kStart + kLast + 1 << " quit\n";
        auto r = s.Run(script.str());
        ASSERT_EQ(r.ExitCode, 0) << r.Err;
        // A frame right after a hit shows a bare canvas under the later layers, so a moment counts only
        // where every live enemy wholly on the canvas shows on its picture.
        int best = -1, bestEnemies = -1, bestBullets = 0;
        for (int f = kEvery; f < nextShot; f += kEvery) {
            std::string name = "f" + std::to_string(f);
            auto st = s.State(name + ".json");
            if (st.is_null() || st["where"] != "game") continue;
            Image shot = s.Shot(name + ".png");
            ASSERT_EQ(shot.Width, 320);
            int enemies = 0;
            bool allShown = true;
            for (const auto& e : st["Enemy"]) {
                if (e["Mode"] != 1) continue;
                ++enemies;
                int x = static_cast<int>(e["X"].get<double>()), y = static_cast<int>(e["Y"].get<double>());
                if (e["Kind"].get<int>() > 36 || x < 0 || y < 16 || x > 288 || y > 448) continue;
                allShown = allShown && BrightPixels(shot, x, y, x + 32, y + 32) > 20;
            }
            if (allShown && enemies > bestEnemies) {
                best = f, bestEnemies = enemies, bestBullets = Count(st["EneShot"], "Flag", 1);
            }
        }
        ASSERT_GT(best, 0) << "no picture of the game";
        std::cout << b.Name << ": busiest at frame " << best << " with " << bestEnemies << " enemies and "
                  << bestBullets << " bullets, picture " << Keep(s, "f" + std::to_string(best) + ".png", b.Name)
                  << "\n";
        EXPECT_GE(bestEnemies, b.MinEnemies);
    }
}

namespace {

StageRec Command(int no, int counter = 0) {
    return {0, 0, static_cast<int16_t>(no), static_cast<int16_t>(counter), 0};
}

// A stage that brings one boss at once and never lets it go.
void WriteBossStage(Session& s, const char* file, int kind, float x, float y, uint8_t power = 255) {
    StageTable t{};
    t[0] = Command(240, 10);
    t[1] = Command(250);
    t[2] = {x, y, static_cast<int16_t>(kind), 1, power};
    t[3] = Command(249);
    ASSERT_TRUE(WriteStageTable(s.File(file), t));
}

// The live boss of kind `kind` in a state (the last such enemy); null when there is none.
const nlohmann::json* Boss(const nlohmann::json& st, int kind) {
    const auto enemies = st.find("Enemy");
    if (enemies == st.end()) return nullptr;
    const nlohmann::json* boss = nullptr;
    for (const auto& e : *enemies)
        if (e["Mode"] == 1 && e["Kind"] == kind) boss = &e;
    return boss;
}

struct BossCase {
    const char* Name;
    int Kind;
    const char* StartMenu;
    const char* File;
    float X, Y;
    int Width, Height;
};

}  // namespace

TEST(ContentPictures, EachBossFight) {
    const BossCase bosses[] = {
        {"bastion", 37, "Menu401", "STAGE1.DAT", 55, -150, 210, 150},
        {"reaver", 38, "Menu402", "STAGE2.DAT", 40, -160, 160, 160},
        {"bastion-mk2", 40, "Menu403", "STAGE3.DAT", 55, -150, 210, 150},
        {"leviathan", 39, "Menu403", "STAGE3.DAT", 10, -200, 300, 200},
    };
    for (const auto& b : bosses) {
        SCOPED_TRACE(b.Name);
        Session s;
        WriteBossStage(s, b.File, b.Kind, b.X, b.Y);
        const int at = 5 + 160;  // the boss has come down and opened fire
        std::ostringstream script;
        script << "2 menu " << b.StartMenu << "\n5 tap Space\n"
               << SweepingPlayer(6, at) << at << " shot boss.png\n"
               << at << " state boss.json\n"
               << at + 1 << " quit\n";
        auto r = s.Run(script.str());
        ASSERT_EQ(r.ExitCode, 0) << r.Err;
        auto st = s.State("boss.json");
        const nlohmann::json* boss = Boss(st, b.Kind);
        ASSERT_NE(boss, nullptr) << "the boss is on the canvas";
        int x = static_cast<int>((*boss)["X"].get<double>()), y = static_cast<int>((*boss)["Y"].get<double>());
        EXPECT_GE(y, 0);
        Image shot = s.Shot("boss.png");
        ASSERT_EQ(shot.Width, 320);
        int bright = BrightPixels(shot, x, y, x + b.Width, y + b.Height);
        std::cout << b.Name << " at " << x << ", " << y << ": " << bright << " bright pixels, "
                  << Count(st["EneShot"], "Flag", 1) << " bullets, picture " << Keep(s, "boss.png", b.Name) << "\n";
        EXPECT_GT(bright, b.Width * b.Height / 8) << "the boss shows on the picture";
        EXPECT_GT(Count(st["EneShot"], "Flag", 1), 0) << "and it is firing";
        if (b.Kind == 39) {
            EXPECT_TRUE(st["StarWarp"].get<bool>());
        }
    }
}

namespace {

// A picture of the program's own, as the build put it beside the program.
Image Resource(const std::string& name) {
    Image img;
    EXPECT_TRUE(DecodeBmp(ProgramDirectory() / "res" / (name + ".bmp"), img)) << name;
    return img;
}

// The share of a strip at the canvas's left edge that shows `background` (black for none), at the
// scroll row that fits it best.
double BackgroundShown(const Image& shot, const Image* background) {
    double best = 0;
    for (int row = 0; row < (background ? 480 : 1); ++row) {
        int same = 0, all = 0;
        for (int y = 30; y < 420; ++y)
            for (int x = 0; x < 24; ++x, ++all) {
                const Color want = background ? background->At(x, ((y - row) % 480 + 480) % 480) : kBlack;
                same += shot.At(x, y) == want;
            }
        best = std::max(best, static_cast<double>(same) / all);
    }
    return best;
}

// The share of the boss's drawn pixels (those its mask lets through) that show the sheet's cell.
double BossShown(const Image& shot, const Image& sheet, int bx, int by, int w, int h) {
    int same = 0, all = 0;
    for (int j = 0; j < h && by + j < 480; ++j)
        for (int i = 0; i < w && bx + i < 320; ++i) {
            if (by + j < 0 || bx + i < 0 || sheet.At(i, h + j) != kBlack) continue;
            ++all;
            same += shot.At(bx + i, by + j) == sheet.At(i, j);
        }
    return all ? static_cast<double>(same) / all : 0;
}

// What a session of the game leaves that play decides: its snapshots without the menu's marks
// (the option's own mark differs, of course), the trace without the session's folder, the replay.
struct PlayRecord {
    std::vector<nlohmann::json> States;
    std::string Trace, Replay;
};

PlayRecord Played(const Session& s, const std::vector<std::string>& states) {
    PlayRecord p;
    for (const std::string& name : states) {
        nlohmann::json st = s.State(name);
        if (st.is_object()) st.erase("Menu");
        p.States.push_back(std::move(st));
    }
    p.Trace = s.ReadFile("trace.txt");
    for (std::size_t at; (at = p.Trace.find(s.Dir.string())) != std::string::npos;)
        p.Trace.erase(at, s.Dir.string().size());
    p.Replay = s.ReadFile("game.qrp");
    return p;
}

enum class Turn { Off, Argument, Menu, Settings };

// Script lines in servicing order (the lines of one servicing keep theirs).
std::string InOrder(const std::string& script) {
    std::istringstream in(script);
    std::vector<std::pair<int, std::string>> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.emplace_back(std::stoi(line), line);
    std::stable_sort(lines.begin(), lines.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string out;
    for (const auto& [at, line] : lines) out += line + "\n";
    return out;
}

// Runs `script` (which may choose the option from the menu at servicing 2) in a session of its own.
PlayRecord PlayWith(Turn turn, const std::string& script, const std::vector<std::string>& states,
                    const std::function<void(Session&)>& prepare, Image* shot, const char* shotName) {
    Session s;
    prepare(s);
    std::vector<std::string> args{"--trace", "trace.txt", "--record", "game.qrp"};
    if (turn == Turn::Argument) args.push_back("--stage-pictures");
    if (turn == Turn::Settings) std::ofstream(s.File("quilmare.conf")) << "[General]\nStagePictures=true\n";
    SessionResult r = s.Run(InOrder((turn == Turn::Menu ? "2 menu Menu710\n" : "") + script), args);
    EXPECT_EQ(r.ExitCode, 0) << r.Err;
    if (turn == Turn::Menu) {
        EXPECT_NE(s.ReadFile("quilmare.conf").find("StagePictures=true"), std::string::npos) << "kept for the next run";
    }
    *shot = s.Shot(shotName);
    return Played(s, states);
}

void ExpectSamePlay(const PlayRecord& off, const PlayRecord& on) {
    ASSERT_EQ(off.States.size(), on.States.size());
    for (std::size_t i = 0; i < off.States.size(); ++i) {
        EXPECT_FALSE(off.States[i].is_null());
        EXPECT_EQ(off.States[i], on.States[i]) << "snapshot " << i;
    }
    EXPECT_FALSE(off.Trace.empty());
    EXPECT_EQ(off.Trace, on.Trace);
    EXPECT_FALSE(off.Replay.empty());
    EXPECT_EQ(off.Replay, on.Replay) << "the replays, checkpoints and all, are one";
}

}  // namespace

// The stage pictures change what each stage shows behind play, and nothing of play: the same
// scripted game, with them off and on (chosen on the command line, from the menu or in the
// settings file), leaves the same snapshots, the same trace and the same replay. Off, each stage
// shows the picture it always has.
TEST(ContentPictures, StagePicturesShowEachStagesOwnBackgroundAndChangeNothingOfPlay) {
    struct Case {
        const char* Name;
        const char* StartMenu;
        const char* Own;
        const char* Shared;  // nullptr: black
        Turn On;
    };
    const Case cases[] = {
        {"stage1", "Menu401", "104", "101", Turn::Argument},
        {"stage2", "Menu402", "105", nullptr, Turn::Menu},
        {"stage3", "Menu403", "106", "101", Turn::Settings},
        {"attack", "Menu404", "107", nullptr, Turn::Argument},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::ostringstream play;
        play << "3 menu " << c.StartMenu << "\n5 tap Space\n"
             << SweepingPlayer(6, 300) << "100 state s100.json\n200 state s200.json\n300 state s300.json\n"
             << "300 shot f300.png\n301 tap Escape\n305 quit\n";
        const std::vector<std::string> states{"s100.json", "s200.json", "s300.json"};
        Image offShot, onShot;
        const auto nothing = [](Session&) {};
        const PlayRecord off = PlayWith(Turn::Off, play.str(), states, nothing, &offShot, "f300.png");
        const PlayRecord on = PlayWith(c.On, play.str(), states, nothing, &onShot, "f300.png");
        ExpectSamePlay(off, on);

        const Image own = Resource(c.Own);
        const Image shared = c.Shared ? Resource(c.Shared) : Image{};
        const Image* sharedOrBlack = c.Shared ? &shared : nullptr;
        ASSERT_EQ(offShot.Width, 320);
        ASSERT_EQ(onShot.Width, 320);
        EXPECT_GT(BackgroundShown(offShot, sharedOrBlack), 0.6) << "off: the stage's usual picture";
        EXPECT_LT(BackgroundShown(offShot, &own), 0.3);
        EXPECT_GT(BackgroundShown(onShot, &own), 0.6) << "on: the stage's own picture";
        EXPECT_LT(BackgroundShown(onShot, sharedOrBlack), 0.3);
    }
}

// With the stage pictures, stage 3's boss entrance loads stage 3's own sheet: its mid-boss is drawn
// from it, where the same cell of Bastion's sheet was drawn without them; play is the same.
TEST(ContentPictures, StagePicturesGiveStageThreesMidBossAPictureOfItsOwn) {
    const int at = 5 + 160;
    std::ostringstream play;
    play << "3 menu Menu403\n5 tap Space\n"
         << at << " shot boss.png\n"
         << at << " state boss.json\n"
         << at + 1 << " tap Escape\n"
         << at + 5 << " quit\n";
    const auto stage = [](Session& s) { WriteBossStage(s, "STAGE3.DAT", 40, 55, -150); };
    Image offShot, onShot;
    const PlayRecord off = PlayWith(Turn::Off, play.str(), {"boss.json"}, stage, &offShot, "boss.png");
    const PlayRecord on = PlayWith(Turn::Argument, play.str(), {"boss.json"}, stage, &onShot, "boss.png");
    ExpectSamePlay(off, on);
    const nlohmann::json* boss = Boss(on.States.at(0), 40);
    ASSERT_NE(boss, nullptr) << "the mid-boss is on the canvas";
    const int x = static_cast<int>((*boss)["X"].get<double>()), y = static_cast<int>((*boss)["Y"].get<double>());
    const Image bastion = Resource("200"), own = Resource("203");
    EXPECT_GT(BossShown(offShot, bastion, x, y, 210, 150), 0.8);
    EXPECT_LT(BossShown(offShot, own, x, y, 210, 150), 0.4);
    EXPECT_GT(BossShown(onShot, own, x, y, 210, 150), 0.8);
    EXPECT_LT(BossShown(onShot, bastion, x, y, 210, 150), 0.4);
}

namespace {

// One row of a boss sheet's cells, sprite over mask, as a sheet of its own.
Image CellRow(const Image& sheet, int row, int w, int h) {
    Image out;
    out.Width = w;
    out.Height = 2 * h;
    out.Pixels.resize(static_cast<std::size_t>(w) * 2 * h);
    for (int y = 0; y < 2 * h; ++y)
        for (int x = 0; x < w; ++x)
            out.Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] =
                sheet.At(x, 2 * row * h + y);
    return out;
}

}  // namespace

// With the stage pictures a boss is drawn worn as the player's shots bring its hit points down: the
// row of its sheet a picture shows follows the share of the hit points left. Without them it stays
// whole to the end, and play is the same either way.
TEST(ContentPictures, StagePicturesShowABossWornAsItWeakens) {
    constexpr int kPower = 150, kFirst = 120, kEvery = 15, kLast = 900;
    std::ostringstream play;
    // Under the boss's middle, firing straight up.
    play << "2 menu Menu401\n5 tap Space\n6 down X\n";
    std::vector<std::string> states;
    for (int at = kFirst; at <= kLast; at += kEvery) {
        play << at << " state s" << at << ".json\n" << at << " shot s" << at << ".png\n";
        states.push_back("s" + std::to_string(at) + ".json");
    }
    play << kLast + 1 << " quit\n";
    const auto stage = [](Session& s) { WriteBossStage(s, "STAGE1.DAT", 37, 55, -150, kPower); };
    std::vector<Image> offShots, onShots;
    const auto run = [&](Turn turn, std::vector<Image>& shots) {
        Session s;
        stage(s);
        std::vector<std::string> args{"--trace", "trace.txt", "--invincible"};
        if (turn == Turn::Argument) args.push_back("--stage-pictures");
        SessionResult r = s.Run(play.str(), args);
        EXPECT_EQ(r.ExitCode, 0) << r.Err;
        for (const std::string& name : states) shots.push_back(s.Shot(name.substr(0, name.size() - 5) + ".png"));
        return Played(s, states);
    };
    const PlayRecord off = run(Turn::Off, offShots);
    const PlayRecord on = run(Turn::Argument, onShots);
    ASSERT_EQ(off.States.size(), on.States.size());
    for (std::size_t i = 0; i < off.States.size(); ++i) EXPECT_EQ(off.States[i], on.States[i]) << states[i];
    EXPECT_EQ(off.Trace, on.Trace);

    const Image plain = Resource("200"), worn = Resource(std::string(StageBossSheet(1, true)));
    std::vector<Image> rows;
    for (int row = 0; row <= kBossWearRows; ++row) rows.push_back(CellRow(worn, row, 210, 150));
    std::set<int> rowsSeen;
    for (std::size_t i = 0; i < states.size(); ++i) {
        const nlohmann::json* boss = Boss(on.States[i], 37);
        if (!boss) continue;
        const int x = static_cast<int>((*boss)["X"].get<double>()), y = static_cast<int>((*boss)["Y"].get<double>());
        const double left = (*boss)["Hp"].get<double>() / (kPower * 2.0);
        const int row = left > 2.0 / 3 ? 0 : left > 1.0 / 3 ? 1 : 2;
        if (y < -100) continue;  // too little of it on the canvas yet
        // A bullet that has just hit the ship leaves a bare canvas under it for that frame.
        if (BossShown(offShots[i], plain, x, y, 210, 150) < 0.5) continue;
        SCOPED_TRACE(states[i]);
        // The row the picture shows is the one it matches best, and it matches it nearly whole.
        int shown = 0;
        double best = 0;
        for (int r = 0; r <= kBossWearRows; ++r) {
            const double share = BossShown(onShots[i], rows[static_cast<std::size_t>(r)], x, y, 210, 150);
            if (share > best) best = share, shown = r;
        }
        EXPECT_EQ(shown, row) << "hit points " << (*boss)["Hp"];
        EXPECT_GT(best, 0.95);
        EXPECT_GT(BossShown(offShots[i], plain, x, y, 210, 150), 0.95) << "without them the boss stays whole";
        rowsSeen.insert(row);
    }
    EXPECT_EQ(rowsSeen.size(), static_cast<std::size_t>(kBossWearRows + 1)) << "the fight shows every row";
}
