// The shipped game, end to end: a simple bot plays score attack on the game's own tables and art
// while the state of every frame is written and every other frame is pictured. Each picture is held against the state
// of the frame before it: every enemy stands where its pattern step took it, drawn from its sheet; every bullet flies
// by its velocity and is drawn where it was; every explosion shows its cell and drifts; and a hit shows the canvas red
// and costs the gauge 0.4.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Numeric.h"
#include "core/Resources.h"
#include "data/Tables.h"
#include "e2e/Session.h"

namespace {

constexpr int kFirst = 10;
constexpr int kLast = 1000;

// Score attack, fan shot, fire held, sweeping from side to side.
std::string BotScript() {
    std::string s = "2 menu Menu404\n3 tap Space\n6 tap Z\n8 down X\n";
    std::map<int, std::vector<std::string>> turns;
    const char* side = "Left";
    turns[kFirst].push_back("down Left");
    for (int at = kFirst + 13; at < kLast; at += 26) {
        const char* other = std::string(side) == "Left" ? "Right" : "Left";
        turns[at].push_back(std::string("up ") + side);
        turns[at].push_back(std::string("down ") + other);
        side = other;
    }
    for (int at = kFirst; at <= kLast; ++at) {
        for (const auto& t : turns[at]) s += std::to_string(at) + " " + t + "\n";
        // Pictures are the costly part: every other servicing is pictured, every one has its state.
        if (at % 2 == 0) s += std::to_string(at) + " shot f" + std::to_string(at) + ".png\n";
        s += std::to_string(at) + " state f" + std::to_string(at) + ".json\n";
    }
    return s + std::to_string(kLast + 1) + " quit\n";
}

Color At(const Image& img, int x, int y) {
    if (x < 0 || y < 0 || x >= img.Width || y >= img.Height) return 0;
    return img.At(x, y);
}

// The score line and the power gauge are drawn over everything in rows 0..20.
constexpr int kHudRows = 21;

bool OnCanvas(int x, int y) {
    return x >= 0 && y >= kHudRows && x < 320 && y < 480;
}

// Share of a sprite's opaque pixels (black in its mask) that the picture shows as the sprite.
// Without a mask, the sprite's lit pixels ORed onto the picture. -1 when none lies on the canvas
// below the score line.
double Match(const Image& shot, int dx, int dy, int w, int h, const Image& sheet, int sx, int sy,
             std::optional<std::pair<int, int>> mask) {
    int counted = 0, matched = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!OnCanvas(dx + x, dy + y) || sx + x >= sheet.Width || sy + y >= sheet.Height) continue;
            Color s = At(sheet, sx + x, sy + y);
            Color p = At(shot, dx + x, dy + y);
            if (mask) {
                if (At(sheet, mask->first + x, mask->second + y) != 0) continue;
                ++counted;
                matched += p == s;
            } else {
                if (s == 0) continue;
                ++counted;
                matched += (p & s) == s;
            }
        }
    return counted == 0 ? -1 : static_cast<double>(matched) / counted;
}

struct BulletLook {
    int SX, SY, W, H;
    std::optional<std::pair<int, int>> Mask;
    bool Straight;
};

std::optional<BulletLook> LookOf(int kind) {
    switch (kind) {
        case 1:
            return BulletLook{16, 8, 8, 8, std::nullopt, true};
        case 2:
            return BulletLook{0, 0, 8, 16, {{8, 0}}, true};
        case 3:
            return BulletLook{32, 0, 16, 16, {{48, 0}}, true};
        case 4:
            return BulletLook{0, 16, 32, 32, {{0, 48}}, false};
        case 5:
            return BulletLook{32, 16, 16, 16, {{48, 16}}, true};
        case 6:
            return BulletLook{32, 32, 16, 16, {{48, 32}}, false};
        case 7:
        case 9:
        case 11:
            return BulletLook{32, 32, 16, 16, {{48, 32}}, false};
        case 8:
        case 10:
            return BulletLook{32, 48, 16, 32, std::nullopt, true};
        default:
            return std::nullopt;
    }
}

bool AllRed(const Image& img) {
    if (img.Pixels.empty()) return false;
    for (Color p : img.Pixels)
        if (p != 0x0000FF) return false;
    return true;
}

