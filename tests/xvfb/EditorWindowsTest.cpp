// The three editors as real windows of the real program, driven with the pointer and the keys on
// a private X server: what they save, byte for byte, after opening, changing a field, pasting a
// step, and a message box raised while a scroll bar's arrow is held.
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "e2e/Session.h"
#include "support/Fakes.h"
#include "xvfb/XSession.h"

namespace {

namespace fs = std::filesystem;

struct EditorWindowTest : ::testing::Test {
    void SetUp() override {
        if (!XServer::Instance().Ready()) GTEST_SKIP() << XServer::Instance().Why();
    }
    Session session;  // a copy of the program's folder
    fs::path File(const char* name) { return session.File(name); }
};

std::vector<uint8_t> Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A click at a point of the window's client area, as the designer's pointer makes it.
void ClickAt(const std::string& window, int x, int y) {
    ASSERT_TRUE(Xdo({"mousemove", "--window", window, std::to_string(x), std::to_string(y), "click", "1"}));
    Settle();
}

// Clicks into a box, selects what it holds and types over it.
void TypeInto(const std::string& window, int x, int y, const std::string& text) {
    ClickAt(window, x, y);
    ASSERT_TRUE(Xdo({"key", "ctrl+a"}));
    ASSERT_TRUE(Xdo({"type", "--delay", "20", text}));
    Settle();
}

// Points of the controls (client coordinates, inside each control).
struct Point {
    int X, Y;
};
constexpr Point kStageSave{112, 204}, kStageApply{100, 164}, kStageRight{196, 136}, kStageCounter{140, 75};
constexpr Point kTypeSave{112, 212}, kTypeApply{150, 180}, kTypeScore{96, 123};
constexpr Point kMoveSave{180, 244}, kMoveStepCopy{388, 40}, kMoveStepPaste{388, 56}, kMoveRight{419, 216},
    kMoveLeft{95, 216}, kMoveXInc{170, 42}, kMoveFlag{290, 75};

void ClickAt(const std::string& window, Point p) {
    ClickAt(window, p.X, p.Y);
}

}  // namespace

TEST_F(EditorWindowTest, StageEditorSavesItsModesFileUnchangedThenWithTheAppliedField) {
    struct Case {
        std::vector<std::string> Args;
        const char* File;
    };
    for (const Case& c :
         {Case{{}, "STAGE1.DAT"}, Case{{"--mode", "2"}, "STAGE2.DAT"}, Case{{"--mode", "attack"}, "Attack.DAT"}}) {
        SCOPED_TRACE(c.File);
        std::vector<uint8_t> others = NoiseBytes(6669, 1);
        for (const char* name : {"STAGE1.DAT", "STAGE2.DAT", "STAGE3.DAT", "Attack.DAT"})
            WriteBytes(File(name), others);
        std::vector<uint8_t> bytes = NoiseBytes(6669 + 5, 99);  // with bytes beyond the table, which stay
        WriteBytes(File(c.File), bytes);

        std::vector<std::string> args{"--edit", "stage"};
        args.insert(args.end(), c.Args.begin(), c.Args.end());
        WindowedProgram program(session.Dir, args);
        std::string w = program.WaitForWindow("敵出現テーブルエディタ");
        ASSERT_FALSE(w.empty()) << program.Log();

        ino_t before = Inode(File(c.File));
        ClickAt(w, kStageSave);
        EXPECT_EQ(BytesAfterReplace(File(c.File), before), bytes);

        // Record 1's Counter, typed and applied, then saved: only its two bytes change.
        ClickAt(w, kStageRight);
        TypeInto(w, kStageCounter.X, kStageCounter.Y, "300");
        ClickAt(w, kStageApply);
        before = Inode(File(c.File));
        ClickAt(w, kStageSave);
        bytes[13 + 10] = 0x2C;
        bytes[13 + 11] = 0x01;
        EXPECT_EQ(BytesAfterReplace(File(c.File), before), bytes);
        for (const char* name : {"STAGE1.DAT", "STAGE2.DAT", "STAGE3.DAT", "Attack.DAT"}) {
            if (std::string(name) != c.File) {
                EXPECT_EQ(Read(File(name)), others) << name;
            }
        }
    }
}

