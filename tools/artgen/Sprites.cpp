/*
 * Turns the sprite text file into checked SpriteDef records and holds the table of sheet sizes and
 * of which sheet's sprites a worn sheet shows. ReadSprites takes one line at a time through
 * parsing, sheet, bounds, name and overlap checks, and stops at the first failure. Both tables
 * feed those checks, so a new sheet number needs its size here before a line may use it.
 */
#include "Sprites.h"

#include <map>
#include <sstream>

#include "core/Files.h"

namespace art {

// Sheet 203 answers with itself, which ReadSprites relies on to tell a sheet with its own sprites
// and wear from 204 to 206, which borrow theirs.
int CarriedSheet(int sheet) {
    switch (sheet) {
        case 203:
            return 203;
        case 204:
            return 200;
        case 205:
            return 201;
        case 206:
            return 202;
        default:
            return 0;
    }
}

// A worn sheet keeps the width and base height of the sheet it carries, because sprites checked
// against 200 are drawn at the same x and y on 204.
std::pair<int, int> SheetSize(int sheet) {
    switch (sheet) {
        case 250:
            return {672, 512};
        case 200:
            return {210, 300};
        case 201:
            return {160, 320};
        case 202:
            return {600, 400};
        case 203:  // stage 3's own, laid out as Bastion's with its rows of wear
        case 204:
            return {210, 300 * (1 + kBossWearRows)};
        case 205:
            return {160, 320 * (1 + kBossWearRows)};
        case 206:
            return {600, 400 * (1 + kBossWearRows)};
        default:
            return {0, 0};
    }
}

// If the file cannot be read, out is left untouched; if a line is refused, out keeps the sprites
// accepted before it.
bool ReadSprites(const std::filesystem::path& file, std::vector<SpriteDef>& out, std::string& error) {
    std::string why;
    auto bytes = ReadWholeFile(file, FileLimit::TextSource, &why);
    if (!bytes) {
        error = file.string() + ": cannot be read (" + why + ")";
        return false;
    }
    std::istringstream in(std::string(bytes->begin(), bytes->end()));
    out.clear();
    std::map<std::string, int> names;
    std::string text;
    int lineNo = 0;
    while (std::getline(in, text)) {
        ++lineNo;
        if (auto hash = text.find('#'); hash != std::string::npos) text.erase(hash);
        std::istringstream line(text);
        SpriteDef d;
        if (!(line >> d.sheet)) {
            std::string rest;
            std::istringstream again(text);
            // The failed read leaves line unusable, so a fresh stream tells a blank line from one
            // that starts with something other than a number.
            if (again >> rest) {
                error = file.string() + ":" + std::to_string(lineNo) + ": expected a sheet number";
                return false;
            }
            continue;  // blank or comment line
        }
        std::string extra;
        if (!(line >> d.name >> d.x >> d.y >> d.width >> d.height >> d.frames) || (line >> extra)) {
            error = file.string() + ":" + std::to_string(lineNo) +
                    ": expected <sheet> <name> <x> <y> <width> <height> <frames>";
            return false;
        }
        d.line = lineNo;
        auto where = file.string() + ":" + std::to_string(lineNo) + ": " + d.name;
        auto [sw, sh] = SheetSize(d.sheet);
        // Sheets 204 to 206 are refused although their size is known: their sprites are listed
        // under 200 to 202.
        if (sw == 0 || (CarriedSheet(d.sheet) != 0 && CarriedSheet(d.sheet) != d.sheet)) {
            error = where + ": sheet " + std::to_string(d.sheet) + " is not one of 250, 200, 201, 202, 203";
            return false;
        }
        // A sheet that carries its own sprites holds their rows of wear below them as well.
        const int rows = CarriedSheet(d.sheet) == d.sheet ? 1 + kBossWearRows : 1;
        // Wide arithmetic: a hostile line must not overflow on its way to being refused.
        using W = long long;
        // Touching the edge is allowed: three 70-wide frames at x 0 end at 210 and fit sheet 200,
        // but at x 1 they do not. Passing this also keeps the plain int sums of the overlap test
        // small.
        if (d.width <= 0 || d.height <= 0 || d.frames <= 0 || d.x < 0 || d.y < 0 ||
            W{d.x} + W{d.width} * W{d.frames} > sw || W{d.y} + 2 * W{d.height} * rows > sh) {
            error = where + ": its frames and masks do not fit on the " + std::to_string(sw) + " x " +
                    std::to_string(sh) + " sheet";
            return false;
        }
        if (names.count(d.name)) {
            error = where + ": the name is already used on line " + std::to_string(names[d.name]);
            return false;
        }
        for (const SpriteDef& o : out) {
            if (o.sheet != d.sheet) continue;
            // Cells that only touch are apart: four 32-wide frames from x 0 end at 128, where
            // another sprite may begin. Both sprites share a sheet, so one rows value serves both.
            bool apart = d.x >= o.x + o.width * o.frames || o.x >= d.x + d.width * d.frames ||
                         d.y >= o.y + 2 * o.height * rows || o.y >= d.y + 2 * d.height * rows;
            if (!apart) {
                error = where + ": overlaps " + o.name + " of line " + std::to_string(o.line);
                return false;
            }
        }
        names[d.name] = lineNo;
        out.push_back(d);
    }
    return true;
}

}  // namespace art