// What the pictures showed, counted over the whole session.
struct Tally {
    int Frames = 0, Flashes = 0, PowerDropsOf04 = 0, FlashesPictured = 0, RedFlashes = 0;
    int EnemiesSeen = 0, EnemiesDrawn = 0, StepsChecked = 0, StepsFollowed = 0;
    int BulletsSeen = 0, BulletsDrawn = 0, FlightsChecked = 0, FlightsFollowed = 0;
    std::map<int, int> ExplosionsSeen, ExplosionsDrawn;  // by explosion type
    int DriftsChecked = 0, DriftsFollowed = 0;
    std::vector<std::string> Faults;  // the first few mismatches, for the failure message
};

std::string Faults(const Tally& t) {
    std::string s;
    for (const auto& f : t.Faults) s += f + "\n";
    return s;
}

class ShippedEnemies : public testing::Test {
protected:
    static void SetUpTestSuite() {
        session_ = std::make_unique<Session>();
        result_ = session_->Run(BotScript());
        tally_ = {};
        if (result_.ExitCode == 0) Survey(*session_, tally_);
    }
    static void TearDownTestSuite() {
        if (const char* keep = std::getenv("QUILMARE_E2E_KEEP")) {
            std::filesystem::create_directories(keep);
            for (const auto& entry : std::filesystem::directory_iterator(session_->Dir))
                if (entry.path().extension() == ".png")
                    std::filesystem::copy_file(
                        entry.path(), std::filesystem::path(keep) / ("shipped-" + entry.path().filename().string()),
                        std::filesystem::copy_options::overwrite_existing);
        }
        session_.reset();
    }

    static void Fault(Tally& t, const std::string& what) {
        if (t.Faults.size() < 10) t.Faults.push_back(what);
    }

    static void Survey(const Session& s, Tally& t) {
        EnemyTypeTable types{};
        auto moves = std::make_unique<EneMoveTable>();
        ReadEnemyTypeTable(s.File(kEnemyDataFile), types);
        ReadEneMoveTable(s.File(kEneMoveFile), *moves);
        ResourceStore res;
        res.SetDirectory(s.Dir);
        const Image enemyPic = res.Load("250");
        const Image shotPic = res.Load("EneShotPic");
        const Image bomPic = res.Load("BomPic"), bomPic64 = res.Load("BomPic64"), bomPic128 = res.Load("150");
        const Image* bomPics[3] = {&bomPic, &bomPic64, &bomPic128};
        const int bomCells[3] = {32, 64, 128};

        nlohmann::json prev;  // the state at the end of the last frame
        bool inHitFrame = false, afterFlash = false;
        for (int at = kFirst; at <= kLast; ++at) {
            std::string name = "f" + std::to_string(at);
            nlohmann::json cur = s.State(name + ".json");
            if (cur.is_null() || cur["where"] != "game") continue;
            Image shot = at % 2 == 0 ? s.Shot(name + ".png") : Image{};
            if (!inHitFrame && !prev.is_null() && cur["MyPower"].get<float>() < prev["MyPower"].get<float>()) {
                // The hit's flash, in the middle of a frame: the gauge has just paid for it.
                ++t.Flashes;
                if (cur["MyPower"].get<float>() == static_cast<float>(prev["MyPower"].get<float>() - 0.4))
                    ++t.PowerDropsOf04;
                if (!shot.Empty()) {
                    ++t.FlashesPictured;
                    t.RedFlashes += AllRed(shot);
                }
                inHitFrame = true;
                continue;
            }
            afterFlash = inHitFrame;
            inHitFrame = false;
            if (!prev.is_null()) {
                ++t.Frames;
                if (!shot.Empty()) {
                    // A flash wiped what was drawn before it in that frame: only explosions come later.
                    if (!afterFlash) {
                        CheckEnemies(t, cur, shot, enemyPic, types, at);
                        CheckBullets(t, prev, cur, shot, shotPic, at);
                    }
                    CheckExplosions(t, prev, cur, shot, types, bomPics, bomCells, at);
                }
                CheckSteps(t, prev, cur, types, *moves, at);
                CheckFlights(t, prev, cur, at);
            }
            prev = std::move(cur);
        }
    }

