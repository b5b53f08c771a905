// The editors' load and save buttons and their openings, against real files in a program folder.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>

#include "EditorTestSupport.h"
#include "data/Tables.h"

namespace {

namespace fs = std::filesystem;

// Base of the tests below. gtest builds a new fixture for each TEST_F, so the tables in g() and
// the captured messages do not carry over from one test to the next. The editors are opened inside
// the test bodies and report through messages.Reporter(), so a test can count and read what the
// designer would have been told.
struct EditorFileTest : ::testing::Test {
    // Qt widgets need an application object before the first one is built. SetUp runs after the
    // members are constructed but before the test body, where the editors are created.
    void SetUp() override { EnsureQtApp(); }
    TestGame game;
    GameState& g() { return game.g(); }
    CapturedMessages messages;

    fs::path File(const char* name) { return game.Dir / name; }
    // Reads the whole file unconverted. A file that cannot be opened gives an empty vector rather
    // than an error, so the tests check the size or index with at(), which throws past the end.
    std::vector<uint8_t> Bytes(const char* name) {
        std::ifstream in(File(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Makes a file of count equal bytes, replacing what was there. Inside the fixture this member
    // hides the free function of the same name, which is why later tests write ::WriteBytes to
    // reach that one.
    void WriteBytes(const char* name, std::size_t count, uint8_t fill) {
        std::ofstream out(File(name), std::ios::binary);
        std::vector<char> bytes(count, static_cast<char>(fill));
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
};

// Reads a signed 16-bit number stored low byte first: the bytes 4D 00 give 77, and FF FF give -1.
// The step through uint16_t keeps the sixteen bits as they are before they are taken as signed.
int16_t Word(const std::vector<uint8_t>& b, std::size_t at) {
    return static_cast<int16_t>(static_cast<uint16_t>(b.at(at) | (b.at(at + 1) << 8)));
}

}  // namespace

TEST_F(EditorFileTest, StageSaveWritesOnlyWhatWasApplied) {
    g().StageData[0].Counter = 5;
    // The opening reads STAGE1.DAT, so the file must be there first: a missing one would leave a
    // message, and the check at the end expects none.
    StageFileFromMemory(game);
    Editor1 w(g(), messages.Reporter());
    Type(&w, "Text4", "77");
    Click(&w, "Command2");  // "保存" without "変更"
    std::vector<uint8_t> bytes = Bytes("STAGE1.DAT");
    ASSERT_EQ(bytes.size(), kStageFileSize);
    // A stage record takes 13 bytes, with No at 8, Counter at 10 and Power at 12. Record 0 still
    // holds the old 5 because the save takes the table, and Command3 was not pressed to copy the
    // boxes into it. The save does not refill the boxes either, so the typed 77 stays.
    EXPECT_EQ(Word(bytes, 10), 5);
    EXPECT_EQ(BoxText(&w, "Text4"), "77");

    // Record 512, the last one, is changed and saved like any other.
    ScrollTo(&w, "HScroll1", 512);
    Type(&w, "Text3", "49");
    Type(&w, "Text5", "255");
    Click(&w, "Command3");
    Click(&w, "Command2");
    bytes = Bytes("STAGE1.DAT");
    // Record 512 starts at 512 * 13 = 6656, so its Power lies at 6668, the last byte of the 6669.
    // The value 255 also shows that Power uses the full unsigned byte.
    EXPECT_EQ(Word(bytes, 512 * 13 + 8), 49);
    EXPECT_EQ(bytes.at(512 * 13 + 12), 255);
    EXPECT_TRUE(messages.Lines.empty());
}

// One window stays open throughout while StartMode changes under it. Load and save each look up
// the file name when pressed, so the table loaded from STAGE2.DAT can end up in Attack.DAT.
TEST_F(EditorFileTest, StageFileFollowsTheStartModeAtTheMomentOfUse) {
    auto stage2 = std::make_unique<StageTable>();
    (*stage2)[0] = {33.5f, 44, 7, 8, 9};
    ASSERT_TRUE(WriteStageTable(File("STAGE2.DAT"), *stage2));

    Editor1 w(g(), messages.Reporter());  // opened in start mode 0, on no STAGE1.DAT
    ASSERT_EQ(messages.Lines.size(), 1u);
    EXPECT_NE(messages.Lines[0].find("STAGE1.DAT could not be opened"), std::string::npos) << messages.Lines[0];
    messages.Lines.clear();
    g().StartMode = StartKind::Stage2;
    Click(&w, "Command1");
    EXPECT_EQ(g().StageData[0].X, 33.5f);
    EXPECT_EQ(BoxText(&w, "Text1"), "33.5");
    EXPECT_EQ(BoxText(&w, "Text5"), "9");

    g().StartMode = StartKind::ScoreAttack;
    Type(&w, "Text3", "21");
    Click(&w, "Command3");
    Click(&w, "Command2");
    std::vector<uint8_t> attack = Bytes("Attack.DAT");
    ASSERT_EQ(attack.size(), kStageFileSize);
    EXPECT_EQ(Word(attack, 8), 21);
    // The save in score attack mode must not create the file of the mode the window was opened in.
    EXPECT_FALSE(fs::exists(File("STAGE1.DAT")));
    EXPECT_EQ(Word(Bytes("STAGE2.DAT"), 8), 7);  // untouched
    EXPECT_TRUE(messages.Lines.empty());
}

TEST_F(EditorFileTest, StageLoadOfAMissingOrShortFileKeepsTheTableAndTheBoxes) {
    g().StageData[0].No = 12;
    g().StageData[100].Power = 3;
    Editor1 w(g(), messages.Reporter());  // the opening's own read of the missing file says so once
    ASSERT_EQ(messages.Lines.size(), 1u);
    EXPECT_EQ(BoxText(&w, "Text3"), "12");
    messages.Lines.clear();
    Type(&w, "Text3", "13");  // typed, not applied: still there afterwards
    Click(&w, "Command1");
    ASSERT_EQ(messages.Lines.size(), 1u);
    EXPECT_NE(messages.Lines[0].find("STAGE1.DAT could not be opened"), std::string::npos) << messages.Lines[0];
    EXPECT_FALSE(fs::exists(File("STAGE1.DAT")));  // nothing is written until the designer saves

    // As 16-bit numbers these bytes would read as -1, so anything copied out of the short file
    // would show in the table.
    WriteBytes("STAGE1.DAT", 1000, 0xFF);
    Click(&w, "Command1");
    ASSERT_EQ(messages.Lines.size(), 2u);
    EXPECT_NE(messages.Lines[1].find("STAGE1.DAT holds only 1000 of 6669 bytes"), std::string::npos)
        << messages.Lines[1];
    // Record 0 lies inside the 1000 bytes and record 100 starts at 1300, past their end. Checking
    // both shows that a short file is neither copied in part nor followed by clearing the rest.
    EXPECT_EQ(g().StageData[0].No, 12);
    EXPECT_EQ(g().StageData[100].Power, 3);
    EXPECT_EQ(BoxText(&w, "Text3"), "13");

    // The modes with a file are 0, 2, 3 and 4, so 1 has to be made with a cast. The save then
    // reports the mode instead of falling back to another mode's file.
    g().StartMode = static_cast<StartKind>(1);  // a mode with no file of its own
    Click(&w, "Command2");
    ASSERT_EQ(messages.Lines.size(), 3u);
    EXPECT_NE(messages.Lines[2].find("No appearance file belongs to start mode 1"), std::string::npos);
}

TEST_F(EditorFileTest, FailedSavesSayWhyAndKeepTheFileOnDisk) {
    // A folder where the file should be: it cannot be replaced.
    for (const char* name : {"STAGE1.DAT", "EnemyData.DAT", "EneMove.DAT"}) fs::create_directory(File(name));
    {
        Editor1 w(g(), messages.Reporter());
        Click(&w, "Command2");
    }
    {
        EnemyDataEdit w(g(), messages.Reporter());
        // The button numbers differ between editors: Command2 saves in Editor1 but loads in
        // EnemyDataEdit, where Command3 saves. In Editor1 Command3 applies the boxes.
        Click(&w, "Command3");
    }
    {
        EnemyMoveEdit w(g(), messages.Reporter());
        Click(&w, "Command3");
    }
    // The openings may report their failed reads too, so the save messages are picked out by their
    // wording. They keep the order in which the three editors ran, which the indexes below rely
    // on.
    std::vector<std::string> saves;
    for (const std::string& m : messages.Lines) {
        if (m.find("could not be saved") != std::string::npos) saves.push_back(m);
    }
    ASSERT_EQ(saves.size(), 3u);
    // rfind with position 0 can match at the very start alone, so this checks that the message
    // begins with the file name.
    EXPECT_EQ(saves[0].rfind("STAGE1.DAT could not be saved: ", 0), 0u) << saves[0];
    EXPECT_EQ(saves[1].rfind("EnemyData.DAT could not be saved: ", 0), 0u) << saves[1];
    EXPECT_EQ(saves[2].rfind("EneMove.DAT could not be saved: ", 0), 0u) << saves[2];
    for (const std::string& m : saves) {
        // The reason follows the colon, then the reassurance.
        EXPECT_GT(m.find("\nThe file on disk is as it was."), m.find(": ") + 2) << m;
    }
    for (const char* name : {"STAGE1.DAT", "EnemyData.DAT", "EneMove.DAT"}) EXPECT_TRUE(fs::is_directory(File(name)));
}

TEST_F(EditorFileTest, InstalledTheEditorsSaveIntoThePlayersFolderAndLoadFromItFirst) {
    fs::path user = game.Dir / "user";
    fs::create_directory(user);
    g().P.UserDir = user;
    // The game's own files, as installed.
    auto stage = std::make_unique<StageTable>();
    (*stage)[0].No = 7;
    ASSERT_TRUE(WriteStageTable(File("STAGE1.DAT"), *stage));
    // The unnamed table lives until the end of the full expression, so the reference passed to the
    // writer stays valid for the whole call. The heap keeps these large tables off the stack.
    ASSERT_TRUE(WriteEnemyTypeTable(File("EnemyData.DAT"), *std::make_unique<EnemyTypeTable>()));
    ASSERT_TRUE(WriteEneMoveTable(File("EneMove.DAT"), *std::make_unique<EneMoveTable>()));
    const char* names[] = {"STAGE1.DAT", "EnemyData.DAT", "EneMove.DAT"};
    std::vector<std::vector<uint8_t>> installed;
    for (const char* name : names) installed.push_back(Bytes(name));

    Editor1 w(g(), messages.Reporter());
    Click(&w, "Command1");  // no copy of the player's yet: the game's own
    EXPECT_EQ(g().StageData[0].No, 7);
    Type(&w, "Text3", "21");
    Click(&w, "Command3");
    Click(&w, "Command2");
    {
        EnemyDataEdit types(g(), messages.Reporter());
        Click(&types, "Command3");
        EnemyMoveEdit moves(g(), messages.Reporter());
        Click(&moves, "Command3");
    }
    // gtest evaluates what follows << when the check has failed, so Lines[0] is not touched while
    // the list is empty.
    EXPECT_TRUE(messages.Lines.empty()) << messages.Lines[0];
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(Bytes(names[i]), installed[i]) << names[i];
        EXPECT_TRUE(fs::is_regular_file(user / names[i])) << names[i];
    }
    // Cleared so that the 21 below can come from the file alone and not from the value applied
    // earlier.
    g().StageData[0].No = 0;
    Click(&w, "Command1");  // the player's copy now comes first
    EXPECT_EQ(g().StageData[0].No, 21);

    // With no folder of the player's, nothing is saved anywhere, and the editor says so.
    g().P.UserDir.clear();
    // An empty UserDir does not make the save fall back to the program folder: it is refused with
    // a message, and the installed file keeps its bytes.
    Click(&w, "Command2");
    ASSERT_EQ(messages.Lines.size(), 1u);
    EXPECT_EQ(messages.Lines[0].rfind("STAGE1.DAT could not be saved: ", 0), 0u) << messages.Lines[0];
    EXPECT_EQ(Bytes("STAGE1.DAT"), installed[0]);
}

// Text1 is an array of boxes here, picked by the last argument: 0 is X, 3 is Width and 5 is Score.
// In this editor Command1 applies, Command2 loads and Command3 saves.
TEST_F(EditorFileTest, EnemyEditorReadsItsFileAtEveryOpening) {
    auto types = std::make_unique<EnemyTypeTable>();
    (*types)[0].X = 5;
    (*types)[49].Score = 10;
    ASSERT_TRUE(WriteEnemyTypeTable(File("EnemyData.DAT"), *types));
    {
        EnemyDataEdit w(g(), messages.Reporter());
        EXPECT_EQ(BoxText(&w, "Text1", 0), "5");
        Type(&w, "Text1", "9", 0);
        Click(&w, "Command1");
        EXPECT_EQ(g().EnemyType[0].X, 9);
    }
    EnemyDataEdit w(g(), messages.Reporter());  // applied, never saved: thrown away
    EXPECT_EQ(g().EnemyType[0].X, 5);
    EXPECT_EQ(BoxText(&w, "Text1", 0), "5");

    // Typed and saved without "変更": the old value is saved and comes back into the box.
    ScrollTo(&w, "HScroll1", 49);
    Type(&w, "Text1", "200", 5);
    Click(&w, "Command3");
    std::vector<uint8_t> bytes = Bytes("EnemyData.DAT");
    ASSERT_EQ(bytes.size(), kEnemyTypeFileSize);
    // A type takes 11 bytes with Score last, so type 49 has it at 49 * 11 + 10 = 549, the final
    // byte of the 550. Unlike Editor1, this editor refills its boxes on saving, so 200 has to be
    // typed again below before it can be applied.
    EXPECT_EQ(bytes.at(49 * 11 + 10), 10);
    EXPECT_EQ(BoxText(&w, "Text1", 5), "10");

    // Type 49 changed and saved.
    Type(&w, "Text1", "200", 5);
    Click(&w, "Command1");
    Click(&w, "Command3");
    EXPECT_EQ(Bytes("EnemyData.DAT").at(49 * 11 + 10), 200);

    // "読み込み" brings the file back over what was applied since.
    Type(&w, "Text1", "1", 5);
    Click(&w, "Command1");
    Click(&w, "Command2");
    EXPECT_EQ(g().EnemyType[49].Score, 200);
    EXPECT_EQ(BoxText(&w, "Text1", 5), "200");
    EXPECT_TRUE(messages.Lines.empty());
}

TEST_F(EditorFileTest, EditorsOpeningOnAMissingOrShortFileKeepTheTableInMemory) {
    g().EnemyType[0].Width = 32;
    g().EneMove(0, 0).XInc = 3.25f;
    {
        EnemyDataEdit w(g(), messages.Reporter());
        EXPECT_EQ(BoxText(&w, "Text1", 3), "32");
        EnemyMoveEdit m(g(), messages.Reporter());
        EXPECT_EQ(BoxText(&m, "Text1"), "3.25");
    }
    ASSERT_EQ(messages.Lines.size(), 2u);
    EXPECT_NE(messages.Lines[0].find("EnemyData.DAT could not be opened"), std::string::npos) << messages.Lines[0];
    EXPECT_NE(messages.Lines[1].find("EneMove.DAT could not be opened"), std::string::npos) << messages.Lines[1];

    // Both files are one byte short of a full table, 50 * 11 = 550 and 50 * 256 * 10 = 128000, the
    // smallest shortage there can be.
    WriteBytes("EnemyData.DAT", 549, 0x11);
    WriteBytes("EneMove.DAT", 127999, 0x22);
    EnemyDataEdit w(g(), messages.Reporter());
    EnemyMoveEdit m(g(), messages.Reporter());
    Click(&m, "Command4");
    // Two messages from the first openings, two from these and one from the load button, which
    // reports the short file in the same words as the opening did.
    ASSERT_EQ(messages.Lines.size(), 5u);
    EXPECT_NE(messages.Lines[2].find("EnemyData.DAT holds only 549 of 550 bytes"), std::string::npos);
    EXPECT_NE(messages.Lines[3].find("EneMove.DAT holds only 127999 of 128000 bytes"), std::string::npos);
    EXPECT_EQ(messages.Lines[4], messages.Lines[3]);
    EXPECT_EQ(g().EnemyType[0].Width, 32);
    EXPECT_EQ(g().EneMove(0, 0).XInc, 3.25f);
    // The last step of the last pattern. Its Flag would be byte 127999, exactly the one the short
    // file lacks.
    EXPECT_EQ(g().EneMove(49, 255).Flag, 0);
}

// The movement editor is driven here without an apply button: going to another step or pattern is
// what stores the boxes. VScroll1 picks the pattern and HScroll1 the step within it.
TEST_F(EditorFileTest, MoveEditorSavesOnlyWhatAMoveStored) {
    auto table = std::make_unique<EneMoveTable>();
    (*table)(1, 0).Flag = 3;
    ASSERT_TRUE(WriteEneMoveTable(File("EneMove.DAT"), *table));
    g().EneMove(1, 0).Flag = 99;  // the opening reads the file over this
    EnemyMoveEdit w(g(), messages.Reporter());
    ScrollTo(&w, "VScroll1", 1);
    EXPECT_EQ(BoxText(&w, "Text4"), "3");
    Type(&w, "Text4", "5");
    Click(&w, "Command3");  // "保存" without moving: the old value goes to the file
    std::vector<uint8_t> bytes = Bytes("EneMove.DAT");
    ASSERT_EQ(bytes.size(), kEneMoveFileSize);
    // A step takes 10 bytes with Flag at 9. Step 0 of pattern 1 is the second record in the file,
    // so the pattern number runs fastest there: the file holds step 0 of all the patterns before
    // step 1 of any.
    EXPECT_EQ(bytes.at(10 * 1 + 9), 3);
    EXPECT_EQ(BoxText(&w, "Text4"), "5");

    // The 5 goes into step 0, the step being left, before the boxes change to step 1.
    Arrow(&w, "HScroll1", 1);  // stores the box
    Click(&w, "Command3");
    EXPECT_EQ(Bytes("EneMove.DAT").at(10 * 1 + 9), 5);

    // "読み込み" replaces the table and shows the step again.
    g().EneMove(1, 1).Flag = 42;
    Click(&w, "Command4");
    EXPECT_EQ(g().EneMove(1, 1).Flag, 0);
    EXPECT_EQ(BoxText(&w, "Text4"), "0");
    EXPECT_TRUE(messages.Lines.empty());
}

namespace {

// One editor with the file it owns and the size of a full table, so that the two tests below can
// put all three editors through the same checks. The editor lives inside OpenWalkAndSave, which
// makes each call a new opening with its own read of the file.
struct EditorCase {
    const char* File;
    std::size_t Size;
    // Opens the editor, walks it over a few records without typing, presses its "保存".
    std::function<void(GameState&, CapturedMessages&)> OpenWalkAndSave;
};

std::vector<EditorCase> EditorCases() {
    return {
        {"STAGE1.DAT", kStageFileSize,
         [](GameState& g, CapturedMessages& m) {
             Editor1 w(g, m.Reporter());
             Arrow(&w, "HScroll1", 3);
             Arrow(&w, "HScroll1", -1);
             Click(&w, "Command2");
         }},
        {"EnemyData.DAT", kEnemyTypeFileSize,
         [](GameState& g, CapturedMessages& m) {
             EnemyDataEdit w(g, m.Reporter());
             Arrow(&w, "HScroll1", 2);
             Click(&w, "Command3");
         }},
        {"EneMove.DAT", kEneMoveFileSize,
         [](GameState& g, CapturedMessages& m) {
             // Every move stores the four boxes back into the step they showed.
             EnemyMoveEdit w(g, m.Reporter());
             // Box text is turned back into numbers on these moves, so the untouched boxes must
             // give back the same bytes even when the file holds noise.
             for (int i = 0; i < 20; ++i) Arrow(&w, "HScroll1", 1);
             Arrow(&w, "VScroll1", 3);
             Arrow(&w, "HScroll1", -7);
             Click(&w, "Command3");
         }},
    };
}

}  // namespace

TEST_F(EditorFileTest, EveryEditorOpenedAndSavedUnchangedKeepsEveryByte) {
    for (const EditorCase& c : EditorCases()) {
        SCOPED_TRACE(c.File);
        for (std::size_t extra : {std::size_t{0}, std::size_t{37}}) {  // a longer file keeps its tail
            std::vector<uint8_t> bytes = NoiseBytes(c.Size + extra, static_cast<uint32_t>(c.Size + extra));
            ::WriteBytes(File(c.File), bytes);
            g().StageData = {};  // the opening reads the file, whatever the table in memory holds
            messages.Lines.clear();
            c.OpenWalkAndSave(g(), messages);
            EXPECT_TRUE(messages.Lines.empty()) << messages.Lines.front();
            // The comparison covers the tail as well: with 37 extra bytes the stage file is 6706
            // long, and the save may replace the first 6669 but must leave the rest in place and
            // not cut it off.
            EXPECT_TRUE(Bytes(c.File) == bytes) << "extra " << extra;
        }
    }
}

TEST_F(EditorFileTest, NoEditorSavesOverAFileItCouldNotRead) {
    for (const EditorCase& c : EditorCases()) {
        SCOPED_TRACE(c.File);
        // For the stage table these are 0, 3334 and 6668 bytes. An empty file is refused like any
        // other short one; it does not count as missing.
        for (std::size_t size : {std::size_t{0}, c.Size / 2, c.Size - 1}) {
            std::vector<uint8_t> bytes = NoiseBytes(size, 7);
            ::WriteBytes(File(c.File), bytes);
            messages.Lines.clear();
            c.OpenWalkAndSave(g(), messages);
            // One line for the opening's read, one for the refused save.
            ASSERT_EQ(messages.Lines.size(), 2u) << size;
            EXPECT_NE(
                messages.Lines[1].find(std::string(c.File) + " could not be saved: it holds " + std::to_string(size) +
                                       " of " + std::to_string(c.Size) + " bytes, so it is not a table."),
                std::string::npos)
                << messages.Lines[1];
            EXPECT_TRUE(Bytes(c.File) == bytes) << size;
        }
        fs::remove(File(c.File));  // missing: the first save makes it
        messages.Lines.clear();
        c.OpenWalkAndSave(g(), messages);
        // The one message is the opening's failed read. The save itself succeeds and writes a full
        // table from memory.
        EXPECT_EQ(messages.Lines.size(), 1u);
        EXPECT_EQ(fs::file_size(File(c.File)), c.Size);
    }
}

TEST_F(EditorFileTest, StageEditorSwitchesBetweenTheFourTables) {
    std::array<std::unique_ptr<StageTable>, 4> tables;
    const std::array<const char*, 4> names{"STAGE1.DAT", "STAGE2.DAT", "STAGE3.DAT", "Attack.DAT"};
    for (std::size_t i = 0; i < 4; ++i) {
        // Record 1 gets a Counter of 100 to 103, a different one in each file, so the box tells
        // which table is loaded.
        tables[i] = std::make_unique<StageTable>();
        (*tables[i])[1].Counter = static_cast<int16_t>(100 + i);
        ASSERT_TRUE(WriteStageTable(File(names[i]), *tables[i]));
    }
    g().StartMode = StartKind::Stage3;  // opened as "--edit stage --mode 3" opens it
    Editor1 w(g(), messages.Reporter());
    EXPECT_EQ(w.Logic().TableMode(), StartKind::Stage3);
    ScrollTo(&w, "HScroll1", 1);
    EXPECT_EQ(BoxText(&w, "Text4"), "102");

    const std::array<StartKind, 4> modes{StartKind::Normal, StartKind::Stage2, StartKind::Stage3,
                                         StartKind::ScoreAttack};
    for (std::size_t i = 0; i < 4; ++i) {
        // Choosing a table reads its file and shows it at the record already selected, here record
        // 1. From then on the choice decides where Command2 saves, whatever g().StartMode says.
        w.Logic().ChooseTable(modes[i]);
        EXPECT_EQ(BoxText(&w, "Text4"), QString::number(100 + static_cast<int>(i)));
        Type(&w, "Text5", QString::number(i + 1));
        Click(&w, "Command3");
        Click(&w, "Command2");
    }
    // Record 1 starts at byte 13, so its Power is byte 25. The values 1 to 4 show that each save
    // went to its own file and none landed on a neighbour's.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(Bytes(names[i]).at(13 + 12), i + 1) << names[i];
    EXPECT_EQ(g().StartMode, StartKind::Stage3);       // the game's own start mode is the menu's business
    w.Logic().ChooseTable(static_cast<StartKind>(1));  // no table of its own: nothing changes
    // The last table chosen stays in place, and no message comes. That differs from pressing save
    // with StartMode itself at 1, which reports that no file belongs to the mode.
    EXPECT_EQ(w.Logic().TableMode(), StartKind::ScoreAttack);
    EXPECT_TRUE(messages.Lines.empty());
}
