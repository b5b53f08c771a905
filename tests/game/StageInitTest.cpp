/*
 * Runs StageInit once on a fresh TestGame per case and checks the game state it leaves behind. A
 * test first dirties fields, sets menu checks or a start mode, or writes tables, pictures and
 * sounds into the game's own Dir. That preparation has to come before the call, because StageInit
 * reads the menu and the files while it runs. The checks cover both what it must overwrite and
 * what it must leave alone, so the values put in beforehand differ from the ones a reset would
 * give.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "data/Tables.h"
#include "game/Game.h"
#include "game/PlayTestSupport.h"
#include "support/Fakes.h"

namespace {

// Sets all three items, so no check from an earlier state is left over. They are set
// independently, which lets a case have two items checked or none.
void CheckDifficulty(TestGame& t, bool easy, bool normal, bool hard) {
    t.Menu.SetChecked(MenuItem::Easy, easy);
    t.Menu.SetChecked(MenuItem::Normal, normal);
    t.Menu.SetChecked(MenuItem::Hard, hard);
}

TEST(StageInitTest, DifficultyFollowsTheLastCheckedItemExceptInScoreAttack) {
    // The numbers 1, 2 and 5 are the factors of Easy, Normal and Hard. With Easy and Hard both
    // checked, Hard wins and 2 becomes 5; with nothing checked the value from before stays, so 5
    // stays 5 and 1 stays 1. Start mode 4 gives 2 whatever is checked: Hard with 5 before still
    // ends at 2.
    struct Case {
        bool easy, normal, hard;
        uint8_t startMode;
        int16_t before, expected;
    } cases[] = {
        {false, false, true, 0, 2, 5}, {false, false, true, 2, 2, 5},  {false, false, true, 3, 1, 5},
        {false, false, true, 4, 5, 2}, {true, false, false, 0, 2, 1},  {true, false, true, 0, 2, 5},
        {true, true, false, 0, 5, 2},  {false, false, false, 0, 5, 5}, {false, false, false, 0, 1, 1},
        {true, false, false, 4, 1, 2},
    };
    for (const auto& c : cases) {
        TestGame t;
        CheckDifficulty(t, c.easy, c.normal, c.hard);
        t->StartMode = static_cast<StartKind>(c.startMode);
        // The old value matters only in the rows with no item checked, where it has to survive;
        // elsewhere it differs from the expected one, so an assignment that is missed shows up.
        t->Difficulty = static_cast<DifficultyLevel>(c.before);
        StageInit(t.g());
        EXPECT_EQ(DifficultyFactor(t->Difficulty), c.expected)
            << c.easy << c.normal << c.hard << " mode " << int(c.startMode);
    }
}

TEST(StageInitTest, ResetsTheGameAndKeepsWhatOutlivesIt) {
    TestGame t;
    GameState& g = t.g();
    g.Score = 777;
    g.HiScore = 5000;
    g.BossDefeated = true;
    g.ShotMode = 1;
    // EndingRequest belongs to the group that must survive, although most of its neighbours here
    // are reset.
    g.EndingRequest = true;
    g.StarWarp = true;
    g.MyShot[7] = {1, 2, 3, 4, 1};
    g.MyShotWait = 2;
    g.MyFrame = 2;
    g.MyDeadTick = 55;
    g.BgScrollY = 131;
    g.BomCount = 1;
    g.HitSoundTick = 2;
    g.MyX = 1, g.MyY = 2, g.MySpeed = 3, g.MyPower = 0.5f, g.MyDead = true, g.MyMaxX = 9, g.MyMaxY = 9;
    g.StageNo = 3, g.MessageTime = 40, g.BgScrollSpeed = 1, g.GameOver = 1, g.MessageFlag = true;
    g.StarCount = 3, g.EnemyMax = 5, g.AppearPos = 100, g.AppearWait = 9, g.EneShotMax = 2;
    // Every slot is marked, also those past the limits, so the loops below can tell how far the
    // clearing went.
    for (auto& e : g.Enemy) e.Mode = EnemyMode::Exploding;
    for (auto& s : g.EneShot) s.Flag = 1;
    // Damages one entry of the frame table, which would otherwise be 128, to prove that the table
    // is written again.
    g.MyFramePos[2][1] = 0;

    StageInit(g);

    EXPECT_EQ(g.Score, 0);
    EXPECT_EQ(g.MyX, 130);
    EXPECT_EQ(g.MyY, 426);
    EXPECT_EQ(g.MySpeed, 10);
    EXPECT_FLOAT_EQ(g.MyPower, 10);
    EXPECT_FALSE(g.MyDead);
    EXPECT_EQ(g.MyMaxX, 256);
    EXPECT_EQ(g.MyMaxY, 426);
    EXPECT_EQ(g.StageNo, 1);
    EXPECT_EQ(g.MessageTime, 0);
    EXPECT_EQ(g.BgScrollSpeed, 2);
    EXPECT_EQ(g.GameOver, 0);
    EXPECT_FALSE(g.MessageFlag);
    EXPECT_EQ(g.StarCount, 20);
    EXPECT_EQ(g.EnemyMax, 30);
    EXPECT_EQ(g.AppearPos, 0);
    EXPECT_EQ(g.AppearWait, 0);
    EXPECT_EQ(g.EneShotMax, 40);
    // EnemyMax is the last usable index, not a count: 30 means slots 0 to 30 are freed and slot 31
    // onwards keeps its old mode. The clearing goes by the new limit, since the old one of 5 would
    // have left slots 6 to 30 exploding.
    for (int i = 0; i <= 40; ++i)
        EXPECT_EQ(g.Enemy[static_cast<std::size_t>(i)].Mode, i <= 30 ? EnemyMode::Free : EnemyMode::Exploding) << i;
    // The same inclusive limit holds for bullets: with EneShotMax at 40, index 40 is cleared and
    // index 41 still has its flag.
    for (int i = 0; i <= 41; ++i) EXPECT_EQ(g.EneShot[static_cast<std::size_t>(i)].Flag, i <= 40 ? 0 : 1) << i;
    // The ship's frames lie below one another, 64 pixels apart, at y 0, 64 and 128.
    for (int f = 0; f < 3; ++f) {
        EXPECT_EQ(g.MyFramePos[f][0], 0);
        EXPECT_EQ(g.MyFramePos[f][1], 64 * f);
    }
    EXPECT_EQ(g.MyPowerPic.BackColor(), kBlue);
    // The back colour alone would not prove that the bar was repainted, so a pixel is read as
    // well.
    EXPECT_EQ(g.MyPowerPic.PixelAt(99, 5), kBlue);
    EXPECT_EQ(g.BossPic.Width(), 16);
    EXPECT_EQ(g.BossPic.Height(), 16);
    EXPECT_FALSE(g.BossPic.HasPicture());

    // From here on the values set before the call must come through unchanged.
    EXPECT_EQ(g.HiScore, 5000);
    EXPECT_TRUE(g.BossDefeated);
    EXPECT_EQ(g.ShotMode, 1);
    EXPECT_TRUE(g.EndingRequest);
    EXPECT_TRUE(g.StarWarp);
    EXPECT_EQ(g.MyShot[7].Flag, 1);
    EXPECT_FLOAT_EQ(g.MyShot[7].Y, 2);
    EXPECT_EQ(g.MyShotWait, 2);
    EXPECT_EQ(g.MyFrame, 2);
    EXPECT_EQ(g.MyDeadTick, 55);
    EXPECT_EQ(g.BgScrollY, 131);
    EXPECT_EQ(g.BomCount, 1);
    EXPECT_EQ(g.HitSoundTick, 2);
}

TEST(StageInitTest, BulletDirectionsWalkTheCompassIn225DegreeSteps) {
    TestGame t;
    StageInit(t.g());
    // A diagonal of length 12 has components of 12 / sqrt(2), about 8.4853.
    const float d = 8.4853f;
    // Entry i points at i * 225 degrees with length 12, as (cos, sin). Entry 1 is 225 degrees,
    // (-d, -d); entry 2 is 450, which is 90 again, (0, 12); entry 3 is 675, or 315, (d, -d). The
    // eight entries meet eight different directions before the sequence repeats, so their order
    // matters to whoever steps through the table.
    const float expected[8][2] = {{12, 0}, {-d, -d}, {0, 12}, {d, -d}, {-12, 0}, {d, d}, {0, -12}, {-d, d}};
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_NEAR(t->ShotDir[i].X, expected[i][0], 1e-4) << i;
        EXPECT_NEAR(t->ShotDir[i].Y, expected[i][1], 1e-4) << i;
        EXPECT_NEAR(std::hypot(t->ShotDir[i].X, t->ShotDir[i].Y), 12.0, 1e-5) << i;
    }
    // The zero components are not exactly zero: the angle was rounded to a float.
    EXPECT_NE(t->ShotDir[2].X, 0.0f);
    EXPECT_LT(std::fabs(t->ShotDir[2].X), 1e-4f);
    EXPECT_NE(t->ShotDir[6].X, 0.0f);
}

TEST(StageInitTest, StartModeChoosesStageBackgroundAndStarSpeeds) {
    // Modes 0, 2 and 3 start at stages 1, 2 and 3 with that stage's file; mode 4 plays stage 0
    // from Attack.DAT with faster stars. Modes 1 and 9 have no table of their own: they get stage
    // 0 and the background, and the records stay as they were.
    struct Case {
        uint8_t startMode;
        int16_t stageNo;
        bool background;
        int maxSpeed;
        int16_t firstRecord;  // 99: the table was left alone
    } cases[] = {{0, 1, true, 16, 1},  {2, 2, false, 16, 2}, {3, 3, true, 16, 3},
                 {4, 0, false, 24, 4}, {1, 0, true, 16, 99}, {9, 0, true, 16, 99}};
    for (const auto& c : cases) {
        TestGame t;
        // One flat colour over the whole picture, so a single pixel is enough to tell the
        // background from black.
        WriteSolidBmp(t.Dir, "101", 320, 480, 0x203040);
        WriteStageFile(t.Dir, "STAGE1.DAT", {Rec(1, 0)});
        WriteStageFile(t.Dir, "STAGE2.DAT", {Rec(2, 0)});
        WriteStageFile(t.Dir, "STAGE3.DAT", {Rec(3, 0)});
        WriteStageFile(t.Dir, "Attack.DAT", {Rec(4, 0)});
        // A marker none of the files contains. Their first records carry 1 to 4, so this one
        // number tells which file was read, or that none was.
        t->StageData[0].No = 99;
        t->StartMode = static_cast<StartKind>(c.startMode);
        StageInit(t.g());
        EXPECT_EQ(t->StageData[0].No, c.firstRecord) << int(c.startMode);
        EXPECT_EQ(t->StageNo, c.stageNo) << int(c.startMode);
        EXPECT_EQ(t->Backdrop.HasPicture(), c.background) << int(c.startMode);
        EXPECT_EQ(t->Backdrop.PixelAt(160, 240), c.background ? 0x203040u : kBlack) << int(c.startMode);
        int fastest = 0;
        // StarCount is 20 and inclusive as well, so 21 stars are filled.
        for (int i = 0; i <= 20; ++i) {
            const StarRec& s = t->Star[static_cast<std::size_t>(i)];
            EXPECT_GE(s.X, 0);
            EXPECT_LE(s.X, 320);
            EXPECT_GE(s.Y, 0);
            EXPECT_LE(s.Y, 480);
            EXPECT_GE(s.Speed, 6);
            EXPECT_LE(s.Speed, c.maxSpeed);
            fastest = std::max<int>(fastest, s.Speed);
        }
        // For a top speed of 16 some star must be faster than 10; for 24 one must be faster than
        // 18, which the slower range could not produce.
        EXPECT_GT(fastest, c.maxSpeed - 6) << int(c.startMode);  // the whole range is used
    }
}

TEST(StageInitTest, EnemyTypesAndPatternsComeFromTheirFiles) {
    TestGame t;
    EnemyTypeTable types{};
    // Index 49 is the highest enemy type the stage script spawns, so a table read short or with a
    // wrong record size would miss it.
    types[49] = {1, 2, 3, 4, 2, 7, 200};
    ASSERT_TRUE(WriteEnemyTypeTable(t.Dir / "EnemyData.DAT", types));
    EneMoveTable moves{};
    // The checks below read the second value back as YInc and the last as Flag.
    moves(49, 255) = {1.5f, -2.5f, 3, 253};
    ASSERT_TRUE(WriteEneMoveTable(t.Dir / "EneMove.DAT", moves));
    StageInit(t.g());
    EXPECT_EQ(t->EnemyType[49].Score, 200);
    EXPECT_EQ(t->EnemyType[49].MoveNo, 7);
    EXPECT_FLOAT_EQ(t->EneMove(49, 255).YInc, -2.5f);
    EXPECT_EQ(t->EneMove(49, 255).Flag, 253);
}

// A WAVE image of a few silent 8-bit samples at `rate` Hz.
std::vector<uint8_t> WaveAt(uint32_t rate) {
    std::vector<uint8_t> w;
    auto text = [&](const char* s) { w.insert(w.end(), s, s + 4); };
    // Appends the low n bytes of v, least significant first, as RIFF numbers are stored: le(40, 4)
    // gives 40, 0, 0, 0.
    auto le = [&](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) w.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    text("RIFF");
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk, 8 for
    // the data header and 4 samples make 40, so the image is 48 bytes long.
    le(36 + 4, 4);
    text("WAVE");
    text("fmt ");
    le(16, 4);
    le(1, 2);     // PCM
    le(1, 2);     // mono
    le(rate, 4);  // samples a second
    // One channel of 8 bits is one byte a sample, so the byte rate equals the sample rate.
    le(rate, 4);  // bytes a second
    le(1, 2);     // block
    le(8, 2);     // bits
    text("data");
    le(4, 4);
    // Samples of 8 bits are unsigned, and 0x80 is their middle, hence silence.
    le(0x80808080u, 4);
    return w;
}

// Binary mode keeps bytes that look like line ends as they are. The temporary stream closes at the
// end of the statement, so the file is complete when StageInit opens it.
void PutBytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(StageInitTest, SoundEffectsAreTheWholeFiles) {
    TestGame t;
    const std::vector<uint8_t> one = WaveAt(22050);
    PutBytes(t.Dir / "Wave1.wav", one);
    // Old contents that must be gone afterwards, since no Wave2.wav is written here.
    t->Wave2Data = {1, 2, 3};
    StageInit(t.g());
    EXPECT_EQ(t->Wave1Data, one);
    EXPECT_TRUE(t->Wave2Data.empty());  // missing: silent, not stale
}

// An effect the sound card cannot play without a conversion of absurd cost, or one that is no
// WAVE image at all, is refused with its reason and stays silent.
TEST(StageInitTest, AnEffectOfAnAbsurdRateOrNoFormatStaysSilent) {
    // Source of the two truncated cases. The first 30 bytes hold the format chunk's header, which
    // ends at 20 and claims 16 bytes, but only 10 follow. Without its last byte the image has 3 of
    // the 4 samples its data chunk claims.
    const std::vector<uint8_t> whole = WaveAt(22050);
    // The accepted rates run from 8000 to 192000 Hz, both included; 7999 and 192001 are the
    // nearest refused ones. The last field is a piece of the reason that must be printed.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool plays;
        const char* said;
    } cases[] = {
        {"8 kHz", WaveAt(8000), true, ""},
        {"192 kHz", WaveAt(192000), true, ""},
        {"1 Hz", WaveAt(1), false, "1 Hz"},
        {"7999 Hz", WaveAt(7999), false, "7999 Hz"},
        {"192001 Hz", WaveAt(192001), false, "192001 Hz"},
        {"no format chunk", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}, false, "no format chunk"},
        {"not a wave", {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1}, false, "not a WAVE image"},
        {"cut short", std::vector<uint8_t>(whole.begin(), whole.begin() + 30), false, "fmt  chunk claims more"},
        {"data claimed beyond the file", std::vector<uint8_t>(whole.begin(), whole.end() - 1), false,
         "data chunk claims more"},
    };
    for (const Case& c : cases) {
        TestGame t;
        PutBytes(t.Dir / "Wave2.wav", c.bytes);
        ::testing::internal::CaptureStderr();
        StageInit(t.g());
        // Also ends the capture, so messages from the checks below reach the console again.
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(!t->Wave2Data.empty(), c.plays) << c.what;
        if (!c.plays) {
            // A refusal must name the file and give its reason in brackets.
            EXPECT_NE(said.find(std::string("Wave2.wav cannot be used (") + "it"), std::string::npos) << said;
        }
        EXPECT_NE(said.find(c.said), std::string::npos) << c.what << ": " << said;
    }
}

TEST(StageInitTest, AFolderNamedLikeASoundLeavesItSilent) {
    TestGame t;
    // The path exists but cannot be read as a file, so testing for existence alone would not be
    // enough.
    std::filesystem::create_directory(t.Dir / "Wave1.wav");
    ::testing::internal::CaptureStderr();
    StageInit(t.g());
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(t->Wave1Data.empty());
    EXPECT_NE(said.find("Wave1.wav"), std::string::npos) << said;
}

}  // namespace
