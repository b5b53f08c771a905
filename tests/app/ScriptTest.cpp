// Scripted sessions without a window: reading scripts, carrying out their actions, the state file
// and the trace.
#include <gtest/gtest.h>

#include <fstream>

#include "app/Script.h"
#include "app/Trace.h"
#include "core/StbImage.h"
#include "support/Fakes.h"

namespace {
using M = MenuItem;

TEST(ParseScript, ReadsActionsAndSkipsCommentsAndBlankLines) {
    std::string error;
    auto actions = ParseScript(
        "\xEF\xBB\xBF# a comment, after a byte-order mark\n"
        "\n"
        "1 tap Space   # start\n"
        "  1 down Left\r\n"
        "20 up Left\n"
        "20 menu Menu402\n"
        "30 shot shots/my shot#1.png  # blanks and a # inside a name\n"
        "31 state s.json\n"
        "40 quit",
        error);
    // The checks below index the list, so a failed parse or a wrong count has to stop the test
    // here.
    ASSERT_TRUE(actions) << error;
    ASSERT_EQ(actions->size(), 7u);
    const auto& a = *actions;
    EXPECT_EQ(a[0].Line, 3);
    EXPECT_EQ(a[0].At, 1u);
    EXPECT_EQ(a[0].Verb, ScriptVerb::Tap);
    EXPECT_EQ(a[0].Key, VK_SPACE);
    EXPECT_EQ(a[1].Verb, ScriptVerb::Down);
    EXPECT_EQ(a[1].Key, VK_LEFT);
    EXPECT_EQ(a[2].Verb, ScriptVerb::Up);
    EXPECT_EQ(a[3].Verb, ScriptVerb::Menu);
    EXPECT_EQ(a[3].Item, M::DigestStage2);
    EXPECT_EQ(a[4].File, "shots/my shot#1.png");
    EXPECT_EQ(a[5].Verb, ScriptVerb::State);
    EXPECT_EQ(a[6].Verb, ScriptVerb::Quit);
    EXPECT_EQ(a[6].Line, 9);
}

TEST(ParseScript, RefusesMalformedLinesSayingWhichAndWhy) {
    struct Case {
        const char* script;
        const char* want;  // expected in the message, after "line N: "
    };
    // Verbs, keys and menu names must match in case. Servicing numbers start at 1, must fit their
    // type, and may repeat but not go down: 9 followed by 8 is refused at the line of the 8.
    for (Case c :
         {Case{"1 tap Space\nx tap Space\n", "line 2: 'x' is not a servicing number"},
          Case{"0 quit\n", "line 1: '0' is not a servicing number"}, Case{"-3 quit\n", "line 1: '-3'"},
          Case{"99999999999999999999999 quit\n", "line 1:"}, Case{"5\n", "line 1: an action is missing"},
          Case{"5 jump\n", "line 1: unknown action 'jump'"}, Case{"5 Tap Space\n", "line 1: unknown action 'Tap'"},
          Case{"5 tap\n", "line 1: tap needs a key"}, Case{"5 down Enter\n", "line 1: unknown key 'Enter'"},
          Case{"5 tap space\n", "line 1: unknown key 'space'"},
          Case{"5 up Space Escape\n", "line 1: unexpected 'Escape'"}, Case{"5 menu\n", "line 1: menu needs"},
          Case{"5 menu Menu999\n", "line 1: no menu item is named 'Menu999'"},
          Case{"5 shot\n", "line 1: shot needs a file name"},
          Case{"5 state   # no file\n", "line 1: state needs a file name"},
          Case{"5 quit now\n", "line 1: unexpected 'now'"},
          Case{"\n\n9 quit\n8 quit\n", "line 4: servicing 8 comes after 9"}}) {
        std::string error;
        EXPECT_FALSE(ParseScript(c.script, error)) << c.script;
        // Searching backwards from position 0 can only match at the very start, so the message
        // must begin with the expected text but may say more after it.
        EXPECT_EQ(error.rfind(c.want, 0), 0u) << c.script << " -> " << error;
    }
}

// Ties a parsed script to a game of its own and lets a test step it by servicing number. The
// script must be well formed, because the constructor takes the actions out straight after its
// check.
struct Runner {
    TestGame t;
    std::unique_ptr<ScriptRunner> run;
    explicit Runner(const std::string& script) {
        std::string error;
        auto actions = ParseScript(script, error);
        EXPECT_TRUE(actions) << error;
        run = std::make_unique<ScriptRunner>(std::move(*actions));
    }
    // The tests call this with rising numbers, as the actions are sorted by servicing.
    void At(uint64_t n) { run->Run(t.g(), t.Keys, n); }
};

TEST(ScriptRunner, KeyActionsSetTheKeyStateWordsAtTheirServicing) {
    Runner r("2 tap X\n2 down Left\n3 up Left\n");
    r.At(1);
    EXPECT_EQ(r.t.Keys.GetAsyncKeyState(VK_X), 0);
    r.At(2);
    EXPECT_EQ(r.t.Keys.GetAsyncKeyState(VK_X), 1);  // pressed since the last query, not held
    // Asking clears the pressed-since bit, so the same held key answers 0x8001 first and 0x8000
    // after that. The order of these two queries matters.
    EXPECT_EQ(r.t.Keys.GetAsyncKeyState(VK_LEFT), 0x8001);
    EXPECT_EQ(r.t.Keys.GetAsyncKeyState(VK_LEFT), 0x8000);
    r.At(3);
    // Both earlier queries have used up the pressed-since bit, so releasing the key leaves a plain
    // 0.
    EXPECT_EQ(r.t.Keys.GetAsyncKeyState(VK_LEFT), 0);
}

TEST(ScriptRunner, MenuActionsClickOnlyAvailableItemsInAvailableMenus) {
    // In the first servicing only the first of the three clicks may take effect, and in the second
    // only the last: Menu002 is Wait, which starts checked and lies outside the greyed difficulty
    // menu.
    Runner r("1 menu MENU103\n1 menu Menu003\n1 menu Menu201\n2 menu MENU101\n2 menu Menu002\n");
    r.At(1);
    EXPECT_TRUE(r.t.Menu.Checked(M::Hard));
    EXPECT_FALSE(r.t.Menu.Checked(M::Invincible));  // greyed
    EXPECT_TRUE(r.t.Shell.Editors.empty());         // its menu is greyed
    r.t.Menu.SetEnabled(M::DifficultyMenu, false);  // as during a game
    r.At(2);
    EXPECT_TRUE(r.t.Menu.Checked(M::Hard));
    EXPECT_FALSE(r.t.Menu.Checked(M::Easy));
    EXPECT_FALSE(r.t.Menu.Checked(M::Wait));
}

TEST(ScriptRunner, QuitClosesTheWindowAsItsCloseBoxWould) {
    Runner r("4 quit\n");
    r.At(4);
    // Closing the window sends only the close, unlike the menu's Quit item, which sends a stop
    // before it.
    EXPECT_EQ(r.t.Music.Commands, std::vector<std::string>{"close MIDI notify"});
    EXPECT_TRUE(r.t.Shell.Ended);
}

TEST(ScriptRunner, ShotSavesTheDrawingAreaAsPng) {
    // The path goes into the script as text and is built again below to read the picture back, so
    // both must name the same file.
    Runner r("1 shot " + (std::filesystem::temp_directory_path() / "quilmare-script-shot.png").string() + "\n");
    Surface& crt = r.t->Crt;
    // The first and the last pixel of the 320 by 480 area are set, so a picture that is cropped,
    // shifted or upside down fails.
    SetPixelV(crt, 0, 0, 0x123456);
    SetPixelV(crt, 319, 479, kWhite);
    SetPixelV(crt, 5, 7, kRed);
    r.At(1);
    int w = 0, h = 0, n = 0;
    auto file = std::filesystem::temp_directory_path() / "quilmare-script-shot.png";
    unsigned char* px = stbi_load(file.string().c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 480);
    // Colours keep red in the lowest byte, while the picture's bytes come as red, green, blue.
    // 0x123456 is therefore stored as 56, 34, 12 and put together again here.
    auto at = [&](int x, int y) {
        const unsigned char* p = px + (y * 320 + x) * 3;
        return static_cast<Color>(p[0]) | (static_cast<Color>(p[1]) << 8) | (static_cast<Color>(p[2]) << 16);
    };
    EXPECT_EQ(at(0, 0), 0x123456u);
    EXPECT_EQ(at(319, 479), kWhite);
    EXPECT_EQ(at(5, 7), kRed);
    // The neighbour of the red pixel must have stayed black, so the red is exactly one pixel wide
    // on that side.
    EXPECT_EQ(at(6, 7), kBlack);
    stbi_image_free(px);
    std::filesystem::remove(file);
}

TEST(ScriptRunner, AFileThatCannotBeWrittenIsSaidAndTheSessionGoesOn) {
    // The folder does not exist, so the state file cannot be opened. The tap is due in the same
    // servicing, which shows that a failed action does not keep the ones after it from running.
    Runner r("1 state /nonexistent-folder/s.json\n1 tap Space\n");
    ::testing::internal::CaptureStderr();
    r.At(1);
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("script line 1"), std::string::npos) << err;
    EXPECT_EQ(r.t.Keys.GetAsyncKeyState(VK_SPACE), 1);
}

