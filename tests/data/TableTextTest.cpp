// The tables' text form: what a source compiles to, what it refuses, and that any file dumps to a text
// that compiles back to the identical bytes.
#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <random>

#include "data/TableText.h"

using namespace tabletext;

namespace {

using Bytes = std::vector<uint8_t>;

// The seed fixes the whole sequence, because the standard specifies mt19937's output exactly, so a
// failing seed can be run again with the same bytes. Each draw keeps only its low eight bits.
Bytes RandomBytes(std::size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    Bytes b(n);
    for (auto& v : b) v = static_cast<uint8_t>(rng());
    return b;
}

// Writes the low byte first whatever the host's byte order: 0x442F0000 goes in as 00 00 2F 44. The
// caller must leave four bytes from the offset on.
void PutU32(Bytes& b, std::size_t at, uint32_t v) {
    for (int k = 0; k < 4; ++k) b[at + static_cast<std::size_t>(k)] = static_cast<uint8_t>(v >> (8 * k));
}

// Goes through uint16_t so that the shift works on a non-negative value: -1 is written as FF FF
// and -32768 as 00 80.
void PutI16(Bytes& b, std::size_t at, int16_t v) {
    b[at] = static_cast<uint8_t>(static_cast<uint16_t>(v) & 0xFF);
    b[at + 1] = static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8);
}

// Compiles and expects success, showing the problems otherwise.
Compiled MustCompile(const std::string& text, const Names& names = {}) {
    Report report;
    auto out = Compile(text, "test", names, report);
    std::string problems;
    for (const auto& e : report.Errors) problems += e + "\n";
    EXPECT_TRUE(out.has_value()) << problems << "in:\n" << text;
    // EXPECT_TRUE lets the test run on after a refusal, so a default Compiled is returned instead
    // of dereferencing an empty optional.
    return out.value_or(Compiled{});
}

// Joins every reported error into one string, so a caller can look for its message anywhere among
// them and not just in the first. A text that compiles after all is itself a test failure.
std::string CompileError(const std::string& text, const Names& names = {}) {
    Report report;
    auto out = Compile(text, "test", names, report);
    EXPECT_FALSE(out.has_value()) << text;
    std::string all;
    for (const auto& e : report.Errors) all += e + "\n";
    return all;
}

// Decodes the compiled bytes into a table the caller owns, so the stage tests check the records
// the bytes hold and not the compiler's own view of them.
std::unique_ptr<StageTable> StageOf(const Compiled& c) {
    auto t = std::make_unique<StageTable>();
    StageTableFromBytes(c.Bytes, *t);
    return t;
}

// The same for moves. The result is indexed as (pattern, step), the reverse of the order in which
// a pattern's steps lie apart in the file.
std::unique_ptr<EneMoveTable> MovesOf(const Compiled& c) {
    auto t = std::make_unique<EneMoveTable>();
    EneMoveTableFromBytes(c.Bytes, *t);
    return t;
}

// Floats are compared by their bits because == calls -0 and 0 equal and a NaN unequal even to
// itself; either would hide or invent a difference here.
uint32_t Bits(float f) {
    return std::bit_cast<uint32_t>(f);
}

}  // namespace

