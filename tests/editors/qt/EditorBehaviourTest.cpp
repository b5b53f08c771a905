// The editors driven through their real windows: typing, scrolling and clicking, on the very
// tables of the game.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <memory>

#include "EditorTestSupport.h"

namespace {

// Each test gets its own game and message list. They are members, so they outlive the windows a
// test body creates, which work on the game by reference. The Qt application has to exist before
// the first widget is made, hence SetUp.
struct EditorTest : ::testing::Test {
    void SetUp() override { EnsureQtApp(); }
    TestGame game;
    GameState& g() { return game.g(); }
    CapturedMessages messages;
};

}  // namespace

// ---- Editor1 -------------------------------------------------------------------------------------

TEST_F(EditorTest, StageEditorShowsTheFileAndAppliesOnlyOnChange) {
    // The values stand in the order X, Y, No, Counter, Power, which is also the order of the boxes
    // Text1 to Text5.
    g().StageData[0] = {1.5f, 700.0f, 12, -3, 200};
    g().StageData[1] = {-0.25f, 1e20f, 256, 32767, 0};
    StageFileFromMemory(game);
    g().StageData = {};  // what a finished game might have left: the file is what the designer sees
    Editor1 w(g(), messages.Reporter());
    EXPECT_EQ(BoxText(&w, "Text1"), "1.5");
    EXPECT_EQ(BoxText(&w, "Text2"), "700");
    EXPECT_EQ(BoxText(&w, "Text3"), "12");
    EXPECT_EQ(BoxText(&w, "Text4"), "-3");
    EXPECT_EQ(BoxText(&w, "Text5"), "200");

    // Typed and scrolled away before "変更": lost.
    Type(&w, "Text4", "99");
    Arrow(&w, "HScroll1", 1);
    EXPECT_EQ(LabelText(&w, "Label2"), "1");
    EXPECT_EQ(BoxText(&w, "Text2"), "1e+20");
    EXPECT_EQ(BoxText(&w, "Text3"), "256");
    Arrow(&w, "HScroll1", -1);
    EXPECT_EQ(BoxText(&w, "Text4"), "-3");
    // The box showed 99 for a while, but neither scroll step wrote it to the table.
    EXPECT_EQ(g().StageData[0].Counter, -3);

    // Applied: every box into the record, numbers rounded half to even, the boxes left as typed.
    Type(&w, "Text1", " -12.5e1 ");
    Type(&w, "Text2", "0.1");
    Type(&w, "Text3", "2.5");
    Type(&w, "Text4", "3.5");
    Type(&w, "Text5", "254.5");
    Click(&w, "Command3");
    const StageRec& rec = g().StageData[0];
    // The box text is read with its spaces and exponent: -12.5 times 10 is -125. Of the three
    // ties, 2.5 goes down to 2, 3.5 up to 4 and 254.5 down to 254, which keeps the last one inside
    // a byte.
    EXPECT_EQ(rec.X, -125.0f);
    EXPECT_EQ(rec.Y, 0.1f);
    EXPECT_EQ(rec.No, 2);
    EXPECT_EQ(rec.Counter, 4);
    EXPECT_EQ(rec.Power, 254);
    EXPECT_EQ(BoxText(&w, "Text1"), " -12.5e1 ");
    EXPECT_TRUE(messages.Lines.empty());
}

TEST_F(EditorTest, StageEditorReachesRecord512AndStopsThere) {
    Editor1 w(g(), messages.Reporter());
    // The table has records 0 to 512, so a position past the end stops at 512 and further arrow
    // presses change nothing. The lower end is held at 0 in the same way.
    ScrollTo(&w, "HScroll1", 600);
    EXPECT_EQ(BarValue(&w, "HScroll1"), 512);
    Arrow(&w, "HScroll1", 3);
    EXPECT_EQ(BarValue(&w, "HScroll1"), 512);
    EXPECT_EQ(LabelText(&w, "Label2"), "512");
    Type(&w, "Text3", "49");
    Click(&w, "Command3");
    EXPECT_EQ(g().StageData[512].No, 49);
    ScrollTo(&w, "HScroll1", -5);
    EXPECT_EQ(BarValue(&w, "HScroll1"), 0);
}

