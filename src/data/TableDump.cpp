// The dumps of the three tables back into their text form: every byte of a file, so that dump
// then compile gives back the identical file, and work done in the editors can return to the sources.
#include <memory>

#include "core/Numeric.h"
#include "data/TableLexer.h"

namespace tabletext {

namespace {

// Index -> name, the inverse of a name map.
std::map<int, std::string> ByIndex(const NameMap& names) {
    // Walks the names in alphabetical order, and emplace keeps the first entry for an index. If
    // "ant" and "bee" both stand for 3, index 3 is written as "ant".
    std::map<int, std::string> out;
    for (const auto& [name, index] : names) out.emplace(index, name);
    return out;
}

std::string Named(const std::map<int, std::string>& names, int index) {
    auto it = names.find(index);
    return it == names.end() ? std::to_string(index) : it->second;
}

std::string DumpStage(const std::vector<uint8_t>& bytes, const Names& names) {
    auto typeNames = ByIndex(names.Types);
    auto table = std::make_unique<StageTable>();
    StageTableFromBytes(bytes, *table);
    std::string out =
        "# Appearance table. Records not listed are zero.\n"
        "table stage\n";
    int expected = 0;
    for (int k = 0; k < kStageRecords; ++k) {
        const StageRec& r = (*table)[static_cast<std::size_t>(k)];
        // Floats are tested by their bits, so a record whose only content is a negative zero is
        // still listed and its sign bit survives the round trip.
        if (BitsZero(r.X) && BitsZero(r.Y) && r.No == 0 && r.Counter == 0 && r.Power == 0) continue;
        // Position is implicit while records follow each other, and "at" appears only after a gap.
        // With records 0, 1 and 5 in use, only the third gets a line before it, "at 5".
        if (k != expected) out += "at " + std::to_string(k) + "\n";
        expected = k + 1;
        std::string line;
        // The three forms are tried in order: an enemy number gives its name or index, a command
        // word replaces that if the number has one, and "no" takes whatever is left, negative
        // numbers included.
        bool enemy = r.No >= 0 && r.No < kEnemyTypes;
        if (enemy) line = "enemy " + Named(typeNames, r.No);
        if (std::optional<std::string_view> word = CommandWord(r.No)) line = *word;
        if (line.empty()) line = "no " + std::to_string(r.No);
        // "random" stands for one exact bit pattern, and only on a record whose number is in the
        // enemy range. Elsewhere the same value is written as a plain float.
        if (!BitsZero(r.X))
            line += " x " + (enemy && BitCast<uint32_t>(r.X) == BitCast<uint32_t>(kRandomColumn) ? std::string("random")
                                                                                                 : FormatFloat(r.X));
        if (!BitsZero(r.Y)) line += " y " + FormatFloat(r.Y);
        if (r.Counter != 0) line += " wait " + std::to_string(r.Counter);
        if (r.Power != 0) line += " power " + std::to_string(r.Power);
        out += line + "\n";
    }
    return out;
}

std::string DumpTypes(const std::vector<uint8_t>& bytes, const Names& names) {
    auto typeNames = ByIndex(names.Types);
    auto patternNames = ByIndex(names.Patterns);
    EnemyTypeTable table{};
    EnemyTypeTableFromBytes(bytes, table);
    std::string out =
        "# Enemy types. Types not listed are zero.\n"
        "table types\n";
    for (int k = 0; k < kEnemyTypes; ++k) {
        const EnemyTypeRec& r = table[static_cast<std::size_t>(k)];
        std::string line;
        auto field = [&](const char* key, int value) {
            if (value != 0) line += std::string(" ") + key + " " + std::to_string(value);
        };
        field("x", r.X);
        field("y", r.Y);
        field("width", r.Width);
        field("height", r.Height);
        field("bom", r.BomType);
        field("score", r.Score);
        // Must stay the last field: the naming step below cuts the line from " move " to its end,
        // and would take along anything written after it.
        field("move", r.MoveNo);
        if (line.empty()) continue;  // an all-zero type is left out
        // A named pattern reads better than its number, even pattern 0.
        if (auto it = patternNames.find(r.MoveNo); it != patternNames.end()) {
            // Pattern 0 wrote no " move " above, so there is nothing to cut, and resizing to a
            // failed search would throw. For pattern 4 named "swoop", " x 10 move 4" becomes " x
            // 10 move swoop".
            if (r.MoveNo != 0) line.resize(line.rfind(" move "));
            line += " move " + it->second;
        }
        out += "type " + std::to_string(k);
        if (auto it = typeNames.find(k); it != typeNames.end()) out += " " + it->second;
        out += line + "\n";
    }
    return out;
}

std::string StepText(const EneMoveRec& r) {
    std::string line;
    switch (r.Flag) {
        case 0:
            line = "step";
            break;
        case kFlagJump:
            line = "jump";
            break;
        case kFlagRepeat:
            line = "repeat";
            break;
        case kFlagEnd:
            line = "end";
            break;
        default:
            // Flags without a word of their own keep their number, joined to "fire" up to 11 and
            // as a separate token after "flag" from 12 on.
            line = r.Flag <= 11 ? "fire" + std::to_string(r.Flag) : "flag " + std::to_string(r.Flag);
    }
    // The two increments are told apart by position alone, so a zero X is still written when Y is
    // not: X 0 and Y 1.5 give "step 0 1.5", while X 1.5 and Y 0 give "step 1.5".
    if (!BitsZero(r.XInc) || !BitsZero(r.YInc)) line += " " + FormatFloat(r.XInc);
    if (!BitsZero(r.YInc)) line += " " + FormatFloat(r.YInc);
    if (r.AnimFrame != 0) line += " frame " + std::to_string(r.AnimFrame);
    return line;
}

bool SameBits(const EneMoveRec& a, const EneMoveRec& b) {
    // Comparing bits lets a NaN equal itself, so runs of it still fold, and keeps 0 and negative
    // zero apart, which a float comparison would merge.
    return BitCast<uint32_t>(a.XInc) == BitCast<uint32_t>(b.XInc) &&
           BitCast<uint32_t>(a.YInc) == BitCast<uint32_t>(b.YInc) && a.AnimFrame == b.AnimFrame && a.Flag == b.Flag;
}

std::string DumpMoves(const std::vector<uint8_t>& bytes, const Names& names) {
    auto patternNames = ByIndex(names.Patterns);
    auto table = std::make_unique<EneMoveTable>();
    EneMoveTableFromBytes(bytes, *table);
    const EneMoveRec zero{};
    std::string out =
        "# Movement patterns. Steps not listed are zero; \"N x\" repeats a step N times.\n"
        "table moves\n";
    for (int p = 0; p < kPatterns; ++p) {
        // Only the zero tail is dropped. Zero steps before the last used one are written out,
        // because a step's place in the pattern comes from counting. A pattern with no used step
        // ends at -1 and is skipped, even if it has a name.
        int last = kPatternSteps - 1;
        while (last >= 0 && SameBits((*table)(p, last), zero)) --last;
        if (last < 0) continue;
        out += "pattern " + std::to_string(p);
        if (auto it = patternNames.find(p); it != patternNames.end()) out += " " + it->second;
        out += "\n";
        // Folds equal neighbours into one line. Steps A A A B give "3 x A" and then "B", with s
        // going from 0 to 3 to 4; the run never reaches past the last used step.
        for (int s = 0; s <= last;) {
            int run = 1;
            while (s + run <= last && SameBits((*table)(p, s + run), (*table)(p, s))) ++run;
            out += "  " + (run > 1 ? std::to_string(run) + " x " : std::string()) + StepText((*table)(p, s)) + "\n";
            s += run;
        }
    }
    return out;
}

}  // namespace

std::string Dump(TableKind kind, const std::vector<uint8_t>& bytes, const Names& names) {
    switch (kind) {
        case TableKind::Stage:
            return DumpStage(bytes, names);
        case TableKind::EnemyTypes:
            return DumpTypes(bytes, names);
        case TableKind::Moves:
            return DumpMoves(bytes, names);
    }
    // Reached only by a value outside the three kinds, which gives empty text.
    return {};
}

}  // namespace tabletext