// The virtual pad's actions, written down as the pad would see them.
TEST(ScriptRunner, PadActionsWorkThePadAtTheirServicing) {
    // The pad is declared before the runner that is given a pointer to it, so it is destroyed
    // after it.
    struct RecordingPad : VirtualPad {
        std::vector<std::string> Done;
        void Plug() override { Done.push_back("plug"); }
        void Unplug() override { Done.push_back("unplug"); }
        void SetButton(PadButton b, bool down) override {
            Done.push_back(std::to_string(static_cast<int>(b)) + (down ? " down" : " up"));
        }
        void SetStick(int16_t x, int16_t y) override {
            Done.push_back("stick " + std::to_string(x) + " " + std::to_string(y));
        }
    } pad;
    Runner r(
        "1 pad unplug\n1 pad plug\n2 pad South down\n2 pad DpadRight up\n2 pad Start down\n"
        "3 pad stick 100 -100\n3 pad stick +19 0\n3 pad stick -21 50\n");
    r.run->SetPad(&pad);
    r.At(1);
    EXPECT_EQ(pad.Done, (std::vector<std::string>{"unplug", "plug"}));
    r.At(2);
    r.At(3);
    // The stick is given in percent of 32767 and rounded to the nearest whole number: 19 gives
    // 6225.73 and so 6226, -21 gives -6881, and 50 gives 16383.5, which goes up to 16384. Buttons
    // are written as their enum values, so reordering PadButton changes the expected text.
    EXPECT_EQ(pad.Done, (std::vector<std::string>{"unplug", "plug", "0 down", "8 up", "4 down", "stick 32767 -32767",
                                                  "stick 6226 0", "stick -6881 16384"}));
}

