// The game itself, on pictures: each stage at its busiest moment (the shipped tables, on Easy, a
// sweeping player holding fire) and each boss fight (a test stage that brings the boss at once).
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <sstream>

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
void WriteBossStage(Session& s, const char* file, int kind, float x, float y) {
    StageTable t{};
    t[0] = Command(240, 10);
    t[1] = Command(250);
    t[2] = {x, y, static_cast<int16_t>(kind), 1, 255};
    t[3] = Command(249);
    ASSERT_TRUE(WriteStageTable(s.File(file), t));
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
        const nlohmann::json* boss = nullptr;
        for (const auto& e : st["Enemy"])
            if (e["Mode"] == 1 && e["Kind"] == b.Kind) boss = &e;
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