TEST(TableTextFloat, WritesTheShortestExactFormAndReadsItBack) {
    struct Case {
        uint32_t Bits;
        const char* Text;
    };
    // Finite values and infinities have a plain spelling, while a NaN is spelled by its bits so
    // that sign and payload survive. For example 0x442F0000 has exponent 136, so it is 1.3671875
    // times 2 to the 9th, which is 700.
    const Case cases[] = {
        {0x3DCCCCCDu, "0.1"},
        {0x40200000u, "2.5"},
        {0xC0200000u, "-2.5"},
        {0x80000000u, "-0"},
        {0x00000000u, "0"},
        {0x7F800000u, "inf"},
        {0xFF800000u, "-inf"},
        {0x00000001u, "1e-45"},
        {0x442F0000u, "700"},
        {0x7FC00000u, "bits:7fc00000"},
        {0x7FC00001u, "bits:7fc00001"},
        {0xFFA00000u, "bits:ffa00000"},
        {0x7F800001u, "bits:7f800001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(FormatFloat(std::bit_cast<float>(c.Bits)), c.Text);
        // The way back starts from the expected text, not from FormatFloat's result, so the reader
        // is checked independently of the writer.
        auto back = ParseFloat(c.Text);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(Bits(*back), c.Bits);
    }
    // What a designer may also write.
    EXPECT_EQ(Bits(*ParseFloat("+3")), Bits(3.0f));
    // 0x3F800000 is the bit pattern of 1.0, and the prefix is accepted in capitals too.
    EXPECT_EQ(Bits(*ParseFloat("BITS:3F800000")), Bits(1.0f));
    EXPECT_EQ(Bits(*ParseFloat("1.25e1")), Bits(12.5f));
    // Among the refused texts, 1e50 is beyond the largest float, about 3.4e38, and nine hex digits
    // do not fit 32 bits. Hex is taken only after the bits prefix, and trailing characters spoil a
    // number.
    for (const char* bad : {"", "1.5x", "x", "bits:", "bits:123456789", "bits:zz", "1e50", "--1", "0x10"})
        EXPECT_FALSE(ParseFloat(bad).has_value()) << bad;
}

// Any file of the right size, random bytes with the awkward floats planted in it, dumps to a text
// that compiles back to the same bytes.
TEST(TableTextRoundTrip, DumpThenCompileGivesTheIdenticalBytesForAnyFile) {
    // NaNs with different payloads, both kinds of extreme, minus zero and the 700 that stands for
    // a random column: the values a careless float conversion would change.
    const uint32_t odd[] = {0x7FC00001u, 0x7F800001u, 0xFFFFFFFFu, 0x80000000u,
                            0xFF800000u, 0x00000001u, 0x442F0000u, 0x7F7FFFFFu};
    for (TableKind kind : {TableKind::Stage, TableKind::EnemyTypes, TableKind::Moves}) {
        for (unsigned seed = 1; seed <= 4; ++seed) {
            SCOPED_TRACE(std::string(KindWord(kind)) + " seed " + std::to_string(seed));
            Bytes bytes = RandomBytes(FileSize(kind), seed);
            // Bytes per record in the file: 13 for a stage record, 10 for a movement step, 11 for
            // an enemy type. The offsets below are all multiples of these.
            std::size_t record = kind == TableKind::Stage ? 13 : kind == TableKind::Moves ? 10 : 11;
            // Record k takes value k in its first four bytes and value k + 3, wrapping at eight,
            // in the next four. Record 0 gets 0x7FC00001 and 0x80000000; record 5 gets 0x00000001
            // and 0x7FC00001 again.
            for (std::size_t k = 0; k < std::size(odd); ++k) {
                PutU32(bytes, record * k, odd[k]);
                PutU32(bytes, record * k + 4, odd[(k + 3) % std::size(odd)]);
            }
            if (kind == TableKind::Stage) {
                // Every command, a random column, a pure wait and out-of-range numbers.
                const int16_t nos[] = {0, 49, 50, 238, 239, 240, 247, 248, 249, 250, 251, 255, 256, -1, -32768, 32767};
                // The record number sits at offset 8, behind the two floats X and Y. The sixteen
                // values go to records 20 to 35, clear of the eight records that hold the planted
                // floats.
                for (std::size_t k = 0; k < std::size(nos); ++k) PutI16(bytes, 13 * (20 + k) + 8, nos[k]);
                // Record 21 received 49 in the loop above, so this must stay in step with the
                // position of 49 in that list.
                PutU32(bytes, 13 * 21, 0x442F0000u);  // enemy 49 at x 700
                // A run of empty records, then the rest.
                std::fill(bytes.begin() + 13 * 100, bytes.begin() + 13 * 140, 0);
            }
            if (kind == TableKind::Moves) {
                // Runs of identical and of empty steps in pattern 7, and an empty pattern 8.
                for (int s = 0; s < 256; ++s) {
                    // The file is ordered by step first, with all 50 patterns side by side, so one
                    // pattern's successive steps lie 500 bytes apart. Pattern 7's step 9 is record
                    // 7 + 50 * 9 = 457, at byte 4570.
                    std::size_t at7 = 10 * static_cast<std::size_t>(7 + 50 * s);
                    std::size_t at8 = 10 * static_cast<std::size_t>(8 + 50 * s);
                    // Steps 10 to 59 repeat step 9, which stays as the random bytes left it, so
                    // the run of equal steps is 51 long.
                    if (s >= 10 && s < 60) std::copy_n(bytes.begin() + 10 * (7 + 50 * 9), 10, bytes.begin() + at7);
                    if (s >= 100 && s < 200) std::fill_n(bytes.begin() + at7, 10, 0);
                    std::fill_n(bytes.begin() + at8, 10, 0);
                }
            }
            std::string text = Dump(kind, bytes);
            Compiled back = MustCompile(text);
            EXPECT_EQ(back.Kind, kind);
            // Compared as a plain bool so that a failure prints the first differing position
            // instead of two whole files.
            EXPECT_TRUE(back.Bytes == bytes)
                << "first difference at byte "
                << std::mismatch(back.Bytes.begin(), back.Bytes.end(), bytes.begin()).first - back.Bytes.begin();
        }
        // The empty table, and one with only its last record set.
        Bytes empty(FileSize(kind), 0);
        EXPECT_EQ(MustCompile(Dump(kind, empty)).Bytes, empty);
        Bytes last = empty;
        // Only the very last byte is set, behind nothing but empty records. A dump that took the
        // long empty run for the end of the table would lose it.
        last.back() = 0x80;
        EXPECT_EQ(MustCompile(Dump(kind, last)).Bytes, last);
    }
}

TEST(TableTextRoundTrip, NamesGivenToTheDumpComeBackThroughTheCompile) {
    // The order matters: types refer to patterns by name and stages refer to types by name, so
    // each compile's Declared names are handed on before the next one.
    Compiled moves = MustCompile("table moves\npattern 0 dive\n  end\npattern 3 hover\n  step 0 1\n");
    Names names;
    names.Patterns = moves.Declared;
    Compiled types =
        MustCompile("table types\ntype 0 dart width 32 move dive\ntype 37 boss width 210 move hover\n", names);
    names.Types = types.Declared;
    // Type 3 was never declared, so it has no name and must come back from the dump as a number.
    Compiled stage = MustCompile("table stage\nenemy dart x 10\nenemy boss wait 5\nenemy 3 power 1\n", names);

    std::string typesText = Dump(TableKind::EnemyTypes, types.Bytes, names);
    EXPECT_NE(typesText.find("type 0 dart width 32 move dive\n"), std::string::npos) << typesText;
    EXPECT_NE(typesText.find("type 37 boss width 210 move hover\n"), std::string::npos) << typesText;
    std::string stageText = Dump(TableKind::Stage, stage.Bytes, names);
    // Fields left at zero do not appear in the dump, which is why the boss line shows its wait and
    // nothing else.
    EXPECT_NE(stageText.find("enemy dart x 10\nenemy boss wait 5\nenemy 3 power 1\n"), std::string::npos) << stageText;
    std::string movesText = Dump(TableKind::Moves, moves.Bytes, names);
    EXPECT_NE(movesText.find("pattern 3 hover\n"), std::string::npos) << movesText;

    EXPECT_EQ(MustCompile(typesText, names).Bytes, types.Bytes);
    EXPECT_EQ(MustCompile(stageText, names).Bytes, stage.Bytes);
    // The moves text declares its pattern names itself and so needs none passed in, unlike the two
    // texts above, which refer to names declared elsewhere.
    EXPECT_EQ(MustCompile(movesText).Bytes, moves.Bytes);
}

TEST(TableTextStage, RecordsFollowOneAnotherWithCommandsLabelsAndGaps) {
    Names names;
    names.Types = {{"dart", 4}};
    Compiled c = MustCompile(R"(
        TABLE Stage            # keywords in any case
        enemy dart x 10 y -32 wait 20 power 3
        enemy 5 x=random, y=-32    # "=" and "," read as spaces
        @loop
        no 240 wait 7
        repeat to @loop times 2
        at 10
        clear
        next
        bosswait
        boss
        bosswait2
        restart
        pause wait 150
        repeat x 5 y 2 power 3
        enemy 49 x 700.5
    )",
                             names);
    auto t = StageOf(c);
    const StageRec& r0 = (*t)[0];
    EXPECT_EQ(r0.No, 4);
    EXPECT_EQ(r0.X, 10.0f);
    EXPECT_EQ(r0.Y, -32.0f);
    EXPECT_EQ(r0.Counter, 20);
    EXPECT_EQ(r0.Power, 3);
    EXPECT_EQ((*t)[1].No, 5);
    EXPECT_EQ(Bits((*t)[1].X), Bits(700.0f));
    EXPECT_EQ((*t)[2].No, 240);
    EXPECT_EQ((*t)[2].Counter, 7);
    EXPECT_EQ((*t)[3].No, 256);
    // Two enemies fill records 0 and 1, so the label marks record 2, and a repeat keeps its target
    // in X.
    EXPECT_EQ((*t)[3].X, 2.0f) << "the label's record";
    EXPECT_EQ((*t)[3].Y, 2.0f);
    // The count is stored twice: Y is the one counted down while the stage runs, and Power is what
    // refills it once it is used up.
    EXPECT_EQ((*t)[3].Power, 2);
    // The jump to record 10 leaves records 4 to 9 as zeros.
    for (int k = 4; k < 10; ++k) EXPECT_EQ((*t)[static_cast<std::size_t>(k)].No, 0) << "record " << k;
    const int16_t commands[] = {247, 248, 249, 250, 251, 255, 240, 256};
    for (std::size_t k = 0; k < std::size(commands); ++k)
        EXPECT_EQ((*t)[10 + k].No, commands[k]) << "record " << 10 + k;
    EXPECT_EQ((*t)[16].Counter, 150);
    // The raw spelling sets X, Y and Power separately, so here the two counts may differ.
    EXPECT_EQ((*t)[17].X, 5.0f);
    EXPECT_EQ((*t)[17].Y, 2.0f);
    EXPECT_EQ((*t)[17].Power, 3);
    EXPECT_EQ((*t)[18].No, 49);
    // Only exactly 700 means a random column; 700.5 has to stay an ordinary position.
    EXPECT_EQ((*t)[18].X, 700.5f);
    // ASSERT stops at the first stray record instead of reporting up to 494 of them.
    for (std::size_t k = 19; k < 513; ++k) ASSERT_EQ((*t)[k].No, 0) << "record " << k;
}