    static void CheckEnemies(Tally& t, const nlohmann::json& cur, const Image& shot, const Image& sheet,
                             const EnemyTypeTable& types, int at) {
        for (int i = 0; i <= 30; ++i) {
            const auto& e = cur["Enemy"][i];
            if (e["Mode"] != 1) continue;
            int kind = e["Kind"];
            if (kind > 36) continue;  // bosses have their own sheet, 41..49 are unseen
            const EnemyTypeRec& type = types[static_cast<std::size_t>(kind)];
            int w = type.Width, h = type.Height;
            int sx = type.X + e["Anime"].get<int>() * w;
            double m = Match(shot, DrawCoord(e["X"].get<float>()), DrawCoord(e["Y"].get<float>()), w, h, sheet, sx,
                             type.Y, {{sx, type.Y + h}});
            if (m < 0) continue;
            ++t.EnemiesSeen;
            if (m >= 0.85)
                ++t.EnemiesDrawn;
            else
                Fault(t, "at " + std::to_string(at) + " enemy " + std::to_string(i) + " drawn " + std::to_string(m));
        }
    }

    // The step carried out in a frame is the one the slot stood on at the end of the last.
    static void CheckSteps(Tally& t, const nlohmann::json& prev, const nlohmann::json& cur, const EnemyTypeTable& types,
                           const EneMoveTable& moves, int at) {
        for (int i = 0; i <= 30; ++i) {
            const auto& e = cur["Enemy"][i];
            const auto& p = prev["Enemy"][i];
            if (e["Mode"] != 1 || p["Mode"] != 1 || p["Kind"] != e["Kind"]) continue;
            const EnemyTypeRec& type = types[e["Kind"].get<std::size_t>()];
            int step = p["Step"];
            if (step < 0 || step > 255) continue;
            const EneMoveRec& r = moves(type.MoveNo, step);
            if (r.Flag >= 253) continue;
            ++t.StepsChecked;
            float wantX = p["X"].get<float>() + r.XInc;
            float wantY = p["Y"].get<float>() + r.YInc;
            bool fire = r.Flag >= 1 && r.Flag <= 11;
            if (e["X"].get<float>() == wantX && e["Y"].get<float>() == wantY && e["Step"] == step + 1 &&
                e["Anime"] == (fire ? p["Anime"].get<int>() : r.AnimFrame))
                ++t.StepsFollowed;
            else
                Fault(t, "at " + std::to_string(at) + " enemy " + std::to_string(i) + " off its step");
        }
    }

    static void CheckBullets(Tally& t, const nlohmann::json& prev, const nlohmann::json& cur, const Image& shot,
                             const Image& sheet, int at) {
        for (int j = 0; j <= 40; ++j) {
            const auto& b = cur["EneShot"][j];
            const auto& p = prev["EneShot"][j];
            if (b["Flag"] != 1 || p["Flag"] != 1 || b["Kind"] != p["Kind"]) continue;
            auto look = LookOf(b["Kind"]);
            if (!look) continue;
            // Drawn where it was, then moved.
            double m = Match(shot, DrawCoord(p["X"].get<float>()), DrawCoord(p["Y"].get<float>()), look->W, look->H,
                             sheet, look->SX, look->SY, look->Mask);
            if (m < 0) continue;
            ++t.BulletsSeen;
            if (m >= 0.85)
                ++t.BulletsDrawn;
            else
                Fault(t, "at " + std::to_string(at) + " bullet " + std::to_string(j) + " drawn " + std::to_string(m));
        }
    }

    static void CheckFlights(Tally& t, const nlohmann::json& prev, const nlohmann::json& cur, int at) {
        for (int j = 0; j <= 40; ++j) {
            const auto& b = cur["EneShot"][j];
            const auto& p = prev["EneShot"][j];
            if (b["Flag"] != 1 || p["Flag"] != 1 || b["Kind"] != p["Kind"]) continue;
            auto look = LookOf(b["Kind"]);
            if (!look || !look->Straight) continue;
            ++t.FlightsChecked;
            if (b["X"].get<float>() == p["X"].get<float>() + p["DX"].get<float>() &&
                b["Y"].get<float>() == p["Y"].get<float>() + p["DY"].get<float>())
                ++t.FlightsFollowed;
            else
                Fault(t, "at " + std::to_string(at) + " bullet " + std::to_string(j) + " off its line");
        }
    }

