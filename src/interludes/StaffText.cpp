/*
 * Builds the text of a staff roll from a name file and breaks long lines into printable rows. The
 * built-in names fill the list first, the file's names overwrite it from the front, and the
 * labelled table is made from the result. Row breaking sees only a finished line, so it has to
 * find again where the label or leading spaces end and the name begins.
 */
#include "interludes/StaffText.h"

#include <algorithm>
#include <iostream>

#include "core/Files.h"

namespace {
constexpr const char* kStaffFile = "Staff.txt";
// A staff file is a few hundred bytes; anything past this is not read.
constexpr std::size_t kStaffFileMax = 64 * 1024;

std::string CleanName(std::string_view line) {
    std::string name;
    for (char ch : line) {
        const auto byte = static_cast<unsigned char>(ch);
        // The carriage return of a CRLF file becomes a space here too, and the trimming below then
        // removes it.
        name.push_back(byte < 0x20 || byte == 0x7F ? ' ' : ch);
    }
    while (!name.empty() && name.back() == ' ') name.pop_back();
    if (name.size() > kStaffNameMax) name.resize(kStaffNameMax);
    return name;
}

// Where a line's name begins: after its label ("Program : ") or its leading spaces.
std::size_t NameStart(std::string_view line) {
    // In "Program : Ann" the separator is found at 7, so the name begins at 10.
    const std::size_t label = line.find(" : ");
    if (label != std::string_view::npos) return label + 3;
    const std::size_t first = line.find_first_not_of(' ');
    return first == std::string_view::npos ? line.size() : first;
}

// The line cut into rows of at most kRollRowChars, the rows after the first indented; between
// words when `words`, else anywhere.
std::vector<std::string> CutRows(std::string_view line, bool words) {
    std::vector<std::string> rows;
    const std::size_t head = NameStart(line);
    std::size_t at = 0;
    std::string indent;
    while (at < line.size()) {
        // The first row has room for 23 characters, later ones for 18 after their indent of five.
        const std::size_t room = kRollRowChars - indent.size();
        std::size_t end = std::min(line.size(), at + room);
        if (end < line.size() && words) {
            // The search includes position `end`, so a word that exactly fills the row stays
            // whole. A space at or before `head` is refused, since breaking there would leave a
            // row with only a label or blanks. "     Stages : Quilmare Levels" breaks at 22, and
            // "Levels" goes to the second row.
            const std::size_t space = line.rfind(' ', end);
            if (space != std::string_view::npos && space > std::max(at, head)) end = space;
        }
        rows.push_back(indent + std::string(line.substr(at, end - at)));
        at = end;
        while (at < line.size() && line[at] == ' ') ++at;
        indent = std::string(kRollRowIndent, ' ');
    }
    return rows;
}

}  // namespace

StaffNameList DefaultStaffNames() {
    // The same names as the shipped Staff.txt, so a missing file still credits everyone.
    return {
        "Quilmare Team",
        "Quilmare Art",
        "Quilmare Sound",
        "Stages : Quilmare Levels",
        "Pilots: reader, careful, sweeper",
        "With thanks to:",
        "Qt: The Qt Company",
        "and Qt Project contributors",
        "SDL: Sam Lantinga",
        "and SDL contributors",
        "FluidSynth: Peter Hanappe,",
        "Josh Green & FluidSynth team",
        "TimGM6mb: Tim Brechbill",
        "IPA fonts: Information-",
        "technology Promotion",
        "Agency, Japan",
        "Debian and its developers",
    };
}

int ParseStaffNames(std::string_view text, StaffNameList& names) {
    int count = 0;
    while (!text.empty() && count < kStaffNames) {
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Tested before cleaning, so a '#' after leading spaces is part of a name.
        if (!line.empty() && line.front() == '#') continue;
        std::string name = CleanName(line);
        if (name.empty()) continue;
        // Skipped lines take no slot: a blank line does not keep a built-in name, it moves the
        // later names up.
        names[count++] = std::move(name);
    }
    return count;
}

StaffNameList ReadStaffNames(const std::filesystem::path& programDir) {
    StaffNameList names = DefaultStaffNames();
    const std::filesystem::path file = programDir / kStaffFile;
    // Only a plain file is read: a folder or a pipe under that name must not hang the ending.
    std::string why;
    std::optional<std::vector<uint8_t>> bytes = ReadFileHead(file, kStaffFileMax, &why);
    if (!bytes) {
        std::cerr << "quilmare: " << file.string() << " cannot be read (" << why
                  << "); the staff roll shows the built-in names\n";
        return names;
    }
    const std::string text(bytes->begin(), bytes->end());
    const int count = ParseStaffNames(text, names);
    if (count < kStaffNames) {
        std::cerr << "quilmare: " << file.string() << " gives " << count << " of " << kStaffNames
                  << " staff names; the rest are the built-in ones\n";
    }
    return names;
}

StaffTextTable MakeStaffText(const StaffNameList& names) {
    StaffTextTable text;
    text[0] = "       STAFF";
    text[2] = "Program : " + names[0];
    text[3] = "Graphic : " + names[1];
    text[4] = "Music   : " + names[2];
    text[7] = "Thank you TestPlayers";
    for (int i = 0; i < kTestPlayers; ++i) text[9 + i] = "     " + names[3 + i];
    text[23] = "     ";
    text[24] = "Thank you ALL Players";
    return text;
}

std::vector<std::string> RollRows(std::string_view line) {
    if (line.size() <= kRollRowChars) return {std::string(line)};
    std::vector<std::string> rows = CutRows(line, true);
    // Word breaks leave rows short and may need a fourth. Cutting anywhere holds 23 + 18 + 18 = 59
    // characters, enough for a ten-character label and a 40-character name.
    if (rows.size() > kRollRowsMax) rows = CutRows(line, false);
    if (rows.size() > kRollRowsMax) rows.resize(kRollRowsMax);
    return rows;
}