TEST(TableTextMoves, StepsRunsFlagsAndJumpTargets) {
    Compiled c = MustCompile(R"(
        table moves
        pattern 2 swoop
          3 x step 0 2.5
          step 1 -1 frame 2
          @loop
          fire1
          fire11 0 1
          flag 17 4
          repeat @loop 3
          jump loop
          end 0 8
        pattern 49
          at 250
          6 x step 1
    )");
    EXPECT_EQ(c.Declared.at("swoop"), 2);
    auto t = MovesOf(c);
    for (int s = 0; s < 3; ++s) {
        EXPECT_EQ((*t)(2, s).XInc, 0.0f);
        EXPECT_EQ((*t)(2, s).YInc, 2.5f);
        EXPECT_EQ((*t)(2, s).Flag, 0);
    }
    EXPECT_EQ((*t)(2, 3).AnimFrame, 2);
    EXPECT_EQ((*t)(2, 3).YInc, -1.0f);
    EXPECT_EQ((*t)(2, 4).Flag, 1);
    EXPECT_EQ((*t)(2, 5).Flag, 11);
    EXPECT_EQ((*t)(2, 5).YInc, 1.0f);
    EXPECT_EQ((*t)(2, 6).Flag, 17);
    // Bare numbers fill XInc first and then YInc, whatever the flag.
    EXPECT_EQ((*t)(2, 6).XInc, 4.0f);
    EXPECT_EQ((*t)(2, 7).Flag, 254);
    // Three steps from the run and one more put the label at step 4. Repeat and jump keep their
    // target in XInc, and repeat keeps its count in YInc.
    EXPECT_EQ((*t)(2, 7).XInc, 4.0f) << "@loop is step 4";
    EXPECT_EQ((*t)(2, 7).YInc, 3.0f);
    EXPECT_EQ((*t)(2, 8).Flag, 253);
    EXPECT_EQ((*t)(2, 8).XInc, 4.0f);
    EXPECT_EQ((*t)(2, 9).Flag, 255);
    EXPECT_EQ((*t)(2, 9).YInc, 8.0f);
    EXPECT_EQ((*t)(2, 10).Flag, 0);
    // Six steps from 250 end exactly on 255, the last step, and the one before the run stays zero.
    EXPECT_EQ((*t)(49, 249).XInc, 0.0f);
    EXPECT_EQ((*t)(49, 250).XInc, 1.0f);
    EXPECT_EQ((*t)(49, 255).XInc, 1.0f);
    EXPECT_EQ((*t)(3, 0).Flag, 0) << "patterns not written are zero";
}

