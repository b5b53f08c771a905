// The generated pictures: sizes, the cells the game draws from, their masks, and that the generator
// gives the same bytes every time and refuses a broken sprite table.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/Resources.h"
#include "core/StagePlan.h"
#include "core/Vocabulary.h"

namespace fs = std::filesystem;

namespace {

const fs::path kRes = fs::path(QUILMARE_PROGRAM_DIR) / "res";
const fs::path kArtSources = fs::path(QUILMARE_SOURCE_DIR) / "content" / "art";
const fs::path kTool = fs::path(QUILMARE_TOOLS_DIR) / "artgen";

// Decodes a built picture once and keeps it for the whole run. The references handed out stay
// valid while further pictures are added, because a std::map does not move its entries. A picture
// that fails to decode is reported at the first request and stays in the cache as it is.
const Image& Load(const std::string& name) {
    static std::map<std::string, Image> cache;
    auto it = cache.find(name);
    if (it == cache.end()) {
        Image img;
        EXPECT_TRUE(DecodeBmp(kRes / (name + ".bmp"), img)) << name;
        it = cache.emplace(name, std::move(img)).first;
    }
    return it->second;
}

Color Px(const Image& img, int x, int y) {
    return img.At(x, y);
}

struct Cell {
    int x, y, w, h;
};

// Counts the pixels that are not black, black being the transparent colour of the sheets. The cell
// is not checked against the picture, so callers make sure that it fits.
int Opaque(const Image& img, Cell c) {
    int n = 0;
    for (int y = c.y; y < c.y + c.h; ++y)
        for (int x = c.x; x < c.x + c.w; ++x) n += Px(img, x, y) != kBlack;
    return n;
}

// The mask rule: black exactly under the sprite's drawn (non-black) pixels, white elsewhere.
void ExpectMaskOf(const Image& img, Cell sprite, int mx, int my, const std::string& what) {
    // Mismatches are counted and reported once per cell instead of failing for every pixel.
    int wrong = 0;
    for (int y = 0; y < sprite.h; ++y)
        for (int x = 0; x < sprite.w; ++x) {
            Color want = Px(img, sprite.x + x, sprite.y + y) != kBlack ? kBlack : kWhite;
            wrong += Px(img, mx + x, my + y) != want;
        }
    EXPECT_EQ(wrong, 0) << what << ": mask pixels that do not follow the sprite";
}

// One line of sprites.txt. The position is the top left corner of the first frame; further frames
// follow to the right, w apart, and each mask lies h below its frame.
struct SpriteLine {
    int sheet;
    std::string name;
    int x, y, w, h, frames;
};

// Text after a # is dropped, and a line that does not yield all seven fields is passed over
// without a message. Callers that need the table to be filled have to check the count themselves.
std::vector<SpriteLine> ReadSpriteTable() {
    std::ifstream in(kArtSources / "sprites.txt");
    std::vector<SpriteLine> out;
    std::string line;
    while (std::getline(in, line)) {
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream s(line);
        SpriteLine d;
        if (s >> d.sheet >> d.name >> d.x >> d.y >> d.w >> d.h >> d.frames) out.push_back(d);
    }
    return out;
}

// The arguments go through the shell, so callers quote their paths. The result is the raw status
// from std::system, good only for telling 0 from failure; error text is discarded because several
// tests provoke it on purpose.
int RunGenerator(const std::string& args) {
    std::string cmd = "\"" + kTool.string() + "\" " + args + " 2>/dev/null";
    return std::system(cmd.c_str());
}

// The same tag gives the same folder within one process and empties it again, so folders in use
// together need different tags. The caller removes them.
fs::path TempDir(const std::string& tag) {
    fs::path dir = fs::temp_directory_path() / ("quilmare-art-" + tag + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// A file that cannot be opened reads as an empty string, so two missing files compare equal unless
// the caller checks for that.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

const std::vector<std::pair<std::string, std::pair<int, int>>> kInventory = {
    {"101", {320, 480}},   {"102", {320, 480}},     {"103", {320, 480}},     {"104", {320, 480}},
    {"105", {320, 480}},   {"106", {320, 480}},     {"107", {320, 480}},     {"150", {768, 128}},
    {"200", {210, 300}},   {"201", {160, 320}},     {"202", {600, 400}},     {"203", {210, 900}},
    {"204", {210, 900}},   {"205", {160, 960}},     {"206", {600, 1200}},    {"250", {672, 512}},
    {"300", {272, 392}},   {"Chr", {128, 192}},     {"MyShotPic", {16, 32}}, {"EneShotPic", {96, 80}},
    {"BomPic", {192, 32}}, {"BomPic64", {384, 64}}, {"LogoPic", {195, 46}},
};

// Every picture a stage can show behind play: the stages' own, and the one they share without the
// stage pictures.
std::vector<std::string> StageBackgrounds() {
    std::vector<std::string> names{"101"};
    for (const StagePlan& plan : kStagePlans) names.emplace_back(StageBackground(plan, true));
    return names;
}

}  // namespace

TEST(Art, EveryPictureHasItsSizeAndEightBitsPerPixel) {
    for (const auto& [name, size] : kInventory) {
        const Image& img = Load(name);
        EXPECT_EQ(img.Width, size.first) << name;
        EXPECT_EQ(img.Height, size.second) << name;
        std::string bytes = Bytes(kRes / (name + ".bmp"));
        ASSERT_GE(bytes.size(), 30u) << name;
        // In a BMP the bit depth is a 16-bit field at offset 28, 14 bytes into the info header
        // that follows the 14-byte file header. That is why at least 30 bytes are required.
        EXPECT_EQ(static_cast<unsigned char>(bytes[28]), 8u) << name << ": bits per pixel";
    }
}

TEST(Art, EverySpriteFrameIsDrawnAndItsMaskFollowsIt) {
    auto sprites = ReadSpriteTable();
    // Guards against a table that was not found or not parsed, with which the loop below would
    // pass without testing anything.
    ASSERT_GE(sprites.size(), 23u);
    int enemyDesigns = 0;
    for (const SpriteLine& d : sprites) {
        enemyDesigns += d.sheet == 250;
        const Image& img = Load(std::to_string(d.sheet));
        ASSERT_LE(d.x + d.w * d.frames, img.Width) << d.name;
        // Twice the height, because the row of masks lies directly below the row of frames. These
        // bounds must hold before any pixel is read, so they are ASSERTs.
        ASSERT_LE(d.y + 2 * d.h, img.Height) << d.name;
        for (int f = 0; f < d.frames; ++f) {
            Cell cell{d.x + f * d.w, d.y, d.w, d.h};
            std::string what = d.name + " frame " + std::to_string(f);
            // A real picture, not a speck: at least a fifth of the cell.
            EXPECT_GT(Opaque(img, cell), d.w * d.h / 5) << what;
            ExpectMaskOf(img, cell, cell.x, d.y + d.h, what);
        }
    }
    EXPECT_GE(enemyDesigns, 20);
}

TEST(Art, EnemyDesignsAreDistinct) {
    // Every enemy sprite is its own design, not a copy of another one.
    const Image& sheet = Load("250");
    // Holds the first frame of each design as a flat list of colours, and each new one is compared
    // with all before it.
    std::vector<std::vector<Color>> seen;
    for (const SpriteLine& d : ReadSpriteTable()) {
        if (d.sheet != 250) continue;
        std::vector<Color> cell;
        for (int y = 0; y < d.h; ++y)
            for (int x = 0; x < d.w; ++x) cell.push_back(Px(sheet, d.x + x, d.y + y));
        for (const auto& other : seen) EXPECT_NE(cell, other) << d.name << " repeats an earlier design";
        seen.push_back(std::move(cell));
    }
}

TEST(Art, BossGunsSitWhereTheVolleysLeaveTheHull) {
    // The seeker launchers fire 25 px above the bottom edge at these offsets (bullet centre 8 px
    // right of them); the missile tubes at 32 and 122 on the bottom edge.
    for (const SpriteLine& d : ReadSpriteTable()) {
        if (d.sheet == 250) continue;
        const Image& img = Load(std::to_string(d.sheet));
        for (int offset : {30, 45, 155, 170, 32, 122}) {
            // The probe is 8 pixels wide around the bullet centre and runs from 32 to 6 pixels
            // above the bottom edge. Of its 8 * 26 = 208 pixels more than 60 must be drawn.
            int cx = d.x + offset + 8;
            // In a cell 160 wide, offset 155 would end at 171 and is skipped, while 122 ends at
            // 138 and is still checked.
            if (offset + 16 > d.w) continue;  // a narrow boss has no gun there
            Cell around{cx - 4, d.y + d.h - 32, 8, 26};
            EXPECT_GT(Opaque(img, around), 60) << d.name << " has no gun at " << offset;
        }
    }
}

TEST(Art, ShipCellsCoverTheHitBoxAndMasksFollow) {
    const Image& chr = Load("Chr");
    for (int f = 0; f < 3; ++f) {
        // The open hit box (16, 24)-(48, 42) of the cell: every pixel is part of the ship.
        EXPECT_EQ(Opaque(chr, {16, 64 * f + 24, 32, 18}), 32 * 18) << "frame " << f;
        // The ship's three frames are stacked downwards with each mask to the right of its frame,
        // unlike the sprite table's sheets, where masks lie below.
        ExpectMaskOf(chr, {0, 64 * f, 64, 64}, 64, 64 * f, "ship frame " + std::to_string(f));
    }
    EXPECT_GT(Opaque(Load("MyShotPic"), {0, 0, 16, 32}), 40);
}

TEST(Art, EveryBulletCellIsDrawnAndMasked) {
    const Image& s = Load("EneShotPic");
    struct Kind {
        Cell sprite;
        int mx, my;  // -1: drawn with OR alone
    };
    // Bullet masks follow no common offset, so each place is written out. The two kinds without a
    // mask are only checked for being drawn.
    const Kind kinds[] = {
        {{16, 8, 8, 8}, -1, -1},    {{0, 0, 8, 16}, 8, 0},      {{32, 0, 16, 16}, 48, 0},   {{0, 16, 32, 32}, 0, 48},
        {{32, 16, 16, 16}, 48, 16}, {{32, 32, 16, 16}, 48, 32}, {{32, 48, 16, 32}, -1, -1},
    };
    for (const Kind& k : kinds) {
        std::string what = "bullet at " + std::to_string(k.sprite.x) + "," + std::to_string(k.sprite.y);
        EXPECT_GT(Opaque(s, k.sprite), k.sprite.w * k.sprite.h / 4) << what;
        if (k.mx >= 0) ExpectMaskOf(s, k.sprite, k.mx, k.my, what);
    }
    // Bright cores: every bullet holds near-white pixels.
    for (const Kind& k : kinds) {
        bool hot = false;
        for (int y = k.sprite.y; y < k.sprite.y + k.sprite.h; ++y)
            for (int x = k.sprite.x; x < k.sprite.x + k.sprite.w; ++x) {
                Color c = Px(s, x, y);
                // Red is in the low byte, then green, then blue. All three limits must be met by
                // the same pixel, and one such pixel is enough.
                hot |= (c & 0xFF) > 230 && ((c >> 8) & 0xFF) > 200 && ((c >> 16) & 0xFF) > 190;
            }
        EXPECT_TRUE(hot) << "bullet at " << k.sprite.x << "," << k.sprite.y;
    }
    // Five trail cells of 16 pixels stacked at column 64 fill the sheet's full height of 80.
    for (int j = 0; j < 5; ++j) EXPECT_GT(Opaque(s, {64, 16 * j, 16, 16}), 8) << "trail " << j;
}

TEST(Art, ExplosionsHaveSixFramesOnBlack) {
    // The sheets differ only in cell size, and six cells make up the full width of each: 192, 384
    // and 768.
    for (auto [name, cell] : {std::pair{"BomPic", 32}, {"BomPic64", 64}, {"150", 128}}) {
        const Image& img = Load(name);
        for (int f = 0; f < 6; ++f) {
            // The limit is a twentieth of the cell, so a 32-pixel cell needs at least 52 drawn
            // pixels. It is kept low enough for the small first and last frames of a blast.
            EXPECT_GT(Opaque(img, {f * cell, 0, cell, cell}), cell * cell / 20) << name << " frame " << f;
            // Black borders, so nothing is cut off at the cell's edge when ORed onto the canvas.
            EXPECT_EQ(Opaque(img, {f * cell, 0, cell, 1}) + Opaque(img, {f * cell, cell - 1, cell, 1}) +
                          Opaque(img, {f * cell, 0, 1, cell}) + Opaque(img, {f * cell + cell - 1, 0, 1, cell}),
                      0)
                << name << " frame " << f;
        }
    }
}

TEST(Art, MessageSheetHoldsEveryBanner) {
    const Image& m = Load("300");
    const std::pair<const char*, Cell> blocks[] = {
        {"STAGE", {0, 0, 172, 48}},       {"WARNING", {0, 48, 272, 48}},     {"ScoreAttack", {0, 96, 272, 48}},
        {"GAME OVER", {0, 200, 180, 90}}, {"Nice Clear", {0, 293, 272, 60}},
    };
    for (const auto& [what, cell] : blocks) EXPECT_GT(Opaque(m, cell), 800) << what;
    // The digits 1 to 5 stand side by side in 48-pixel cells from row 144, so digit d + 1 starts
    // at column 48 * d.
    for (int d = 0; d < 5; ++d) EXPECT_GT(Opaque(m, {48 * d, 144, 48, 48}), 150) << "digit " << d + 1;
    // Red lettering: the brightest pixels lean to red.
    int red = 0, other = 0;
    for (int y = 0; y < m.Height; ++y)
        for (int x = 0; x < m.Width; ++x) {
            const Color c = Px(m, x, y);
            int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
            // Dark pixels, with channels adding up to less than 200, say little about the hue and
            // are left out. A grey pixel counts as other, since red has to be strictly the
            // largest.
            if (r + g + b < 200) continue;
            (r > g && r > b ? red : other)++;
        }
    EXPECT_GT(red, 20 * other);
}

TEST(Art, StageBackgroundsAreDarkAndWrapSeamlessly) {
    for (const std::string& name : StageBackgrounds()) {
        SCOPED_TRACE(name);
        const Image& bg = Load(name);
        long long sum = 0;
        for (int y = 0; y < bg.Height; ++y)
            for (int x = 0; x < bg.Width; ++x) {
                const Color c = Px(bg, x, y);
                sum += (c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF);
            }
        EXPECT_LT(sum / (static_cast<long long>(bg.Width) * bg.Height), 3 * 24) << "mean brightness";
        // The seam (last row against the first) is no rougher than the picture's own rows.
        auto rowStep = [&](int a, int b) {
            long long d = 0;
            for (int x = 0; x < bg.Width; ++x)
                for (int ch = 0; ch < 24; ch += 8)
                    d += std::abs(int((Px(bg, x, a) >> ch) & 0xFF) - int((Px(bg, x, b) >> ch) & 0xFF));
            return d;
        };
        long long inner = 0;
        for (int y = 0; y + 1 < bg.Height; ++y) inner += rowStep(y, y + 1);
        EXPECT_LT(rowStep(bg.Height - 1, 0), 2 * inner / (bg.Height - 1));
    }
}

// With the stage pictures chosen, every stage and the score attack show a background of their own:
// none is another's (nor the one they share without them), and none is a single colour. Stage 3's
// boss sheet is its own as well: its mid-boss is not Bastion.
TEST(Art, EveryStageHasABackgroundOfItsOwnAndStageThreeItsOwnMidBoss) {
    const std::vector<std::string> names = StageBackgrounds();
    ASSERT_EQ(names.size(), 5u);
    for (std::size_t i = 0; i < names.size(); ++i) {
        const Image& bg = Load(names[i]);
        ASSERT_EQ(bg.Width * bg.Height, 320 * 480) << names[i];
        std::set<Color> colours;
        for (int y = 0; y < bg.Height; ++y)
            for (int x = 0; x < bg.Width; ++x) colours.insert(Px(bg, x, y));
        EXPECT_GT(colours.size(), 16u) << names[i] << " is (nearly) one colour";
        for (std::size_t j = 0; j < i; ++j) {
            const Image& other = Load(names[j]);
            long differing = 0;
            for (int y = 0; y < bg.Height; ++y)
                for (int x = 0; x < bg.Width; ++x) differing += Px(bg, x, y) != Px(other, x, y);
            EXPECT_GT(differing, 320 * 480 / 2) << names[i] << " is much the same picture as " << names[j];
        }
    }
    const std::string first(StageBossSheet(1, true)), third(StageBossSheet(3, true));
    ASSERT_NE(first, third);
    EXPECT_EQ(std::string(StageBossSheet(3, false)), std::string(StageBossSheet(1, false)))
        << "without the stage pictures stage 3 keeps Bastion";
    const Cell midBoss{0, 0, 210, 150};  // type 40's cell, the same on both sheets
    long differing = 0;
    for (int y = midBoss.y; y < midBoss.y + midBoss.h; ++y)
        for (int x = midBoss.x; x < midBoss.x + midBoss.w; ++x)
            differing += Px(Load(first), x, y) != Px(Load(third), x, y);
    EXPECT_GT(differing, midBoss.w * midBoss.h / 3) << "stage 3's mid-boss is Bastion again";
}

// With the stage pictures every boss comes on a sheet that also shows it worn, in the rows below its
// cells: the top row is the boss as the plain sheet has it, each row below keeps its silhouette and
// is worse worn than the one above, and the last is burning.
TEST(Art, EveryBossIsDrawnWornInTheRowsBelowItsCells) {
    const auto warm = [](Color c) { return (c & 0xFF) > 200 && ((c >> 8) & 0xFF) > 110 && (c >> 16) < 120; };
    for (const SpriteLine& d : ReadSpriteTable()) {
        if (d.sheet == 250) continue;
        const std::string plainName = std::to_string(d.sheet);
        const std::string wornName(d.sheet == 203 ? plainName : std::string(ShownBossSheet(plainName, true)));
        // Stage 3's own sheet carries its rows of wear itself; every other has a worn sheet beside it.
        if (d.sheet != 203) {
            ASSERT_NE(wornName, plainName) << d.name << " has no worn sheet";
        }
        const Image& plain = Load(plainName);
        const Image& worn = Load(wornName);
        for (int f = 0; f < d.frames; ++f) {
            const int x0 = d.x + f * d.w;
            std::string what = d.name + " frame " + std::to_string(f);
            long changedBefore = 0, colourOff = 0;
            for (int row = 0; row <= kBossWearRows; ++row) {
                const int y0 = d.y + 2 * row * d.h;
                const std::string rowWhat = what + " row " + std::to_string(row);
                ExpectMaskOf(worn, {x0, y0, d.w, d.h}, x0, y0 + d.h, rowWhat);
                long changed = 0, burning = 0, silhouette = 0, opaque = 0;
                for (int y = 0; y < d.h; ++y)
                    for (int x = 0; x < d.w; ++x) {
                        const Color whole = Px(plain, x0 + x, d.y + y), now = Px(worn, x0 + x, y0 + y);
                        opaque += whole != kBlack;
                        silhouette += (whole != kBlack) != (now != kBlack);
                        const int diff = std::abs(int(whole & 0xFF) - int(now & 0xFF)) +
                                         std::abs(int((whole >> 8) & 0xFF) - int((now >> 8) & 0xFF)) +
                                         std::abs(int(whole >> 16) - int(now >> 16));
                        if (row == 0) colourOff += diff;
                        changed += diff > 60;
                        burning += warm(now) && !warm(whole);
                    }
                EXPECT_EQ(silhouette, 0) << rowWhat << ": the worn boss keeps its outline";
                if (row == 0) {
                    EXPECT_LT(static_cast<double>(colourOff) / static_cast<double>(opaque), 8.0)
                        << rowWhat << ": the top row is the boss whole";
                } else {
                    EXPECT_GT(changed, opaque / 20) << rowWhat << ": worn";
                    EXPECT_GT(changed, changedBefore * 3 / 2) << rowWhat << ": worse than the row above";
                }
                if (row == kBossWearRows) {
                    EXPECT_GT(burning, opaque / 100) << rowWhat << ": burning";
                }
                changedBefore = changed;
            }
        }
    }
}

TEST(Art, GeneratorGivesTheSameBytesEveryRun) {
    fs::path a = TempDir("a"), b = TempDir("b");
    ASSERT_EQ(RunGenerator("--content \"" + kArtSources.string() + "\" --out \"" + a.string() + "\""), 0);
    ASSERT_EQ(RunGenerator("--content \"" + kArtSources.string() + "\" --out \"" + b.string() + "\""), 0);
    for (const auto& [name, size] : kInventory) {
        std::string first = Bytes(a / (name + ".bmp"));
        // Without this, a picture missing from both runs would count as identical.
        EXPECT_FALSE(first.empty()) << name;
        EXPECT_EQ(first, Bytes(b / (name + ".bmp"))) << name;
    }
    fs::remove_all(a);
    fs::remove_all(b);
}

TEST(Art, CreditsPictureFollowsTheStaffFile) {
    fs::path src = TempDir("staff"), out = TempDir("credits");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // generator reads it.
    std::ofstream(src / "Staff.txt") << "# staff\nAda\nGrace\nLinus\nTester\n";
    ASSERT_EQ(RunGenerator("--content \"" + kArtSources.string() + "\" --staff \"" + (src / "Staff.txt").string() +
                           "\" --out \"" + out.string() + "\""),
              0);
    // Other names change the credits picture and nothing else.
    for (const auto& [name, size] : kInventory) {
        // Compared with the pictures of the build, which come from the same art sources, so only
        // 103 may and must differ.
        bool same = Bytes(out / (name + ".bmp")) == Bytes(kRes / (name + ".bmp"));
        EXPECT_EQ(same, name != "103") << name;
    }
    std::ofstream(src / "Staff.txt", std::ios::trunc) << "Ada\nGrace\n";
    // The folder still holds the pictures of the first run and is emptied, so that any file found
    // afterwards comes from the refused run.
    fs::remove_all(out);
    fs::create_directories(out);
    EXPECT_NE(RunGenerator("--staff \"" + (src / "Staff.txt").string() + "\" --out \"" + out.string() + "\""), 0)
        << "a staff file without a composer";
    EXPECT_TRUE(fs::is_empty(out));
    fs::remove_all(src);
    fs::remove_all(out);
}

TEST(Art, GeneratorRefusesABrokenSpriteTable) {
    const std::pair<const char*, const char*> cases[] = {
        {"off the sheet", "250 Dart 660 0 32 32 1\n"},
        {"mask below the sheet", "200 Bastion 0 200 210 150 1\n"},
        {"overlapping", "250 Dart 0 0 32 32 4\n250 Wasp 96 0 32 32 4\n"},
        {"unknown sheet", "251 Dart 0 0 32 32 4\n"},
        {"no such design", "250 Zeppelin 0 0 32 32 4\n"},
        {"name used twice", "250 Dart 0 0 32 32 1\n250 Dart 64 0 32 32 1\n"},
        {"missing field", "250 Dart 0 0 32 32\n"},
        {"sizes that overflow", "250 Dart 0 0 2000000000 32 2000000000\n"},
        {"a number too large to read", "250 Dart 0 0 99999999999 32 1\n"},
        {"a sprite on a worn copy of a sheet", "204 Bastion 0 0 210 150 1\n"},
        {"no room for the rows of wear", "203 Warden 0 200 210 150 1\n"},
    };
    for (const auto& [what, table] : cases) {
        fs::path src = TempDir("src"), out = TempDir("out");
        std::ofstream(src / "sprites.txt") << "# a broken table\n" << table;
        EXPECT_NE(RunGenerator("--content \"" + src.string() + "\" --out \"" + out.string() + "\""), 0) << what;
        EXPECT_TRUE(fs::is_empty(out)) << what << ": wrote files anyway";
        fs::remove_all(src);
        fs::remove_all(out);
    }
}

// The ending copies the logo's top-left 192 x 50 into the roll, whose columns 0..199 the canvas
// shows: the logo's drawn columns sit centred in those 200.
TEST(Art, TheLogoRestsCentredInTheRollsColumns) {
    const Image& logo = Load("LogoPic");
    constexpr int kCopied = 192, kShown = 200;
    int left = kCopied, right = -1;
    for (int y = 0; y < logo.Height; ++y)
        for (int x = 0; x < std::min(kCopied, logo.Width); ++x)
            if (Px(logo, x, y) != kBlack) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    ASSERT_GE(right, left) << "nothing drawn";
    EXPECT_GT(left, 0) << "the copy cuts the logo on the left";
    EXPECT_LT(right, kCopied - 1) << "the copy cuts the logo on the right";
    EXPECT_NEAR((left + right) / 2.0, (kShown - 1) / 2.0, 1.0) << "drawn from column " << left << " to " << right;
}

// A boss dies in the large sheet: its fireball fills a quarter of the cell from the first frame and
// still burns bright in the last, so the explosion reads larger and longer than the small ones.
TEST(Art, TheLargeExplosionFillsItsCellAndBurnsToTheLastFrame) {
    const Image& img = Load("150");
    constexpr int kCell = 128;
    for (int f = 0; f < 6; ++f) {
        int lit = 0, bright = 0;
        for (int y = 0; y < kCell; ++y)
            for (int x = f * kCell; x < (f + 1) * kCell; ++x) {
                const Color c = Px(img, x, y);
                const int r = c & 0xFF, g = c >> 8 & 0xFF, b = c >> 16 & 0xFF;
                lit += std::max({r, g, b}) > 8;
                bright += r > 200;
            }
        EXPECT_GE(lit, kCell * kCell / 4) << "frame " << f << " fills too little of its cell";
        EXPECT_GE(bright, kCell * kCell * 3 / 20) << "frame " << f << " has burnt out";
    }
}

namespace {
// Relative luminance of a 0x00BBGGRR colour, 0 (black) to 1 (white).
double Luminance(Color c) {
    auto lin = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c & 0xFF) + 0.7152 * lin(c >> 8 & 0xFF) + 0.0722 * lin(c >> 16 & 0xFF);
}

// The luminance that a share `q` of the values lies at or below.
double Quantile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[static_cast<std::size_t>(q * static_cast<double>(v.size() - 1))];
}
}  // namespace

