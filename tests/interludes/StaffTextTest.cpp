/*
 * Checks the staff text from file to printed rows. ParseStaffNames fills a name list from raw
 * text, ReadStaffNames does so from Staff.txt with the shipped names as fallback, MakeStaffText
 * sets the names into the fixed lines of the roll, and RollRows breaks a line into rows that fit.
 * The tests feed one step's result to the next where the limits of both matter, and the last ones
 * hold the real shipped file to the same rules.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <fstream>

#include "interludes/StaffText.h"
#include "support/Fakes.h"

namespace {
// The index makes the names distinct, so a name that is swapped, skipped or left unchanged can be
// told by its number.
StaffNameList Named(const std::string& stem) {
    StaffNameList names;
    for (int i = 0; i < kStaffNames; ++i) names[i] = stem + std::to_string(i);
    return names;
}
}  // namespace

TEST(StaffTextTest, LinesKeepTheirLabelsSpacesAndOrder) {
    // Names 0 to 2 go behind the three labels and 3 to 16 are the players. The line of five spaces
    // is not an empty string and must keep its spaces.
    const StaffTextTable text = MakeStaffText(Named("N"));
    const StaffTextTable want = {"       STAFF",
                                 "",
                                 "Program : N0",
                                 "Graphic : N1",
                                 "Music   : N2",
                                 "",
                                 "",
                                 "Thank you TestPlayers",
                                 "",
                                 "     N3",
                                 "     N4",
                                 "     N5",
                                 "     N6",
                                 "     N7",
                                 "     N8",
                                 "     N9",
                                 "     N10",
                                 "     N11",
                                 "     N12",
                                 "     N13",
                                 "     N14",
                                 "     N15",
                                 "     N16",
                                 "     ",
                                 "Thank you ALL Players",
                                 ""};
    EXPECT_EQ(text, want);
}

TEST(StaffTextTest, ParsingTakesNamesInOrderAndDefusesHostileText) {
    // count is the number of names taken, not of lines: comments and blank lines use up no place
    // in the list. The rest of a name that is cut is dropped with its line, so "Bo" is still the
    // second name.
    struct Case {
        const char* what;
        std::string text;
        int count;
        std::vector<std::string> first;  // the first names after parsing
    } cases[] = {
        {"plain, with comments and blank lines", "# staff\nAnn\n\n  \nBo\r\n#x\nCy\n", 3, {"Ann", "Bo", "Cy"}},
        {"no newline at the end", "Ann\nBo", 2, {"Ann", "Bo"}},
        {"control bytes become spaces",
         std::string("A\tb\0c\x1b"
                     "d\x7f\n",
                     9),
         1,
         {"A b c d"}},
        {"leading spaces are kept", "   Ann  \n", 1, {"   Ann"}},
        {"high bytes pass through", "Ren\xc3\xa9\xff\n", 1, {"Ren\xc3\xa9\xff"}},
        {"long names are cut", std::string(500, 'x') + "\nBo\n", 2, {std::string(kStaffNameMax, 'x'), "Bo"}},
        {"only comments", "#a\n#b\n\n", 0, {"D0", "D1"}},
        {"empty", "", 0, {"D0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StaffNameList names = Named("D");
        EXPECT_EQ(ParseStaffNames(c.text, names), c.count);
        for (std::size_t i = 0; i < c.first.size(); ++i) EXPECT_EQ(names[i], c.first[i]);
        EXPECT_EQ(names[kStaffNames - 1], "D16");  // what the text does not give stays
    }
}

TEST(StaffTextTest, ParsingStopsAfterTheLastName) {
    std::string text;
    // This gives 22 names for 17 places; P17 to P21 must neither be counted nor written past the
    // end of the list.
    for (int i = 0; i < kStaffNames + 5; ++i) text += "P" + std::to_string(i) + "\n";
    StaffNameList names = Named("D");
    EXPECT_EQ(ParseStaffNames(text, names), kStaffNames);
    EXPECT_EQ(names[kStaffNames - 1], "P16");
}

TEST(StaffTextTest, AMissingOrShortFileFallsBackToTheShippedNames) {
    const StaffNameList shipped = DefaultStaffNames();
    EXPECT_EQ(shipped[0], "Quilmare Team");
    TestGame t;

    testing::internal::CaptureStderr();
    EXPECT_EQ(ReadStaffNames(t.Dir), shipped);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Staff.txt"), std::string::npos);

    // A pipe with no writer would hold the ending up forever.
    ASSERT_EQ(::mkfifo((t.Dir / "Staff.txt").c_str(), 0600), 0);
    testing::internal::CaptureStderr();
    EXPECT_EQ(ReadStaffNames(t.Dir), shipped);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Staff.txt"), std::string::npos);
    // The pipe has to go before the next write, for opening a pipe to write blocks while nobody
    // reads it.
    std::filesystem::remove(t.Dir / "Staff.txt");

    // The stream is a temporary that closes at the end of this statement, so both names are in the
    // file when it is read.
    std::ofstream(t.Dir / "Staff.txt") << "Ann\nBo\n";
    testing::internal::CaptureStderr();
    const StaffNameList partial = ReadStaffNames(t.Dir);
    const std::string note = testing::internal::GetCapturedStderr();
    EXPECT_EQ(partial[0], "Ann");
    EXPECT_EQ(partial[1], "Bo");
    for (int i = 2; i < kStaffNames; ++i) EXPECT_EQ(partial[i], shipped[i]);
    EXPECT_NE(note.find("Staff.txt"), std::string::npos);
    // One line on stderr covers the whole short file, not one for each of the 15 missing names.
    EXPECT_EQ(std::count(note.begin(), note.end(), '\n'), 1);
}

TEST(StaffTextTest, TheShippedFileGivesEveryNameQuietly) {
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::path(QUILMARE_PROGRAM_DIR) / "Staff.txt"));
    testing::internal::CaptureStderr();
    const StaffNameList names = ReadStaffNames(QUILMARE_PROGRAM_DIR);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    // The shipped file and the built-in defaults must stay equal, so a change to one needs the
    // same change in the other.
    EXPECT_EQ(names, DefaultStaffNames());
}

// A line too wide for the shown roll is printed in rows that each fit, with nothing of it lost.
TEST(StaffTextTest, ALineTooWideForTheRollIsPrintedInRowsThatFit) {
    // A row holds 23 characters, and a continued row spends five of them on its indent, which
    // leaves 18. In the "Music" case whole words would need four rows (x, the y word, the z word,
    // w), so the words are cut to fill the rows and three are enough.
    const struct {
        std::string Line;
        std::vector<std::string> Rows;
    } cases[] = {
        {"Program : Quilmare Team", {"Program : Quilmare Team"}},
        {"     A Name Of Exactly Eighteen", {"     A Name Of Exactly", "     Eighteen"}},
        // A word longer than a row is cut where the row ends.
        {"Program : Aurelio Montgomery-Fitzwilliam III",
         {"Program : Aurelio", "     Montgomery-Fitzwil", "     liam III"}},
        // Words that would take four rows are cut where the rows end.
        {"Music   : x yyyyyyyyyyyyyyyyy zzzzzzzzzzzzzzzzz w",
         {"Music   : x yyyyyyyyyyy", "     yyyyyy zzzzzzzzzzz", "     zzzzzz w"}},
        {"     " + std::string(40, 'Q'),
         {"     " + std::string(18, 'Q'), "     " + std::string(18, 'Q'), "     " + std::string(4, 'Q')}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line);
        const std::vector<std::string> rows = RollRows(c.Line);
        EXPECT_EQ(rows, c.Rows);
    }
    // Every name the file can give, on every kind of line, fits whole in three rows.
    const StaffTextTable text = MakeStaffText(Named(std::string(38, 'W') + "_"));
    for (const std::string& line : text) {
        SCOPED_TRACE(line);
        const std::vector<std::string> rows = RollRows(line);
        ASSERT_LE(rows.size(), kRollRowsMax);
        std::string joined;
        for (const std::string& r : rows) {
            EXPECT_LE(r.size(), kRollRowChars);
            joined += r;
        }
        // Wrapping adds indents and drops the space at a break, so the two sides can be compared
        // only without spaces.
        std::erase(joined, ' ');
        std::string whole = line;
        std::erase(whole, ' ');
        EXPECT_EQ(joined, whole);
    }
}

// The roll is the game's credits: every name the game ships is a real one, said once. Words a
// name left to fill in would carry, and the numbered run of stand-ins, are caught.
TEST(StaffTextTest, NoShippedNameReadsAsAPlaceholder) {
    const StaffNameList names = ReadStaffNames(QUILMARE_PROGRAM_DIR);
    const char* stubs[] = {"test", "todo", "tbd", "fixme", "xxx", "placeholder", "lorem", "name here"};
    for (const std::string& name : names) {
        std::string lower = name;
        // The parameter is an unsigned char because std::tolower is undefined for negative values,
        // which bytes above 0x7F could give as plain char.
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        for (const char* stub : stubs) EXPECT_EQ(lower.find(stub), std::string::npos) << name;
        EXPECT_FALSE(std::isdigit(static_cast<unsigned char>(lower.back()))) << name << " looks numbered";
        // A name finds itself once, so a count of 1 means that it has no double.
        EXPECT_EQ(std::count(names.begin(), names.end(), name), 1) << name << " is credited more than once";
    }
    const StaffTextTable text = MakeStaffText(names);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The spacer lines repeat by design and are left out; the other lines are compared with
        // those before them, so a pair is checked once.
        if (text[i].empty() || text[i] == "     ") continue;
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(text[i], text[j]) << "lines " << j << " and " << i;
    }
}