TEST(TableTextTypes, SpritesFromTheSpriteListOrExplicitNumbers) {
    Report report;
    auto sprites = ParseSprites(
        "# sheet name x y w h frames\n250 Dart 0 0 32 32 4\n250 Gunship 0 320 64 64 2\n200 Bastion 0 0 210 150 1\n",
        "sprites", report);
    ASSERT_TRUE(sprites.has_value());
    Names names;
    // Names holds only a pointer to the sprite list, so the list must outlive each compile that
    // uses it.
    names.Sprites = &*sprites;
    names.Patterns = {{"dive", 6}};
    Compiled c = MustCompile(R"(
        table types
        type 0 dart
          sprite = dart        # names are matched in any case
          bom 1 move dive score 255
        type 2 sprite Gunship x 64   # a later field overrides the sprite's
        type 37 sprite Bastion bom 2 move 3
        type 49 x -5 y 7 width 8 height 9 bomtype 4 moveno 49 score 1
    )",
                             names);
    EnemyTypeTable t{};
    EnemyTypeTableFromBytes(c.Bytes, t);
    auto same = [](const EnemyTypeRec& a, const EnemyTypeRec& b) {
        return a.X == b.X && a.Y == b.Y && a.Width == b.Width && a.Height == b.Height && a.BomType == b.BomType &&
               a.MoveNo == b.MoveNo && a.Score == b.Score;
    };
    EXPECT_TRUE(same(t[0], EnemyTypeRec{0, 0, 32, 32, 1, 6, 255}));
    // Y, width and height come from the sprite; x 64 is written after it and replaces the sprite's
    // 0.
    EXPECT_TRUE(same(t[2], EnemyTypeRec{64, 320, 64, 64, 0, 0, 0}));
    EXPECT_TRUE(same(t[37], EnemyTypeRec{0, 0, 210, 150, 2, 3, 0}));
    EXPECT_TRUE(same(t[49], EnemyTypeRec{-5, 7, 8, 9, 4, 49, 1}));
    EXPECT_TRUE(same(t[1], EnemyTypeRec{}));
    // Only the name after the type number is declared. Types written without one add nothing, and
    // a sprite's name does not become the type's.
    EXPECT_EQ(c.Declared, (NameMap{{"dart", 0}}));
}

