// The compilers of the tables' text form: an appearance table, the enemy types and the movement
// patterns, each from its own source, into the exact bytes of the game's file. The format is
// described for the designers in content/tables/README.md; in short, each source begins with
// "table stage", "table types" or "table moves", "#" starts a comment, "=" and "," read as spaces,
// and anything not written is zero.
#include <memory>

#include "core/Numeric.h"
#include "data/TableLexer.h"

namespace tabletext {

namespace {

// ---- Appearance table ----------------------------------------------------------------------------

void CompileStage(const std::vector<Line>& lines, std::string_view source, const Names& names, Report& report,
                  Compiled& out) {
    // Label uses hold pointers to X fields inside this table, so it has to stay in place until
    // ResolveLabels has run.
    auto table = std::make_unique<StageTable>();
    std::map<int, int> given;  // record -> line
    std::map<std::string, int> labels;
    std::vector<LabelUse> uses;
    int cursor = 0;
    for (const Line& line : lines) {
        Cursor c(line, source, report);
        // Moves the cursor without writing a record. If no number in range is read, the cursor
        // stays where it was and the following lines carry on from there.
        if (c.PeekLower() == "at") {
            c.Next();
            if (auto v = c.Integer("at", 0, kStageRecords - 1)) cursor = static_cast<int>(*v);
            if (c.More()) c.Fail("'at N' stands on a line of its own");
            continue;
        }
        // A label names the record at the cursor. Alone on its line it leaves the cursor unmoved,
        // so it belongs to the next record written; otherwise the rest of the line is that record.
        if (c.Peek()[0] == '@') {
            DeclareLabel(c, c.Next(), cursor, labels);
            if (!c.More()) continue;
        }
        // After the last record is written the cursor stands one past the table. This test comes
        // before anything below uses the cursor as an index.
        if (cursor >= kStageRecords) {
            c.Fail("record " + std::to_string(cursor) + " is past the end of the table (0..512)");
            continue;
        }
        // The line is built up here and copied into the table only once all of it has been
        // accepted, so a refused line leaves the table as it was.
        StageRec rec;
        std::string verb = Lower(c.Next());
        if (verb == "enemy") {
            std::string what = c.Next();
            // A number is tried before a name. "enemy 12" stores 12 directly, while a word is
            // looked up in lower case among the type names the caller passed in.
            if (auto v = ParseInteger(what)) {
                if (*v < 0 || *v >= kEnemyTypes)
                    c.Fail("enemy " + what + ": types are 0..49 (use 'no' for raw values)");
                else
                    rec.No = static_cast<int16_t>(*v);
            } else if (auto it = names.Types.find(Lower(what)); it != names.Types.end()) {
                rec.No = static_cast<int16_t>(it->second);
            } else {
                c.Fail(what.empty() ? "enemy needs a type" : "no enemy type is called '" + what + "'");
            }
        } else if (verb == "no") {
            // Takes the full 16-bit range, so it can write numbers that "enemy" refuses, such as
            // 252 or -1.
            if (auto v = c.Integer("no", INT16_MIN, INT16_MAX)) rec.No = static_cast<int16_t>(*v);
        } else {
            std::optional<StageCommand> command = CommandByWord(verb);
            if (command) rec.No = CommandNo(*command);
            if (!command) {
                c.Fail("unknown record '" + verb +
                       "' (records are enemy, no, pause, clear, next, bosswait, boss, bosswait2, restart, repeat)");
                continue;
            }
        }
        // Fields are applied from left to right and a later one overwrites an earlier one: "x 5 x
        // 7" leaves 7. The first failure ends the line.
        while (c.More() && !c.Failed()) {
            std::string key = Lower(c.Next());
            if (key == "x") {
                if (c.PeekLower() == "random") {
                    c.Next();
                    // The random column is an ordinary value of X, so "x 700" writes the same
                    // record as "x random".
                    rec.X = kRandomColumn;
                } else if (auto v = c.Float("x")) {
                    rec.X = *v;
                }
            } else if (key == "y") {
                if (auto v = c.Float("y")) rec.Y = *v;
            } else if (key == "wait" || key == "counter") {
                if (auto v = c.Integer(key, INT16_MIN, INT16_MAX)) rec.Counter = static_cast<int16_t>(*v);
            } else if (key == "power") {
                if (auto v = c.Integer("power", 0, 255)) rec.Power = static_cast<uint8_t>(*v);
            } else if (key == "to") {
                std::string target = c.Next();
                // The "@" is optional. What remains is tried as a number first, and only then as a
                // label.
                if (!target.empty() && target[0] == '@') target.erase(0, 1);
                if (auto v = ParseFloat(target))
                    rec.X = *v;
                else if (IsName(target))
                    uses.push_back({Lower(target), line.Number, &(*table)[static_cast<std::size_t>(cursor)].X});
                else
                    c.Fail("to needs a record number or a label");
            } else if (key == "times") {
                if (auto v = c.Integer("times", 0, 255)) {
                    // A repeat counts in Y and reloads it from Power, so both need the same
                    // number: "times 3" gives Y 3.0 and Power 3. The 0..255 range is what Power
                    // can hold.
                    rec.Y = static_cast<float>(*v);
                    rec.Power = static_cast<uint8_t>(*v);
                }
            } else {
                c.Fail("unknown field '" + key + "' (fields are x, y, wait, power, to, times)");
            }
        }
        if (c.Failed()) continue;
        // The cursor only goes back through an "at", so that is how a record comes to be given
        // twice: after "at 10" with one record, "at 9" with two records runs into 10 again. The
        // first one is kept.
        if (auto [it, fresh] = given.emplace(cursor, line.Number); !fresh) {
            c.Fail("record " + std::to_string(cursor) + " is already given on line " + std::to_string(it->second));
            continue;
        }
        (*table)[static_cast<std::size_t>(cursor)] = rec;  // a "to @label" is written in once all are known
        ++cursor;
    }
    // Labels are shared by the whole table, so this waits until every line has been read.
    ResolveLabels(labels, uses, source, report);
    out.Bytes = StageTableBytes(*table);
}

// ---- Enemy types ---------------------------------------------------------------------------------

bool IsTypeField(const std::string& word) {
    // Tells a type's optional name from its first field: in "type 3 bat width 16" the name is bat,
    // in "type 3 width 16" there is none. A field added to CompileTypes belongs here too, or
    // straight after the number it would be taken for a name.
    for (const char* key : {"x", "y", "width", "height", "sprite", "bom", "bomtype", "move", "moveno", "score"})
        if (word == key) return true;
    return false;
}

// A "type N" line chooses the record, and fields go into it from the same line and from those
// below, until the next type line.
void CompileTypes(const std::vector<Line>& lines, std::string_view source, const Names& names, Report& report,
                  Compiled& out) {
    EnemyTypeTable table{};
    std::map<int, int> given;
    int current = -1;
    for (const Line& line : lines) {
        Cursor c(line, source, report);
        if (c.PeekLower() == "type") {
            c.Next();
            // Cleared before the number is read, so that the fields below a refused type line do
            // not land in the type before it.
            current = -1;
            auto v = c.Integer("type", 0, kEnemyTypes - 1);
            if (!v) continue;
            if (auto [it, fresh] = given.emplace(static_cast<int>(*v), line.Number); !fresh) {
                c.Fail("type " + std::to_string(*v) + " is already given on line " + std::to_string(it->second));
                continue;
            }
            current = static_cast<int>(*v);
            if (c.More() && !IsTypeField(c.PeekLower())) {
                std::string name = c.Next();
                if (!IsName(name))
                    c.Fail("'" + name + "' cannot name a type");
                else if (!out.Declared.emplace(Lower(name), current).second)
                    c.Fail("the name '" + name + "' is taken");
            }
        } else if (current < 0) {
            // Once a type has been accepted, this is reached only below a type line that was
            // refused, so the fields are passed over without a further error for each line.
            if (given.empty()) c.Fail("fields come after 'type N'");
            continue;
        }
        EnemyTypeRec& rec = table[static_cast<std::size_t>(current)];
        while (c.More() && !c.Failed()) {
            std::string key = Lower(c.Next());
            auto i16 = [&](int16_t& field) {
                // The field changes only when a number in range was read. Captured by reference,
                // key puts the word the source used into the call, so "bom" and "bomtype" each go
                // by their own name.
                if (auto v = c.Integer(key, INT16_MIN, INT16_MAX)) field = static_cast<int16_t>(*v);
            };
            auto u8 = [&](uint8_t& field) {
                if (auto v = c.Integer(key, 0, 255)) field = static_cast<uint8_t>(*v);
            };
            if (key == "x")
                i16(rec.X);
            else if (key == "y")
                i16(rec.Y);
            else if (key == "width")
                i16(rec.Width);
            else if (key == "height")
                i16(rec.Height);
            else if (key == "bom" || key == "bomtype")
                u8(rec.BomType);
            else if (key == "score")
                u8(rec.Score);
            else if (key == "move" || key == "moveno") {
                // The token is only peeked at, because u8 below has to read it itself when it is
                // not a name.
                std::string what = c.PeekLower();
                if (auto it = names.Patterns.find(what); IsName(what) && it != names.Patterns.end()) {
                    c.Next();
                    rec.MoveNo = static_cast<uint8_t>(it->second);
                } else if (IsName(what)) {
                    c.Fail("no pattern is called '" + c.Next() + "'");
                } else {
                    u8(rec.MoveNo);
                    // Only a warning: "move 60" is still stored as 60 and does not stop the
                    // compilation.
                    if (!c.Failed() && rec.MoveNo >= kPatterns)
                        c.Warn("type " + std::to_string(current) + " follows pattern " + std::to_string(rec.MoveNo) +
                               ", but patterns are 0..49");
                }
            } else if (key == "sprite") {
                std::string name = c.Next();
                if (!names.Sprites) {
                    c.Fail("sprite " + name + ": no sprite list was given");
                    continue;
                }
                auto it = names.Sprites->find(Lower(name));
                if (name.empty() || it == names.Sprites->end()) {
                    c.Fail("no sprite is called '" + name + "' in the sprite list");
                    continue;
                }
                const Sprite& s = it->second;
                // Fills all four fields at once, so order matters: "sprite bat width 20" ends with
                // width 20, while "width 20 sprite bat" ends with the sprite's own width. The
                // sheet is checked below but not stored.
                rec.X = s.X;
                rec.Y = s.Y;
                rec.Width = s.Width;
                rec.Height = s.Height;
                bool bossType = IsBossKind(current);
                // Types 0..36 must use sheet 250 and types 37..40 must not. Types 37, 38 and 39
                // expect sheets 200, 201 and 202, and another boss sheet only warns. Type 40 may
                // use any boss sheet, and types above it are not checked.
                if (current < kFirstBossKind && s.Sheet != kEnemySheet)
                    c.Fail("type " + std::to_string(current) + " is drawn from the enemy sheet (250), but sprite " +
                           name + " lies on sheet " + std::to_string(s.Sheet));
                else if (bossType && s.Sheet == kEnemySheet)
                    c.Fail("type " + std::to_string(current) + " is drawn from a boss sheet, but sprite " + name +
                           " lies on the enemy sheet (250)");
                else if (bossType && current < kLastBossKind && s.Sheet != kFirstBossSheet + (current - kFirstBossKind))
                    c.Warn("type " + std::to_string(current) + " brings sheet " +
                           std::to_string(kFirstBossSheet + current - kFirstBossKind) +
                           " when it appears, but sprite " + name + " lies on sheet " + std::to_string(s.Sheet));
            } else {
                c.Fail("unknown field '" + key + "' (fields are sprite, x, y, width, height, bom, move, score)");
            }
        }
    }
    out.Bytes = EnemyTypeTableBytes(table);
}

// ---- Movement patterns ---------------------------------------------------------------------------

std::optional<uint8_t> FlagOfWord(const std::string& word) {
    if (word == "step") return 0;
    if (word == "jump") return kFlagJump;
    if (word == "repeat") return kFlagRepeat;
    if (word == "end") return kFlagEnd;
    // "fire5" gives 5. "fire" alone, "fire0" and "fire12" give nothing, which the caller reports
    // as an unknown step.
    if (word.size() > 4 && word.compare(0, 4, "fire") == 0) {
        auto n = ParseInteger(std::string_view(word).substr(4));
        if (n && *n >= 1 && *n <= 11) return static_cast<uint8_t>(*n);
    }
    return std::nullopt;
}

bool IsStepField(const std::string& word) {
    // Keeps field words from being read as labels: in "jump xinc 5", xinc is the field. A label of
    // that name has to be written "@xinc".
    return word == "xinc" || word == "yinc" || word == "frame";
}

void CompileMoves(const std::vector<Line>& lines, std::string_view source, Report& report, Compiled& out) {
    auto table = std::make_unique<EneMoveTable>();
    std::map<int, int> patternLines;
    std::map<int, int> given;  // step -> line, within the current pattern
    std::map<std::string, int> labels;
    std::vector<LabelUse> uses;
    int pattern = -1;
    int cursor = 0;
    // Labels and step numbers belong to one pattern. Resolving before clearing lets two patterns
    // use the same label, and keeps a jump from reaching into another pattern.
    auto closePattern = [&] {
        ResolveLabels(labels, uses, source, report);
        labels.clear();
        uses.clear();
        given.clear();
    };
    for (const Line& line : lines) {
        Cursor c(line, source, report);
        std::string first = c.PeekLower();
        if (first == "pattern") {
            c.Next();
            closePattern();
            // As with the types, steps below a refused pattern line are skipped and do not go into
            // the pattern before it.
            pattern = -1;
            auto v = c.Integer("pattern", 0, kPatterns - 1);
            if (!v) continue;
            if (auto [it, fresh] = patternLines.emplace(static_cast<int>(*v), line.Number); !fresh) {
                c.Fail("pattern " + std::to_string(*v) + " is already given on line " + std::to_string(it->second));
                continue;
            }
            pattern = static_cast<int>(*v);
            cursor = 0;
            if (c.More()) {
                std::string name = c.Next();
                if (!IsName(name))
                    c.Fail("'" + name + "' cannot name a pattern");
                else if (!out.Declared.emplace(Lower(name), pattern).second)
                    c.Fail("the name '" + name + "' is taken");
            }
            if (c.More()) c.Fail("a pattern line holds its number and a name only");
            continue;
        }
        if (pattern < 0) {
            if (patternLines.empty()) c.Fail("steps come after 'pattern N'");
            continue;
        }
        if (first == "at") {
            c.Next();
            if (auto v = c.Integer("at", 0, kPatternSteps - 1)) cursor = static_cast<int>(*v);
            if (c.More()) c.Fail("'at N' stands on a line of its own");
            continue;
        }
        if (first[0] == '@') {
            DeclareLabel(c, c.Next(), cursor, labels);
            if (!c.More()) continue;
        }
        long long count = 1;
        // Looks one token ahead: in "3 x step 0 2" the "x" marks the 3 as a run length, and the
        // step is written three times in a row.
        if (c.PeekLower(1) == "x") {
            auto v = c.Integer("a run", 1, kPatternSteps);
            if (!v) continue;
            count = *v;
            c.Next();  // the "x"
        }
        EneMoveRec rec;
        std::string word = Lower(c.Next());
        if (word == "flag") {
            auto v = c.Integer("flag", 0, 255);
            if (!v) continue;
            // The raw form can write any byte, including 12..252, which no step word gives.
            rec.Flag = static_cast<uint8_t>(*v);
        } else if (auto flag = FlagOfWord(word)) {
            rec.Flag = *flag;
        } else {
            c.Fail("unknown step '" + word + "' (steps are step, fire1..fire11, jump, repeat, end, flag N)");
            continue;
        }
        // Up to two numbers right after the word: the X and Y increments. A jump or repeat may name
        // its target step by a label instead.
        std::string label;
        // "step 1 -2" sets XInc 1 and YInc -2. A label can stand only in the first place, and a
        // number after it goes into YInc: "repeat @loop 4". Any other token is left for the named
        // fields below.
        for (int k = 0; k < 2 && c.More(); ++k) {
            std::string token = c.Peek();
            if (auto v = ParseFloat(token)) {
                c.Next();
                (k == 0 ? rec.XInc : rec.YInc) = *v;
            } else if (k == 0 && (rec.Flag == kFlagJump || rec.Flag == kFlagRepeat) &&
                       (token[0] == '@' || (IsName(token) && !IsStepField(Lower(token))))) {
                c.Next();
                label = Lower(token[0] == '@' ? token.substr(1) : token);
            } else {
                break;
            }
        }
        while (c.More() && !c.Failed()) {
            std::string key = Lower(c.Next());
            if (key == "xinc") {
                if (auto v = c.Float("xinc")) rec.XInc = *v;
            } else if (key == "yinc") {
                if (auto v = c.Float("yinc")) rec.YInc = *v;
            } else if (key == "frame") {
                if (auto v = c.Integer("frame", 0, 255)) rec.AnimFrame = static_cast<uint8_t>(*v);
            } else {
                c.Fail("unknown field '" + key + "' (fields are xinc, yinc, frame)");
            }
        }
        if (c.Failed()) continue;
        // The cursor may already stand one past the last step. From step 250 a run of 6 just fits,
        // ending at 255, and a run of 7 is refused whole.
        if (cursor + count > kPatternSteps) {
            c.Fail("pattern " + std::to_string(pattern) + " runs past its last step (255)");
            continue;
        }
        for (long long k = 0; k < count; ++k) {
            int step = cursor + static_cast<int>(k);
            if (auto [it, fresh] = given.emplace(step, line.Number); !fresh) {
                c.Fail("step " + std::to_string(step) + " is already given on line " + std::to_string(it->second));
                break;
            }
            EneMoveRec& slot = (*table)(pattern, step);
            slot = rec;
            // Each copy in a run notes its own use, since every slot has an XInc of its own to be
            // filled in.
            if (!label.empty()) uses.push_back({label, line.Number, &slot.XInc});
        }
        // Moves past the whole run even when a step in it was already given, unlike the appearance
        // table, where a refused record leaves the cursor in place.
        cursor += static_cast<int>(count);
    }
    // No pattern line follows the last pattern, so its labels are resolved here.
    closePattern();
    out.Bytes = EneMoveTableBytes(*table);
}

}  // namespace

// The first line picks the compiler, and the result is returned only if this call added no error;
// warnings do not count. Names are looked up only in what the caller passes: a types source needs
// its patterns in names.Patterns, a stage source its types in names.Types. The names a types or
// moves source gives come back in Declared.
std::optional<Compiled> Compile(std::string_view text, std::string_view source, const Names& names, Report& report) {
    std::vector<Line> lines = Tokenise(text);
    std::size_t errorsBefore = report.Errors.size();
    Compiled out;
    std::string where = std::string(source) + ":" + std::to_string(lines.empty() ? 1 : lines.front().Number) + ": ";
    if (lines.empty() || lines.front().Tokens.size() != 2 || Lower(lines.front().Tokens[0]) != "table") {
        report.Errors.push_back(where + "a table source begins with 'table stage', 'table types' or 'table moves'");
        return std::nullopt;
    }
    std::string word = Lower(lines.front().Tokens[1]);
    // The compilers expect only the lines after the heading. Each line carries its own number, so
    // messages still point to the right place.
    lines.erase(lines.begin());
    if (word == "stage") {
        out.Kind = TableKind::Stage;
        CompileStage(lines, source, names, report, out);
    } else if (word == "types") {
        out.Kind = TableKind::EnemyTypes;
        CompileTypes(lines, source, names, report, out);
    } else if (word == "moves") {
        out.Kind = TableKind::Moves;
        CompileMoves(lines, source, report, out);
    } else {
        report.Errors.push_back(where + "unknown table '" + word + "' (stage, types or moves)");
        return std::nullopt;
    }
    if (report.Errors.size() != errorsBefore) return std::nullopt;
    return out;
}

}  // namespace tabletext