// Stick values must be whole numbers from -100 to 100, so 101 and 0.5 are both refused, and an
// action with a word too few or too many is refused as well.
TEST(ParseScript, RefusesMalformedPadActions) {
    for (const char* line :
         {"5 pad\n", "5 pad Jump down\n", "5 pad South\n", "5 pad south down\n", "5 pad South held\n", "5 pad stick\n",
          "5 pad stick 10\n", "5 pad stick 101 0\n", "5 pad stick 0 -101\n", "5 pad stick 0.5 0\n", "5 pad stick x 0\n",
          "5 pad plug now\n", "5 pad stick 0 0 0\n"}) {
        std::string error;
        EXPECT_FALSE(ParseScript(line, error)) << line;
        EXPECT_EQ(error.rfind("line 1: ", 0), 0u) << line << " -> " << error;
    }
}

TEST(StateJson, HoldsTheGameValuesByNameWithTheirTypes) {
    TestGame t;
    t->Where = Scene::Ending;
    // More than a signed 32-bit number can hold, so the clock has to be written as unsigned to
    // come out unchanged.
    t.Clock.Set(4000000000u);
    t->MyPower = 0.1f;
    t->Score = 1234;
    t->MyDead = true;
    t->Enemy[40].X = 1.5f;
    t->ShotDir[7] = {-12.0f, 1e-7f};
    t.Menu.SetEnabled(M::DigestMenu, false);
    nlohmann::json j = StateJson(t.g(), t.g());

    EXPECT_EQ(j["where"], "ending");
    EXPECT_EQ(j["Clock"], 4000000000u);
    EXPECT_EQ(j["Score"], 1234);
    EXPECT_EQ(j["MyDead"], true);
    EXPECT_EQ(j["GameOver"], 0);
    EXPECT_EQ(j["Difficulty"], 2);
    // Floats with nine significant digits.
    EXPECT_EQ(j["MyPower"].dump(), "0.100000001");
    // The text is compared because a numeric comparison would not show how many digits were
    // written. Nine significant digits are enough to read any 32-bit float back exactly.
    EXPECT_EQ(j["ShotDir"][7]["Y"].dump(), "1.00000001e-07");
    for (auto [name, size] :
         {std::pair{"Enemy", 41u}, {"EneShot", 100u}, {"MyShot", 51u}, {"Star", 21u}, {"ShotDir", 8u}})
        EXPECT_EQ(j[name].size(), size) << name;
    EXPECT_EQ(j["Enemy"][40]["X"], 1.5);
    EXPECT_EQ(j["Enemy"][0]["Mode"], 0);
    EXPECT_EQ(j["EneShot"][0]["TrailX"].size(), 6u);
    EXPECT_EQ(j["ShotDir"][7]["X"], -12.0);
    // Every menu item is written, headings and separators included, under its own name.
    EXPECT_EQ(j["Menu"].size(), static_cast<std::size_t>(MenuItem::Count));
    EXPECT_EQ(j["Menu"]["Menu002"], (nlohmann::json{{"Checked", true}, {"Enabled", true}}));
    EXPECT_EQ(j["Menu"]["Menu400"]["Enabled"], false);
    EXPECT_EQ(j["Menu"]["Menu003"], (nlohmann::json{{"Checked", false}, {"Enabled", false}}));
    // For these only the presence of the name is checked. Whatever reads the state file finds
    // values by these names, so renaming one is a change to the file's format.
    for (const char* name :
         {"HiScore",       "HiScoreTable", "StageNo",  "StartMode",     "MyX",           "MyY",
          "MyFrame",       "MyDeadTick",   "ShotMode", "AppearPos",     "AppearWait",    "MessageTime",
          "MessageFlag",   "BossDefeated", "StarWarp", "ReturnToTitle", "EndingRequest", "BgScrollY",
          "BgScrollSpeed", "BomCount",     "Fps",      "FrameTime",     "BgmRepeat",     "JoyEnabled"})
        EXPECT_TRUE(j.contains(name)) << name;
}