TEST(TableTextErrors, NameTheLineAndTheFault) {
    Report report;
    auto sprites = ParseSprites("250 Dart 0 0 32 32 4\n200 Bastion 0 0 210 150 1\n", "sprites", report);
    Names names;
    names.Sprites = &*sprites;
    names.Types = {{"dart", 0}};
    struct Case {
        std::string Text;
        std::string Says;
    };
    // Each expected text is a part of the message. Record 512 is the last, so the record after it
    // is refused, and 250 + 7 steps are one more than a pattern's 256. A record given twice is
    // reported at the second record's line, not at its "at".
    const Case cases[] = {
        {"", "test:1: a table source begins with 'table stage'"},
        {"# just a comment\nenemy 1\n", "test:2: a table source begins with"},
        {"table chairs\n", "unknown table 'chairs'"},
        {"table stage\nspawn 1\n", "test:2: unknown record 'spawn'"},
        {"table stage\nenemy 50\n", "enemy 50: types are 0..49"},
        {"table stage\nenemy wasp\n", "no enemy type is called 'wasp'"},
        {"table stage\nenemy 1 power 256\n", "power: 256 is outside 0..255"},
        {"table stage\nenemy 1 wait 40000\n", "wait: 40000 is outside -32768..32767"},
        {"table stage\nenemy 1 x left\n", "x: 'left' is not a number"},
        {"table stage\nenemy 1 speed 3\n", "unknown field 'speed'"},
        {"table stage\nat 3\nclear\nat 3\nnext\n", "test:5: record 3 is already given on line 3"},
        {"table stage\nat 512\nclear\nnext\n", "test:4: record 513 is past the end"},
        {"table stage\nrepeat to @nowhere\n", "test:2: no label @nowhere"},
        {"table stage\n@a\n@a\n", "test:3: label @a is given twice"},
        {"table types\nwidth 3\n", "fields come after 'type N'"},
        {"table types\ntype 50\n", "type: 50 is outside 0..49"},
        {"table types\ntype 1\ntype 1\n", "test:3: type 1 is already given on line 2"},
        {"table types\ntype 1 sprite Ghost\n", "no sprite is called 'Ghost'"},
        {"table types\ntype 1 sprite Bastion\n",
         "type 1 is drawn from the enemy sheet (250), but sprite Bastion lies on sheet 200"},
        {"table types\ntype 38 sprite Dart\n", "type 38 is drawn from a boss sheet"},
        {"table types\ntype 1 move hover\n", "no pattern is called 'hover'"},
        {"table types\ntype 1 a\ntype 2 a\n", "the name 'a' is taken"},
        {"table moves\nstep 1\n", "steps come after 'pattern N'"},
        {"table moves\npattern 0\n  walk 1 2\n", "test:3: unknown step 'walk'"},
        {"table moves\npattern 0\n  fire12\n", "unknown step 'fire12'"},
        {"table moves\npattern 0\n  250 x step\n  7 x step\n", "test:4: pattern 0 runs past its last step"},
        {"table moves\npattern 0\n  jump @top\n", "no label @top"},
        {"table moves\npattern 0\n  step 1 2 3\n", "unknown field '3'"},
        {"table moves\npattern 0\n  step frame 256\n", "frame: 256 is outside 0..255"},
        {"table moves\npattern 0\npattern 0\n", "test:3: pattern 0 is already given on line 2"},
        {"table moves\npattern 0\n  at 5\n  end\n  at 5\n  end\n", "test:6: step 5 is already given on line 4"},
    };
    for (const Case& c : cases) {
        std::string said = CompileError(c.Text, names);
        EXPECT_NE(said.find(c.Says), std::string::npos) << "for:\n" << c.Text << "said:\n" << said;
    }
}