TEST_F(EditorWindowTest, EnemyEditorSavesUnchangedThenWithTheAppliedScore) {
    std::vector<uint8_t> bytes = NoiseBytes(550, 5);
    WriteBytes(File("EnemyData.DAT"), bytes);
    WindowedProgram program(session.Dir, {"--edit", "enemy"});
    std::string w = program.WaitForWindow("敵データ編集");
    ASSERT_FALSE(w.empty()) << program.Log();

    ino_t before = Inode(File("EnemyData.DAT"));
    ClickAt(w, kTypeSave);
    EXPECT_EQ(BytesAfterReplace(File("EnemyData.DAT"), before), bytes);

    TypeInto(w, kTypeScore.X, kTypeScore.Y, "200");
    ClickAt(w, kTypeApply);
    before = Inode(File("EnemyData.DAT"));
    ClickAt(w, kTypeSave);
    bytes[10] = 200;  // type 0's Score
    EXPECT_EQ(BytesAfterReplace(File("EnemyData.DAT"), before), bytes);
}

TEST_F(EditorWindowTest, MoveEditorPastesAStepBitForBit) {
    std::vector<uint8_t> bytes = NoiseBytes(128000, 11);
    WriteBytes(File("EneMove.DAT"), bytes);
    WindowedProgram program(session.Dir, {"--edit", "move"});
    std::string w = program.WaitForWindow("EnemyMoveEditor");
    ASSERT_FALSE(w.empty()) << program.Log();

    // Walked over without typing, saved: every step as it was.
    for (int i = 0; i < 3; ++i) ClickAt(w, kMoveRight);
    ino_t before = Inode(File("EneMove.DAT"));
    ClickAt(w, kMoveSave);
    EXPECT_EQ(BytesAfterReplace(File("EneMove.DAT"), before), bytes);

    // Step 0 of pattern 0 copied onto step 3.
    for (int i = 0; i < 3; ++i) ClickAt(w, kMoveLeft);
    ClickAt(w, kMoveStepCopy);
    for (int i = 0; i < 3; ++i) ClickAt(w, kMoveRight);
    ClickAt(w, kMoveStepPaste);
    ClickAt(w, kMoveRight);  // and stored once more by moving on
    before = Inode(File("EneMove.DAT"));
    ClickAt(w, kMoveSave);
    std::copy(bytes.begin(), bytes.begin() + 10, bytes.begin() + 10 * 50 * 3);
    EXPECT_EQ(BytesAfterReplace(File("EneMove.DAT"), before), bytes);
}

TEST_F(EditorWindowTest, AMessageBoxWhileAnArrowIsHeldStopsTheScrollBar) {
    WriteBytes(File("EneMove.DAT"), std::vector<uint8_t>(128000, 0));
    WindowedProgram program(session.Dir, {"--edit", "move"});
    std::string w = program.WaitForWindow("EnemyMoveEditor");
    ASSERT_FALSE(w.empty()) << program.Log();

    // Something that is not a number: the first step of the scroll refuses it with a message.
    TypeInto(w, kMoveXInc.X, kMoveXInc.Y, "abc");
    ASSERT_TRUE(Xdo(
        {"mousemove", "--window", w, std::to_string(kMoveRight.X), std::to_string(kMoveRight.Y), "mousedown", "1"}));
    Settle(600);  // the arrow's own repeat would have begun
    ASSERT_TRUE(Xdo({"mouseup", "1"}));
    Settle(1500);
    std::vector<std::string> boxes = program.Windows("Quilmare");
    ASSERT_FALSE(boxes.empty());
    ASSERT_TRUE(Xdo({"windowfocus", "--sync", boxes.back()}));
    ASSERT_TRUE(Xdo({"key", "Return"}));
    Settle(300);

    // Where did the bar stop? A flag typed now is stored into the step on display by the next move.
    TypeInto(w, kMoveFlag.X, kMoveFlag.Y, "5");
    ClickAt(w, kMoveLeft);
    ino_t before = Inode(File("EneMove.DAT"));
    ClickAt(w, kMoveSave);
    std::vector<uint8_t> saved = BytesAfterReplace(File("EneMove.DAT"), before);
    ASSERT_EQ(saved.size(), 128000u);
    std::vector<int> flagged;
    for (int s = 0; s < 256; ++s)
        if (saved[static_cast<std::size_t>(10 * 50 * s + 9)] == 5) flagged.push_back(s);
    EXPECT_EQ(flagged, std::vector<int>{1});
}