// The bullets stay readable over every stage picture: the bright core of every bullet (its brightest
// quarter of pixels) stands at a contrast of 4.5 or more against the brightest one per cent of the
// stage background, where a bullet is hardest to see. Without the stage pictures, stage 2 and the
// score attack play on black.
TEST(Art, EveryBulletStandsOutOnEveryStageBackground) {
    const Image& s = Load("EneShotPic");
    for (const std::string& name : StageBackgrounds()) {
        const Image& bg = Load(name);
        std::vector<double> back;
        for (int y = 0; y < bg.Height; ++y)
            for (int x = 0; x < bg.Width; ++x) back.push_back(Luminance(Px(bg, x, y)));
        const double brightBack = Quantile(back, 0.99);
        const Cell cells[] = {{16, 8, 8, 8},    {0, 0, 8, 16},    {32, 0, 16, 16}, {0, 16, 32, 32},
                              {32, 16, 16, 16}, {32, 32, 16, 16}, {32, 48, 16, 32}};
        for (const Cell& c : cells) {
            std::vector<double> drawn;
            for (int y = c.y; y < c.y + c.h; ++y)
                for (int x = c.x; x < c.x + c.w; ++x)
                    if (Px(s, x, y) != kBlack) drawn.push_back(Luminance(Px(s, x, y)));
            const double core = Quantile(drawn, 0.75);
            const double contrast = (core + 0.05) / (brightBack + 0.05);
            std::cout << "[ figures  ] bullet at " << c.x << "," << c.y << ": contrast " << contrast << " over picture "
                      << name << ", " << (core + 0.05) / 0.05 << " over black\n";
            EXPECT_GE(contrast, 4.5) << "bullet at " << c.x << "," << c.y << " over " << name;
        }
    }
}