TEST(TableTextErrors, TheSpriteListIsCheckedLineByLine) {
    struct Case {
        const char* Text;
        const char* Says;
    };
    const Case cases[] = {
        {"250 Dart 0 0 32 32\n", "s:1: a sprite line is"},
        {"251 Dart 0 0 32 32 4\n", "sheet 251 is not one of 250, 200, 201, 202, 203"},
        {"250 Dart 0 0 0 32 4\n", "width: 0 is outside"},
        {"250 Dart 0 0 32 32 4\n# note\n200 dart 0 0 1 1 1\n", "s:3: sprite dart is listed twice"},
        {"250 12 0 0 32 32 4\n", "'12' cannot name a sprite"},
    };
    for (const Case& c : cases) {
        Report report;
        EXPECT_FALSE(ParseSprites(c.Text, "s", report).has_value()) << c.Text;
        // front() on an empty vector is undefined, so a list refused without any message yields an
        // empty text and fails the search below.
        std::string said = report.Errors.empty() ? "" : report.Errors.front();
        EXPECT_NE(said.find(c.Says), std::string::npos) << said;
    }
}

TEST(TableTextErrors, APatternBeyondTheTableIsAWarningNotAnError) {
    Report report;
    // The number 60 still fits its field, so the source compiles and the warning alone tells the
    // designer. The count is asserted before the warning is read by index.
    auto out = Compile("table types\ntype 4 move 60\n", "t", {}, report);
    ASSERT_TRUE(out.has_value());
    ASSERT_EQ(report.Warnings.size(), 1u);
    EXPECT_NE(report.Warnings[0].find("t:2: type 4 follows pattern 60, but patterns are 0..49"), std::string::npos);
}
