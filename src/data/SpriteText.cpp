// The sprite list (content/art/sprites.txt): one picture of a sheet a line, by name, for the
// enemy types' sources to refer to.
#include "data/TableLexer.h"

namespace tabletext {

// A bad line is passed over and reading goes on, so one call can report faults in several lines.
// The map is returned only if this call added no error; counting the errors beforehand keeps those
// of earlier sources out of the decision.
std::optional<SpriteMap> ParseSprites(std::string_view text, std::string_view source, Report& report) {
    SpriteMap sprites;
    std::size_t errorsBefore = report.Errors.size();
    for (const Line& line : Tokenise(text)) {
        Cursor c(line, source, report);
        if (line.Tokens.size() != 7) {
            c.Fail("a sprite line is: <sheet> <name> <x> <y> <width> <height> <frames>");
            continue;
        }
        Sprite s;
        auto sheet = c.Integer("sheet", 0, 999);
        if (!sheet) continue;
        if (*sheet != kEnemySheet && !(*sheet >= kFirstBossSheet && *sheet <= kLastBossSheet)) {
            c.Fail("sheet " + std::to_string(*sheet) + " is not one of 250, 200, 201, 202, 203");
            continue;
        }
        s.Sheet = static_cast<int>(*sheet);
        std::string name = c.Next();
        auto x = c.Integer("x", 0, INT16_MAX);
        auto y = c.Integer("y", 0, INT16_MAX);
        auto w = c.Integer("width", 1, INT16_MAX);
        auto h = c.Integer("height", 1, INT16_MAX);
        auto frames = c.Integer("frames", 1, 255);
        // The bounds asked for above make the narrowing to 16 bits below lossless.
        if (!x || !y || !w || !h || !frames) continue;
        s.X = static_cast<int16_t>(*x);
        s.Y = static_cast<int16_t>(*y);
        s.Width = static_cast<int16_t>(*w);
        s.Height = static_cast<int16_t>(*h);
        s.Frames = static_cast<int>(*frames);
        // Names are keyed in lower case, so "Bat" and "bat" are one sprite. emplace leaves the
        // first entry as it is, and the second becomes an error.
        if (!IsName(name))
            c.Fail("'" + name + "' cannot name a sprite");
        else if (!sprites.emplace(Lower(name), s).second)
            c.Fail("sprite " + name + " is listed twice");
    }
    if (report.Errors.size() != errorsBefore) return std::nullopt;
    return sprites;
}

}  // namespace tabletext