// Escape dismisses a Qt dialog by default, which here would throw away typed text. The key goes
// once to a box and once to the window itself, since a focused child may treat it differently from
// its parent.
TEST_F(EditorTest, EscapeDoesNotCloseAnEditor) {
    Editor1 w(g(), messages.Reporter());
    w.show();
    // Without waiting for the window to appear, the final visibility check could fail for a reason
    // that has nothing to do with Escape.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    QTest::keyClick(Box(&w, "Text1"), Qt::Key_Escape);
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_TRUE(w.isVisible());
}

TEST_F(EditorTest, StageEditorRefusesWhatAFieldCannotHold) {
    struct Case {
        const char* box;
        const char* text;
        const char* says;  // in the message: the field, the text and the allowed range
    } cases[] = {
        {"Text1", "abc", "X: \"abc\" is not a number (allowed -3.402823e+38 to 3.402823e+38)"},
        {"Text2", "1e39", "Y: \"1e39\" is out of range (allowed -3.402823e+38 to 3.402823e+38)"},
        {"Text3", "40000", "No: \"40000\" is out of range (allowed -32768 to 32767)"},
        {"Text4", "-32769", "Counter: \"-32769\" is out of range (allowed -32768 to 32767)"},
        {"Text4", "", "Counter: \"\" is not a number"},
        {"Text5", "256", "Power: \"256\" is out of range (allowed 0 to 255)"},
        {"Text5", "-1", "Power: \"-1\" is out of range (allowed 0 to 255)"},
        {"Text5", "0x10", "Power: \"0x10\" is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Earlier cases applied values to this record, so it is set back each time. The file has
        // to be written as well, because the opening reads the file over the table in memory.
        g().StageData[3] = {10, 20, 30, 40, 50};
        StageFileFromMemory(game);
        messages.Lines.clear();
        Editor1 w(g(), messages.Reporter());
        ScrollTo(&w, "HScroll1", 3);
        // Every box gets a new valid value, then one of them an invalid text.
        Type(&w, "Text1", "11");
        Type(&w, "Text2", "21");
        Type(&w, "Text3", "31");
        Type(&w, "Text4", "41");
        Type(&w, "Text5", "51");
        Type(&w, c.box, c.text);
        Click(&w, "Command3");
        // Refusal works box by box: the four valid boxes are applied and the refused one keeps its
        // old value. With "40000" in Text3 the record ends as 11, 21, 30, 41, 51.
        StageRec expected{11, 21, 31, 41, 51};
        std::string box = c.box;
        if (box == "Text1") expected.X = 10;
        if (box == "Text2") expected.Y = 20;
        if (box == "Text3") expected.No = 30;
        if (box == "Text4") expected.Counter = 40;
        if (box == "Text5") expected.Power = 50;
        const StageRec& rec = g().StageData[3];
        EXPECT_EQ(rec.X, expected.X);
        EXPECT_EQ(rec.Y, expected.Y);
        EXPECT_EQ(rec.No, expected.No);
        EXPECT_EQ(rec.Counter, expected.Counter);
        EXPECT_EQ(rec.Power, expected.Power);
        // One press of the button gives one message, which names the record as well as the field.
        ASSERT_EQ(messages.Lines.size(), 1u);
        EXPECT_NE(messages.Lines[0].find(c.says), std::string::npos) << messages.Lines[0];
        EXPECT_NE(messages.Lines[0].find("Record 3"), std::string::npos) << messages.Lines[0];
        EXPECT_EQ(MarkOf(&w, c.box), static_cast<int>(BoxMark::Refused));
        EXPECT_NE(Box(&w, c.box)->toolTip().toStdString().find(c.says), std::string::npos);
        EXPECT_EQ(BoxText(&w, c.box), c.text);  // the box keeps what was typed
        // A good text takes the mark away.
        Type(&w, c.box, "7");
        Click(&w, "Command3");
        EXPECT_EQ(MarkOf(&w, c.box), static_cast<int>(BoxMark::None));
    }
}

TEST_F(EditorTest, StageEditorAcceptsANoThatNamesNothingWithAWarning) {
    g().StageData[2].No = 100;
    StageFileFromMemory(game);
    Editor1 w(g(), messages.Reporter());
    // Record 0 is shown first and its No is 0, which names something; the 100 sits in record 2.
    EXPECT_EQ(MarkOf(&w, "Text3"), static_cast<int>(BoxMark::None));
    Type(&w, "Text3", "60");
    Click(&w, "Command3");
    // A warning differs from a refusal: 60 fits the field and is stored, the box is marked, and no
    // message is sent.
    EXPECT_EQ(g().StageData[0].No, 60);
    EXPECT_EQ(MarkOf(&w, "Text3"), static_cast<int>(BoxMark::Warning));
    EXPECT_TRUE(messages.Lines.empty());
    ScrollTo(&w, "HScroll1", 2);  // shown from the table: warned too
    EXPECT_EQ(MarkOf(&w, "Text3"), static_cast<int>(BoxMark::Warning));
    ScrollTo(&w, "HScroll1", 1);
    EXPECT_EQ(MarkOf(&w, "Text3"), static_cast<int>(BoxMark::None));
    // These are applied to record 1, where the scrolling above ended. They are samples from both
    // groups of accepted numbers, 49 and below and 239 and above.
    for (const char* no : {"248", "256", "240", "49"}) {
        Type(&w, "Text3", no);
        Click(&w, "Command3");
        EXPECT_EQ(MarkOf(&w, "Text3"), static_cast<int>(BoxMark::None)) << no;
    }
}

// ---- EnemyDataEdit -------------------------------------------------------------------------------

TEST_F(EditorTest, EnemyEditorAppliesTheSevenBoxesToTheirFields) {
    EnemyDataEdit w(g(), messages.Reporter());
    messages.Lines.clear();  // no EnemyData.DAT here
    // The boxes do not follow the order of the record: box 2 is Height and box 3 Width, box 5 is
    // Score and box 6 MoveNo, while the record holds Width before Height and MoveNo before Score.
    // "0.5" rounds to the even 0.
    const char* texts[7] = {"-32768", "32767", "24", "32", "255", "0.5", "49"};
    for (int i = 0; i < 7; ++i) Type(&w, "Text1", texts[i], i);
    Click(&w, "Command1");
    const EnemyTypeRec& rec = g().EnemyType[0];
    EXPECT_EQ(rec.X, -32768);
    EXPECT_EQ(rec.Y, 32767);
    EXPECT_EQ(rec.Height, 24);
    EXPECT_EQ(rec.Width, 32);
    EXPECT_EQ(rec.BomType, 255);
    EXPECT_EQ(rec.Score, 0);
    EXPECT_EQ(rec.MoveNo, 49);
    EXPECT_EQ(LabelText(&w, "Label8"), "0");
    // MoveNo 49 is the last low number that names something, so neither a refusal nor a message
    // results.
    EXPECT_TRUE(messages.Lines.empty());

    // Typed, then scrolled away before "変更": lost.
    Type(&w, "Text1", "77", 3);
    Arrow(&w, "HScroll1", 1);
    EXPECT_EQ(LabelText(&w, "Label8"), "1");
    Arrow(&w, "HScroll1", -1);
    EXPECT_EQ(BoxText(&w, "Text1", 3), "32");
    EXPECT_EQ(g().EnemyType[0].Width, 32);

    // Type 49 is the last.
    ScrollTo(&w, "HScroll1", 80);
    EXPECT_EQ(BarValue(&w, "HScroll1"), 49);
    Type(&w, "Text1", "7", 5);
    Click(&w, "Command1");
    EXPECT_EQ(g().EnemyType[49].Score, 7);
}

TEST_F(EditorTest, EnemyEditorRefusesBadTextAndWarnsOfAMoveNoThatNamesNothing) {
    g().EnemyType[4] = {1, 2, 3, 4, 5, 6, 7};  // X, Y, Width, Height, BomType, MoveNo, Score
    EnemyDataEdit w(g(), messages.Reporter());
    messages.Lines.clear();
    ScrollTo(&w, "HScroll1", 4);
    Type(&w, "Text1", "11", 0);
    // Three refusals, one warning and one good value go into a single press, to show that they do
    // not disturb each other.
    Type(&w, "Text1", "1e5", 2);     // Height
    Type(&w, "Text1", "300", 4);     // BomType
    Type(&w, "Text1", "twelve", 5);  // Score
    Type(&w, "Text1", "50", 6);      // MoveNo: accepted, warned
    Click(&w, "Command1");
    const EnemyTypeRec& rec = g().EnemyType[4];
    EXPECT_EQ(rec.X, 11);
    // The old values come from the initialiser in record order, so Height keeps the fourth number,
    // 4, and Score the seventh, 7.
    EXPECT_EQ(rec.Height, 4);
    EXPECT_EQ(rec.BomType, 5);
    EXPECT_EQ(rec.Score, 7);
    EXPECT_EQ(rec.MoveNo, 50);
    ASSERT_EQ(messages.Lines.size(), 1u);
    const std::string& m = messages.Lines[0];
    EXPECT_NE(m.find("Type 4"), std::string::npos) << m;
    EXPECT_NE(m.find("Height: \"1e5\" is out of range (allowed -32768 to 32767)"), std::string::npos) << m;
    EXPECT_NE(m.find("BomType: \"300\" is out of range (allowed 0 to 255)"), std::string::npos) << m;
    EXPECT_NE(m.find("Score: \"twelve\" is not a number"), std::string::npos) << m;
    // A warned field must stay out of the message, which lists what was not applied; 50 was
    // applied.
    EXPECT_EQ(m.find("MoveNo"), std::string::npos) << m;
    EXPECT_EQ(MarkOf(&w, "Text1", 0), static_cast<int>(BoxMark::None));
    EXPECT_EQ(MarkOf(&w, "Text1", 2), static_cast<int>(BoxMark::Refused));
    EXPECT_EQ(MarkOf(&w, "Text1", 4), static_cast<int>(BoxMark::Refused));
    EXPECT_EQ(MarkOf(&w, "Text1", 5), static_cast<int>(BoxMark::Refused));
    EXPECT_EQ(MarkOf(&w, "Text1", 6), static_cast<int>(BoxMark::Warning));
}

// ---- EnemyMoveEdit -------------------------------------------------------------------------------

TEST_F(EditorTest, MoveEditorStoresTheBoxesWhenTheStepOrPatternChanges) {
    EnemyMoveEdit w(g(), messages.Reporter());
    messages.Lines.clear();
    Type(&w, "Text1", "2.5");
    Type(&w, "Text2", "-1");
    Type(&w, "Text3", "3");
    Type(&w, "Text4", "254");
    EXPECT_EQ(g().EneMove(0, 0).XInc, 0.0f);  // nothing stored yet
    // The boxes are stored into the step being left before the next step is shown. In the other
    // order step 1 would receive the values typed for step 0.
    Arrow(&w, "HScroll1", 1);
    EXPECT_EQ(LabelText(&w, "Label4"), "1");
    EXPECT_EQ(BoxText(&w, "Text1"), "0");
    EXPECT_EQ(LabelText(&w, "Label11"), "2.5");  // the relative position counts step 0
    Arrow(&w, "HScroll1", -1);
    EXPECT_EQ(BoxText(&w, "Text1"), "2.5");
    EXPECT_EQ(BoxText(&w, "Text4"), "254");
    const EneMoveRec& rec = g().EneMove(0, 0);
    EXPECT_EQ(rec.XInc, 2.5f);
    EXPECT_EQ(rec.YInc, -1.0f);
    EXPECT_EQ(rec.AnimFrame, 3);
    EXPECT_EQ(rec.Flag, 254);

    // The pattern bar stores too, into the element the labels name.
    Type(&w, "Text3", "9");
    Arrow(&w, "VScroll1", 1);
    EXPECT_EQ(LabelText(&w, "Label2"), "1");
    EXPECT_EQ(g().EneMove(0, 0).AnimFrame, 9);
    // Pattern 1 still holds 0, which shows that the 9 went to the pattern being left and not to
    // the one arrived at.
    EXPECT_EQ(g().EneMove(1, 0).AnimFrame, 0);
    ScrollTo(&w, "VScroll1", 99);
    // There are 50 patterns of 256 steps, so the bars stop at 49 and 255.
    EXPECT_EQ(BarValue(&w, "VScroll1"), 49);
    ScrollTo(&w, "HScroll1", 999);
    EXPECT_EQ(BarValue(&w, "HScroll1"), 255);
    EXPECT_EQ(LabelText(&w, "Label4"), "255");
}

TEST_F(EditorTest, MoveEditorShowsTheRelativePositionAfterTheStep) {
    g().EneMove(6, 0).XInc = 1.5f;
    g().EneMove(6, 1).XInc = 2.0f;
    g().EneMove(6, 2).XInc = -0.5f;
    g().EneMove(6, 1).YInc = 4.0f;
    EnemyMoveEdit w(g(), messages.Reporter());
    // The folder has no EneMove.DAT, so the opening leaves the values set above in memory. The
    // position at a step includes that step's own increment: X at step 2 is 1.5 + 2 - 0.5 = 3, and
    // Y is 0 + 4 + 0 = 4.
    ScrollTo(&w, "VScroll1", 6);
    EXPECT_EQ(LabelText(&w, "Label11"), "1.5");
    EXPECT_EQ(LabelText(&w, "Label12"), "0");
    ScrollTo(&w, "HScroll1", 2);
    EXPECT_EQ(LabelText(&w, "Label11"), "3");
    EXPECT_EQ(LabelText(&w, "Label12"), "4");
}

TEST_F(EditorTest, MoveEditorAnimationSetFillsThePatternsFrames) {
    struct Case {
        const char* highest;
        const char* hold;
        std::vector<int> frames;
    } cases[] = {
        {"2", "1", {0, 0, 1, 1, 2, 2, 0, 0}},
        {"0", "0", {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.highest) + "/" + c.hold);
        TestGame fresh;
        // 9 is not a frame either case produces, so a step the button failed to write would stand
        // out. The increment at step 3 and the frame in pattern 4 are there to show what must stay
        // as it is.
        for (int s = 0; s < kPatternSteps; ++s) fresh->EneMove(5, s).AnimFrame = 9;
        fresh->EneMove(5, 3).XInc = 1.25f;
        fresh->EneMove(4, 3).AnimFrame = 8;
        EnemyMoveEdit w(fresh.g(), messages.Reporter());
        ScrollTo(&w, "VScroll1", 5);
        // Step 3 is on show when the button is pressed, so its box must change from the typed 77
        // to the frame just written: 1 in the first case, 0 in the second.
        ScrollTo(&w, "HScroll1", 3);
        Type(&w, "Text3", "77");  // typed, not stored: lost
        Type(&w, "Text7", c.highest);
        Type(&w, "Text8", c.hold);
        Click(&w, "Command9");
        // A hold of 1 keeps each frame for two steps, so frames 0 to 2 take six steps and step 6
        // begins again at 0.
        for (std::size_t s = 0; s < c.frames.size(); ++s) {
            EXPECT_EQ(fresh->EneMove(5, static_cast<int>(s)).AnimFrame, c.frames[s]) << "step " << s;
        }
        EXPECT_EQ(BoxText(&w, "Text3").toInt(), c.frames[3]);
        EXPECT_EQ(fresh->EneMove(5, 3).XInc, 1.25f);
        EXPECT_EQ(fresh->EneMove(4, 3).AnimFrame, 8);
    }
}

TEST_F(EditorTest, MoveEditorAnimationSetRefusesAHoldItCannotCount) {
    // "1.5" is refused here although a byte field would round it to 2: the hold must be a whole
    // number as typed.
    for (const char* hold : {"1.5", "256", "-1", "x", ""}) {
        SCOPED_TRACE(hold);
        TestGame fresh;
        fresh->EneMove(0, 1).AnimFrame = 9;
        messages.Lines.clear();
        EnemyMoveEdit w(fresh.g(), messages.Reporter());
        // The opening has just reported the missing file; that line is dropped so that the count
        // below covers the button alone.
        messages.Lines.clear();
        Type(&w, "Text7", "3");
        Type(&w, "Text8", hold);
        Click(&w, "Command9");
        // Nothing is filled when the hold is refused. With a highest frame of 3, a fill would have
        // replaced this 9.
        EXPECT_EQ(fresh->EneMove(0, 1).AnimFrame, 9);
        ASSERT_EQ(messages.Lines.size(), 1u);
        EXPECT_NE(
            messages.Lines[0].find("1ﾌﾚｰﾑ時間: \"" + std::string(hold) + "\" is not a whole number from 0 to 255"),
            std::string::npos)
            << messages.Lines[0];
        EXPECT_EQ(MarkOf(&w, "Text8"), static_cast<int>(BoxMark::Refused));
    }
}

TEST_F(EditorTest, MoveEditorPatternCopyFromThreePastedOntoSeven) {
    // Each step carries its own number as X increment and frame, so a step pasted to the wrong
    // place would be noticed. The frame still fits its byte at step 255.
    for (int s = 0; s < kPatternSteps; ++s)
        g().EneMove(3, s) = {static_cast<float>(s), -0.5f, static_cast<uint8_t>(s), 1};
    g().EneMove(7, 0).Flag = 200;
    EnemyMoveEdit w(g(), messages.Reporter());
    ScrollTo(&w, "VScroll1", 3);
    Click(&w, "Command1");
    // The copied pattern is kept apart from the bars, so moving to another pattern and step does
    // not change what will be pasted.
    ScrollTo(&w, "VScroll1", 7);
    ScrollTo(&w, "HScroll1", 10);
    Type(&w, "Text1", "123");  // typed, not stored: lost by the paste
    Click(&w, "Command2");
    for (int s = 0; s < kPatternSteps; ++s) {
        EXPECT_EQ(g().EneMove(7, s).XInc, static_cast<float>(s));
        EXPECT_EQ(g().EneMove(7, s).AnimFrame, s);
        EXPECT_EQ(g().EneMove(7, s).Flag, 1);
    }
    // The paste shows the current step again from the table, so 123 gives way to the pasted 10.
    EXPECT_EQ(BoxText(&w, "Text1"), "10");
    EXPECT_EQ(BoxText(&w, "Text3"), "10");
    // The position is worked out anew as well: 0 + 1 + ... + 10 = 55, and eleven steps of -0.5
    // make -5.5.
    EXPECT_EQ(LabelText(&w, "Label11"), "55");
    EXPECT_EQ(LabelText(&w, "Label12"), "-5.5");
}

TEST_F(EditorTest, MoveEditorStepCopyPasteAndPasteAndAdvance) {
    EnemyMoveEdit w(g(), messages.Reporter());
    messages.Lines.clear();  // no EneMove.DAT here
    ScrollTo(&w, "VScroll1", 2);
    Type(&w, "Text1", "1.5");
    Type(&w, "Text2", "-2");
    Type(&w, "Text3", "4");
    Type(&w, "Text4", "7");
    Click(&w, "Command5");  // copied as shown, not stored
    EXPECT_EQ(g().StepBuffer.XInc, 1.5f);
    EXPECT_EQ(g().StepBuffer.Flag, 7);
    // The copy takes its values from the boxes, so the step buffer is filled while the table still
    // holds the old step.
    EXPECT_EQ(g().EneMove(2, 0).XInc, 0.0f);

    ScrollTo(&w, "HScroll1", 20);
    Click(&w, "Command6");
    // Unlike typing, a paste goes into the table at once, without waiting for a move.
    EXPECT_EQ(g().EneMove(2, 20).XInc, 1.5f);
    EXPECT_EQ(g().EneMove(2, 20).AnimFrame, 4);
    EXPECT_EQ(BoxText(&w, "Text2"), "-2");

    // Pressed repeatedly, "Past && Inc" fills consecutive steps.
    ScrollTo(&w, "HScroll1", 252);
    // Five presses for four steps: the first three go from 252 to 255, and the last two both paste
    // at 255, since there is no step after it.
    for (int i = 0; i < 5; ++i) Click(&w, "Command7");
    for (int s = 252; s <= 255; ++s) {
        EXPECT_EQ(g().EneMove(2, s).XInc, 1.5f) << s;
        EXPECT_EQ(g().EneMove(2, s).Flag, 7) << s;
    }
    // The step before the first paste is still empty, so pasting starts at the step shown and
    // advances afterwards.
    EXPECT_EQ(g().EneMove(2, 251).Flag, 0);
    // At step 255 it pastes and stays.
    EXPECT_EQ(BarValue(&w, "HScroll1"), 255);
    EXPECT_EQ(LabelText(&w, "Label4"), "255");
    EXPECT_EQ(LabelText(&w, "Label11"), "7.5");
    EXPECT_TRUE(messages.Lines.empty());
}

TEST_F(EditorTest, MoveEditorStepCopyAndPasteKeepEveryBitOfEveryField) {
    // Floats whose seven shown digits do not carry them whole.
    const std::vector<std::pair<uint32_t, uint32_t>> cases{
        {0x3DCCCCCEu, 0xC0490FDBu},  // 0.1 plus two ulps; -pi
        {0x00000001u, 0x80000000u},  // the smallest subnormal; negative zero
        {0x7FC12345u, 0x7F7FFFFFu},  // a not-a-number payload; the largest float
        {0x4B7FFFFFu, 0x3F7FFFFFu},  // 16777215; the float just below 1
    };
    int target = 10;
    for (const auto& [xBits, yBits] : cases) {
        SCOPED_TRACE(xBits);
        // The values are placed in the file because each opening reads it over the table. A new
        // opening therefore also clears the steps pasted in the round before.
        auto table = std::make_unique<EneMoveTable>();
        (*table)(4, 3) = {std::bit_cast<float>(xBits), std::bit_cast<float>(yBits), 200, 253};
        ASSERT_TRUE(WriteEneMoveTable(game.Dir / "EneMove.DAT", *table));
        EnemyMoveEdit w(g(), messages.Reporter());
        ScrollTo(&w, "VScroll1", 4);
        ScrollTo(&w, "HScroll1", 3);
        // The box shows at most seven digits, so a copy that parsed its text would lose bits. An
        // untouched box has to hand on the stored value itself.
        Click(&w, "Command5");
        // Bits are compared, not floats: a not-a-number never equals itself, and negative zero
        // equals zero, so a float comparison would mislead in both cases.
        EXPECT_EQ(std::bit_cast<uint32_t>(g().StepBuffer.XInc), xBits);
        ScrollTo(&w, "HScroll1", target);
        Click(&w, "Command6");  // "Past"
        Click(&w, "Command7");  // "Past && Inc": this step again, then the next
        Click(&w, "Command7");
        ScrollTo(&w, "VScroll1", 9);  // moving on stores the boxes once more
        for (int s = target; s <= target + 1; ++s) {
            const EneMoveRec& rec = g().EneMove(4, s);
            EXPECT_EQ(std::bit_cast<uint32_t>(rec.XInc), xBits) << s;
            EXPECT_EQ(std::bit_cast<uint32_t>(rec.YInc), yBits) << s;
            EXPECT_EQ(rec.AnimFrame, 200) << s;
            EXPECT_EQ(rec.Flag, 253) << s;
        }
        target += 10;
    }
    // The streamed text is evaluated only when the check fails, and then the list has a first
    // line.
    EXPECT_TRUE(messages.Lines.empty()) << messages.Lines.front();
}

TEST_F(EditorTest, MoveEditorBuffersOutliveTheWindow) {
    {
        EnemyMoveEdit w(g(), messages.Reporter());
        ScrollTo(&w, "VScroll1", 1);
        Type(&w, "Text4", "11");
        // Going to step 1 and back puts the 11 into the table as well as the box, so both the
        // pattern copy and the step copy below carry it.
        ScrollTo(&w, "HScroll1", 1);  // stores step 0 of pattern 1
        ScrollTo(&w, "HScroll1", 0);
        Click(&w, "Command1");
        Click(&w, "Command5");
    }
    // The first window is gone by now. What the two copies took belongs to the game, so a new
    // window can paste both.
    EnemyMoveEdit w(g(), messages.Reporter());
    EXPECT_EQ(LabelText(&w, "Label2"), "0");  // each opening starts at pattern 0, step 0
    ScrollTo(&w, "VScroll1", 9);
    Click(&w, "Command2");
    EXPECT_EQ(g().EneMove(9, 0).Flag, 11);
    ScrollTo(&w, "HScroll1", 5);
    Click(&w, "Command6");
    EXPECT_EQ(g().EneMove(9, 5).Flag, 11);
}

TEST_F(EditorTest, MoveEditorRefusesBadBoxesWhenItStoresThem) {
    g().EneMove(0, 0) = {1, 2, 3, 4};
    EnemyMoveEdit w(g(), messages.Reporter());
    messages.Lines.clear();
    // One good value, two refused ones and one that needs rounding are stored by the same move;
    // each box is judged by itself, so X takes 5 while Y and the frame keep 2 and 3.
    Type(&w, "Text1", "5");
    Type(&w, "Text2", "zz");
    Type(&w, "Text3", "256");
    Type(&w, "Text4", "-0.4");  // rounds to 0
    Arrow(&w, "HScroll1", 1);
    const EneMoveRec& rec = g().EneMove(0, 0);
    EXPECT_EQ(rec.XInc, 5.0f);
    EXPECT_EQ(rec.YInc, 2.0f);
    EXPECT_EQ(rec.AnimFrame, 3);
    EXPECT_EQ(rec.Flag, 0);
    ASSERT_EQ(messages.Lines.size(), 1u);
    const std::string& m = messages.Lines[0];
    EXPECT_NE(m.find("Pattern 0, step 0"), std::string::npos) << m;
    EXPECT_NE(m.find("Y増加量: \"zz\" is not a number"), std::string::npos) << m;
    EXPECT_NE(m.find("ｱﾆﾒﾌﾚｰﾑ: \"256\" is out of range (allowed 0 to 255); it keeps 3."), std::string::npos) << m;
    EXPECT_EQ(LabelText(&w, "Label4"), "1");  // the move itself goes ahead
}

TEST_F(EditorTest, MoveEditorLeavesAnUntouchedStepBitForBit) {
    float nan = std::nanf("");
    g().EneMove(0, 0) = {nan, 0.123456789f, 1, 2};
    EnemyMoveEdit w(g(), messages.Reporter());
    messages.Lines.clear();
    EXPECT_EQ(BoxText(&w, "Text1"), "NaN");
    EXPECT_EQ(BoxText(&w, "Text2"), "0.1234568");
    // The move stores all four boxes although none was touched. Reading "0.1234568" as a number
    // would give a neighbouring float, and "NaN" is no decimal number, so an unchanged text must
    // leave the stored value alone without a refusal.
    Arrow(&w, "HScroll1", 1);
    EXPECT_TRUE(std::isnan(g().EneMove(0, 0).XInc));
    EXPECT_EQ(g().EneMove(0, 0).YInc, 0.123456789f);
    EXPECT_TRUE(messages.Lines.empty());
}
