// The staff roll of the ending: 26 lines, the names read from "Staff.txt" beside the program.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

constexpr int kStaffLines = 26;  // 0..24 roll up the screen, 25 stays empty
constexpr int kRollLines = 25;
constexpr int kTestPlayers = 14;
constexpr int kStaffNames = 3 + kTestPlayers;  // programmer, graphic artist, composer, test players
constexpr std::size_t kStaffNameMax = 40;      // longer names are cut

// The canvas shows the roll's columns 0..199 and a line begins at column 40: 23 bold glyphs (7
// pixels apart, 6 wide). A longer line is printed in up to three rows 9 pixels apart within its own
// 30 pixels, so that every name up to kStaffNameMax characters shows whole.
constexpr std::size_t kRollRowChars = 23;
constexpr std::size_t kRollRowsMax = 3;
constexpr std::size_t kRollRowIndent = 5;  // the rows after the first stand like a test player's name
constexpr int kRollRowSpacing = 9;

using StaffTextTable = std::array<std::string, kStaffLines>;
using StaffNameList = std::array<std::string, kStaffNames>;

// The names the game ships with, used for whatever the file does not give.
StaffNameList DefaultStaffNames();

// Reads the names from the text of a staff file: one name a line in the order programmer, graphic
// artist, composer, then the fourteen test players; lines starting with '#' and empty lines are
// skipped. Control bytes become spaces, trailing blanks go, long names are cut. Returns how many
// names the text gave (at most kStaffNames); the rest of `names` is left as it was.
int ParseStaffNames(std::string_view text, StaffNameList& names);

// The names from "Staff.txt" in the program's directory; a missing or short file gives the
// shipped names for what it lacks, with one line on stderr.
StaffNameList ReadStaffNames(const std::filesystem::path& programDir);

// The 26 lines of the roll with their fixed labels and spaces.
StaffTextTable MakeStaffText(const StaffNameList& names);

// The rows one line of the roll is printed in: the line itself when it fits, else broken between
// the words of its name where three rows allow it, anywhere otherwise.
std::vector<std::string> RollRows(std::string_view line);