    static void CheckExplosions(Tally& t, const nlohmann::json& prev, const nlohmann::json& cur, const Image& shot,
                                const EnemyTypeTable& types, const Image* const sheets[3], const int cells[3], int at) {
        for (int i = 0; i <= 30; ++i) {
            const auto& p = prev["Enemy"][i];
            const auto& e = cur["Enemy"][i];
            if (p["Mode"] != 2) continue;
            int kind = p["Kind"];
            int frame = p["BomFrame"];
            float px = p["X"], py = p["Y"];
            // The slot is drawn with the frame and at the place it had, then drifts 8 pixels.
            if (e["Mode"] == 2 || (e["Mode"] == 0 && frame == 6)) {
                ++t.DriftsChecked;
                if (e["Y"].get<float>() == py + 8.0f) ++t.DriftsFollowed;
            }
            const EnemyTypeRec& type = types[static_cast<std::size_t>(kind)];
            int b = type.BomType;
            if (b > 2 || frame > 5) continue;
            int cell = cells[b];
            int dx = b == 2 ? static_cast<int>(std::floor((type.Width - 128.5) / 2 + px)) : DrawCoord(px);
            double m = Match(shot, dx, DrawCoord(py), cell, cell, *sheets[b], frame * cell, 0, std::nullopt);
            if (m < 0) continue;
            ++t.ExplosionsSeen[b];
            if (m >= 0.9)
                ++t.ExplosionsDrawn[b];
            else
                Fault(t,
                      "at " + std::to_string(at) + " explosion " + std::to_string(i) + " drawn " + std::to_string(m));
        }
    }

    static std::unique_ptr<Session> session_;
    static SessionResult result_;
    static Tally tally_;
};

std::unique_ptr<Session> ShippedEnemies::session_;
SessionResult ShippedEnemies::result_;
Tally ShippedEnemies::tally_;

std::string Summary(const Tally& t) {
    std::string s = "frames " + std::to_string(t.Frames) + ", hits " + std::to_string(t.Flashes) + " (red " +
                    std::to_string(t.RedFlashes) + "/" + std::to_string(t.FlashesPictured) + " pictured), enemies " +
                    std::to_string(t.EnemiesDrawn) + "/" + std::to_string(t.EnemiesSeen) + ", steps " +
                    std::to_string(t.StepsFollowed) + "/" + std::to_string(t.StepsChecked) + ", bullets " +
                    std::to_string(t.BulletsDrawn) + "/" + std::to_string(t.BulletsSeen) + ", flights " +
                    std::to_string(t.FlightsFollowed) + "/" + std::to_string(t.FlightsChecked) + ", drifts " +
                    std::to_string(t.DriftsFollowed) + "/" + std::to_string(t.DriftsChecked);
    for (auto [b, n] : t.ExplosionsSeen)
        s += ", explosions of type " + std::to_string(b) + " " + std::to_string(t.ExplosionsDrawn.at(b)) + "/" +
             std::to_string(n);
    return s;
}

// One session serves every check: it is the costly part.
TEST_F(ShippedEnemies, TheBotsGameShowsWhatTheStateSays) {
    ASSERT_EQ(result_.ExitCode, 0) << result_.Err;
    SCOPED_TRACE(Summary(tally_));
    EXPECT_GE(tally_.Frames, kLast - kFirst - 20);

    // Enemies follow their patterns and are drawn where they stand.
    EXPECT_GE(tally_.EnemiesSeen, 500);
    EXPECT_GE(tally_.EnemiesDrawn, tally_.EnemiesSeen * 95 / 100) << Faults(tally_);
    EXPECT_GE(tally_.StepsChecked, 500);
    EXPECT_EQ(tally_.StepsFollowed, tally_.StepsChecked) << Faults(tally_);

    // Their bullets fly by their velocity and are drawn where they were.
    EXPECT_GE(tally_.BulletsSeen, 100);
    EXPECT_GE(tally_.BulletsDrawn, tally_.BulletsSeen * 95 / 100) << Faults(tally_);
    EXPECT_GE(tally_.FlightsChecked, 100);
    EXPECT_EQ(tally_.FlightsFollowed, tally_.FlightsChecked) << Faults(tally_);

    // Hits flash red and cost score attack 0.4.
    EXPECT_GE(tally_.FlashesPictured, 1) << "no hit fell on a pictured servicing";
    EXPECT_EQ(tally_.RedFlashes, tally_.FlashesPictured);
    EXPECT_EQ(tally_.PowerDropsOf04, tally_.Flashes);

    // Explosions of more than one size show their cells and drift.
    int sizes = 0;
    for (auto [b, seen] : tally_.ExplosionsSeen) {
        EXPECT_GE(tally_.ExplosionsDrawn[b], seen * 95 / 100) << "type " << b << "\n" << Faults(tally_);
        sizes += tally_.ExplosionsDrawn[b] >= 3;
    }
    EXPECT_GE(sizes, 2);
    EXPECT_GE(tally_.DriftsChecked, 50);
    EXPECT_EQ(tally_.DriftsFollowed, tally_.DriftsChecked);
}

}  // namespace
