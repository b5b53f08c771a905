// The title loop with fakes: the slide-in, the start test with its guards, a game with its high
// score, and the credits after six idle seconds. The loop never returns, so each test leaves it by
// throwing from a servicing of the event queue.
#include <gtest/gtest.h>

#include <fstream>

#include "app/App.h"
#include "core/StbImage.h"
#include "platform/Services.h"
#include "support/Fakes.h"

namespace {
using M = MenuItem;

struct LeaveLoop {};

// Runs the title loop until `until` servicings have passed; `each` runs at every servicing first.
void RunTitle(TestGame& t, int until, const std::function<void(int)>& each) {
    t.Events.OnService = [&](int n) {
        if (each) each(n);
        if (n >= until) throw LeaveLoop{};
    };
    EXPECT_THROW(TitleLoop(t.g()), LeaveLoop);
}

// A 320 x 480 title picture whose pixel at (x, y) is x + 1000 * y.
Color TitlePixel(int x, int y) {
    return static_cast<Color>(x + 1000 * y);
}

void WriteTitlePicture(const std::filesystem::path& dir) {
    std::vector<unsigned char> rgb(320 * 480 * 3);
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 320; ++x)
            for (int k = 0; k < 3; ++k)
                rgb[(y * 320 + x) * 3 + k] = static_cast<unsigned char>(TitlePixel(x, y) >> (8 * k));
    std::filesystem::create_directories(dir / "res");
    ASSERT_TRUE(stbi_write_bmp((dir / "res" / "102.bmp").string().c_str(), 320, 480, 3, rgb.data()));
}

// Records the canvas at one refresh.
struct SnapshotShell : FakeShell {
    int At = 0;
    GameState* G = nullptr;
    std::vector<Color> Pixels;
    void RefreshCanvas() override {
        FakeShell::RefreshCanvas();
        if (Refreshes != At) return;
        Pixels.clear();
        for (Pixel p : G->Crt.Pixels()) Pixels.push_back(ToColor(p));
    }
};

TEST(DrawTitle, HalvesSlideInFromBothEdgesOverWhatWasThere) {
    TestGame t;
    WriteTitlePicture(t.Dir);
    SnapshotShell shell;
    shell.At = 11;  // the eleventh step: i = 20
    shell.G = &t.g();
    t->P.shell = &shell;
    constexpr Color kBefore = 0x00FF00;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 320; ++x) SetPixelV(t->Crt, x, y, kBefore);

    DrawTitle(t.g(), t.g(), t.g());

    EXPECT_EQ(shell.Refreshes, 81);
    ASSERT_EQ(shell.Pixels.size(), 320u * 480u);
    for (int y : {0, 240, 479}) {
        auto at = [&](int x) { return shell.Pixels[static_cast<std::size_t>(y) * 320 + x]; };
        EXPECT_EQ(at(0), TitlePixel(140, y));
        EXPECT_EQ(at(19), TitlePixel(159, y));
        EXPECT_EQ(at(20), kBefore);
        EXPECT_EQ(at(299), kBefore);
        EXPECT_EQ(at(300), TitlePixel(160, y));
        EXPECT_EQ(at(319), TitlePixel(179, y));
    }
    // At the end the picture stands whole.
    for (auto [x, y] : {std::pair{0, 0}, {159, 17}, {160, 300}, {319, 479}})
        EXPECT_EQ(t->Crt.PixelAt(x, y), TitlePixel(x, y)) << x << "," << y;
}