TEST(Trace, EachCommandAndEffectIsALineWithTheServicingCount) {
    TestGame t;
    auto file = t.Dir / "trace.txt";
    // A line already in the file must survive, so the log has to append and not start the file
    // over.
    std::ofstream(file) << "earlier line\n";
    uint64_t servicings = 7;
    {
        // The log follows the counter variable itself: raising it to 8 below changes the number on
        // later lines without another call. The block ends before the file is read, so that the
        // log is closed and its lines are written out.
        TraceLog log(file, servicings);
        TracingMusic music(t.Music, log);
        TracingEffects effects(t.Effects, log, t.g());
        // An effect is named by which of the game's two waves it matches. The {9} played last
        // matches neither and is logged as other.
        t->Wave1Data = {1, 2, 3};
        t->Wave2Data = {4, 5};
        music.Close();
        music.Open("/opt/q", "End.mid");
        music.Play();
        servicings = 8;
        music.Mode();
        music.Stop();
        music.SeekToStart();
        music.PlayFromStart();
        effects.Play(t->Wave2Data);
        effects.Play(t->Wave1Data);
        effects.Play({9});
    }
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Each call of the music device is written as the command string it stands for.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "earlier line", "7 close MIDI notify", "7 open \"/opt/q\\End.mid\" alias MIDI",
                         "7 play MIDI notify", "8 status MIDI mode", "8 stop MIDI notify", "8 seek MIDI to start",
                         "8 play MIDI from 0", "8 sound Wave2", "8 sound Wave1", "8 sound other"}));
    // Everything still reaches the devices behind.
    EXPECT_EQ(t.Music.Commands.size(), 7u);
    // Seven music calls and three effects reach the fakes, the same ten that follow the earlier
    // line in the trace.
    EXPECT_EQ(t.Effects.Played.size(), 3u);
}
}  // namespace