TEST(TitleLoop, SpaceStartsAGameWithTheSettingsLockedAndItsHighScoreSaved) {
    TestGame t;
    {
        std::ofstream f(t.Dir / "Scores.DAT", std::ios::binary);
        const char bytes[16] = {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0};
        f.write(bytes, 16);
    }
    MenuClick(t.g(), M::Hard);  // Hard
    std::vector<Scene> where;
    std::vector<bool> locked;
    RunTitle(t, 12, [&](int n) {
        where.push_back(t->Where);
        locked.push_back(!t.Menu.Enabled(M::DifficultyMenu) && !t.Menu.Enabled(M::DigestMenu));
        if (n == 2) {
            t.Keys.Tap(VK_ESCAPE);  // pressed before the start: forgotten
            t.Keys.Tap(VK_SPACE);
        }
        if (n == 5) {
            EXPECT_EQ(t->HiScore, 3);  // the Hard field
            t->HiScore = 77;
        }
        if (n == 6) t.Keys.Tap(VK_ESCAPE);
    });
    std::vector<Scene> want{Scene::Title, Scene::Title, Scene::Game,  Scene::Game,
                            Scene::Game,  Scene::Game,  Scene::Title, Scene::Title};
    where.resize(want.size());
    EXPECT_EQ(where, want);
    EXPECT_EQ(locked[2], true);
    EXPECT_EQ(locked[6], false);
    std::ifstream f(t.Dir / "Scores.DAT", std::ios::binary);
    char bytes[16] = {};
    f.read(bytes, 16);
    EXPECT_EQ(std::vector<char>(bytes, bytes + 16),
              (std::vector<char>{1, 0, 0, 0, 2, 0, 0, 0, 77, 0, 0, 0, 4, 0, 0, 0}));
    // The music of the game is closed on the way back.
    ASSERT_FALSE(t.Music.Commands.empty());
    EXPECT_NE(std::find(t.Music.Commands.begin(), t.Music.Commands.end(), "close MIDI notify"), t.Music.Commands.end());
}

TEST(TitleLoop, AStageSelectGameKeepsTheHighScoreAndTheFileAsTheyWere) {
    TestGame t;
    const char bytes[16] = {5, 0, 0, 0, 6, 0, 0, 0, 7, 0, 0, 0, 8, 0, 0, 0};
    std::ofstream(t.Dir / "Scores.DAT", std::ios::binary).write(bytes, 16);
    MenuClick(t.g(), M::DigestStage2);
    t->HiScore = 123;  // left over from an earlier game
    RunTitle(t, 10, [&](int n) {
        if (n == 1) t.Keys.Tap(VK_SPACE);
        if (n == 3) {
            EXPECT_EQ(t->Where, Scene::Game);
            EXPECT_EQ(t->HiScore, 123);
            t.Keys.Tap(VK_ESCAPE);
        }
    });
    char after[16] = {};
    std::ifstream(t.Dir / "Scores.DAT", std::ios::binary).read(after, 16);
    EXPECT_EQ(std::string(after, 16), std::string(bytes, 16));
}

TEST(TitleLoop, ASpacePressedBeforeTheTitleIsForgotten) {
    TestGame t;
    t.Keys.Tap(VK_SPACE);
    RunTitle(t, 5, [&](int) { EXPECT_EQ(t->Where, Scene::Title); });
}

// Joystick button 2 starts a game only once it has been seen released on the title screen.
TEST(TitleLoop, TheStartButtonMustBeReleasedFirst) {
    struct Case {
        const char* name;
        std::vector<bool> held;  // button 2 at servicings 1, 2, ...
        int startsAt;            // first servicing seen in the game; 0 for none
    };
    for (const Case& c : {Case{"held throughout", {true, true, true, true, true, true}, 0},
                          Case{"released then pressed", {true, true, false, true, true, true}, 5},
                          Case{"up from the start", {false, true, true, true, true, true}, 3}}) {
        TestGame t;
        t.Joy.NumDevs = 1;
        t.Joy.Present[0] = true;
        JoyCheck(t.g());
        int startsAt = 0;
        RunTitle(t, static_cast<int>(c.held.size()), [&](int n) {
            if (t->Where == Scene::Game && startsAt == 0) startsAt = n;
            t.Joy.State.dwButtons = c.held[static_cast<std::size_t>(n - 1)] ? 2 : 0;
        });
        EXPECT_EQ(startsAt, c.startsAt) << c.name;
    }
}

TEST(TitleLoop, CreditsFollowSixIdleSecondsAndTheCountRestartsAfterThem) {
    TestGame t;
    std::vector<uint32_t> creditStarts;
    RunTitle(t, 3000, [&](int) {
        if (t->Where == Scene::Credits) {
            creditStarts.push_back(t.Clock.Now());
            t.Keys.Tap(VK_SPACE);  // leave the credits at once: the count restarts from here
        }
    });
    ASSERT_GE(creditStarts.size(), 2u);
    // Seen at the credits' first servicing: within a title pass (11 ms) after the six seconds.
    EXPECT_GE(creditStarts[0], 6000u);
    EXPECT_LE(creditStarts[0], 6000u + 11u);
    EXPECT_GE(creditStarts[1] - creditStarts[0], 6000u);
    EXPECT_LE(creditStarts[1] - creditStarts[0], 6000u + 11u);
}
}  // namespace
