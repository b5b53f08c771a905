// Compiler and dumper of the tables' text form. The format is described for the designers in
// content/tables/README.md; in short, each source begins with "table stage", "table types" or
// "table moves", "#" starts a comment, "=" and "," read as spaces, and anything not written is zero.
#include "data/TableText.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>

#include "core/FloatText.h"
#include "core/Numeric.h"
#include "core/Vocabulary.h"

namespace tabletext {

namespace {

constexpr uint8_t kFlagJump = MoveFlag::Jump, kFlagRepeat = MoveFlag::Repeat, kFlagEnd = MoveFlag::End;

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// ---- Lines and tokens ----------------------------------------------------------------------------

struct Line {
    int Number = 0;
    std::vector<std::string> Tokens;
};

std::vector<Line> Tokenise(std::string_view text) {
    std::vector<Line> lines;
    int number = 0;
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(at, end - at);
        ++number;
        if (auto hash = raw.find('#'); hash != std::string_view::npos) raw = raw.substr(0, hash);
        Line line{number, {}};
        std::string token;
        for (char c : raw) {
            if (c == ' ' || c == '\t' || c == '\r' || c == '=' || c == ',') {
                if (!token.empty()) line.Tokens.push_back(std::move(token));
                token.clear();
            } else {
                token += c;
            }
        }
        if (!token.empty()) line.Tokens.push_back(std::move(token));
        if (!line.Tokens.empty()) lines.push_back(std::move(line));
        at = end + 1;
    }
    return lines;
}

std::optional<long long> ParseInteger(std::string_view s) {
    bool negative = !s.empty() && s.front() == '-';
    if (negative || (!s.empty() && s.front() == '+')) s.remove_prefix(1);
    int base = 10;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        base = 16;
        s.remove_prefix(2);
    }
    if (s.empty()) return std::nullopt;
    unsigned long long v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
    if (ec != std::errc() || end != s.data() + s.size() || v > (1ULL << 40)) return std::nullopt;
    return negative ? -static_cast<long long>(v) : static_cast<long long>(v);
}

// Reads the tokens of one line in order and records problems against its line number.
class Cursor {
public:
    Cursor(const Line& line, std::string_view source, Report& report) : line_(line), source_(source), report_(report) {}

    bool More() const { return at_ < line_.Tokens.size(); }
    const std::string& Peek() const { return line_.Tokens[at_]; }
    std::string PeekLower(std::size_t ahead = 0) const {
        return at_ + ahead < line_.Tokens.size() ? Lower(line_.Tokens[at_ + ahead]) : std::string();
    }
    std::string Next() { return More() ? line_.Tokens[at_++] : std::string(); }
    int LineNumber() const { return line_.Number; }

    bool Fail(const std::string& message) {
        report_.Errors.push_back(Where() + message);
        failed_ = true;
        return false;
    }
    void Warn(const std::string& message) { report_.Warnings.push_back(Where() + message); }
    bool Failed() const { return failed_; }

    // A whole number in lo..hi after `what`.
    std::optional<long long> Integer(const std::string& what, long long lo, long long hi) {
        if (!More()) {
            Fail(what + " needs a number");
            return std::nullopt;
        }
        std::string token = Next();
        auto v = ParseInteger(token);
        if (!v) {
            Fail(what + ": '" + token + "' is not a whole number");
            return std::nullopt;
        }
        if (*v < lo || *v > hi) {
            Fail(what + ": " + token + " is outside " + std::to_string(lo) + ".." + std::to_string(hi));
            return std::nullopt;
        }
        return v;
    }

    std::optional<float> Float(const std::string& what) {
        if (!More()) {
            Fail(what + " needs a number");
            return std::nullopt;
        }
        std::string token = Next();
        auto v = ParseFloat(token);
        if (!v) Fail(what + ": '" + token + "' is not a number");
        return v;
    }

    std::string Where() const { return std::string(source_) + ":" + std::to_string(line_.Number) + ": "; }

private:
    const Line& line_;
    std::string_view source_;
    Report& report_;
    std::size_t at_ = 0;
    bool failed_ = false;
};

bool IsNumberLike(std::string_view token) {
    return ParseFloat(token).has_value() || ParseInteger(token).has_value();
}

// A name given to a type or pattern: a word that cannot be taken for a number or a label.
bool IsName(std::string_view token) {
    return !token.empty() && token[0] != '@' && !IsNumberLike(token);
}

bool BitsZero(float v) {
    return BitCast<uint32_t>(v) == 0;
}

// A forward reference to a label, resolved once the whole table (or pattern) is read.
struct LabelUse {
    std::string Label;
    int Line = 0;
    float* Target = nullptr;
};

void ResolveLabels(const std::map<std::string, int>& labels, const std::vector<LabelUse>& uses, std::string_view source,
                   Report& report) {
    for (const LabelUse& use : uses) {
        auto it = labels.find(use.Label);
        if (it == labels.end()) {
            report.Errors.push_back(std::string(source) + ":" + std::to_string(use.Line) + ": no label @" + use.Label);
            continue;
        }
        *use.Target = static_cast<float>(it->second);
    }
}

bool DeclareLabel(Cursor& c, const std::string& token, int position, std::map<std::string, int>& labels) {
    std::string name = Lower(token.substr(1));
    if (name.empty() || IsNumberLike(name)) return c.Fail("'" + token + "' is not a label name");
    if (!labels.emplace(name, position).second) return c.Fail("label @" + name + " is given twice");
    return true;
}

// ---- Appearance table ----------------------------------------------------------------------------

void CompileStage(const std::vector<Line>& lines, std::string_view source, const Names& names, Report& report,
                  Compiled& out) {
    auto table = std::make_unique<StageTable>();
    std::map<int, int> given;  // record -> line
    std::map<std::string, int> labels;
    std::vector<LabelUse> uses;
    int cursor = 0;
    for (const Line& line : lines) {
        Cursor c(line, source, report);
        if (c.PeekLower() == "at") {
            c.Next();
            if (auto v = c.Integer("at", 0, kStageRecords - 1)) cursor = static_cast<int>(*v);
            if (c.More()) c.Fail("'at N' stands on a line of its own");
            continue;
        }
        if (c.Peek()[0] == '@') {
            DeclareLabel(c, c.Next(), cursor, labels);
            if (!c.More()) continue;
        }
        if (cursor >= kStageRecords) {
            c.Fail("record " + std::to_string(cursor) + " is past the end of the table (0..512)");
            continue;
        }
        StageRec rec;
        std::string verb = Lower(c.Next());
        if (verb == "enemy") {
            std::string what = c.Next();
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
        while (c.More() && !c.Failed()) {
            std::string key = Lower(c.Next());
            if (key == "x") {
                if (c.PeekLower() == "random") {
                    c.Next();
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
                if (!target.empty() && target[0] == '@') target.erase(0, 1);
                if (auto v = ParseFloat(target))
                    rec.X = *v;
                else if (IsName(target))
                    uses.push_back({Lower(target), line.Number, &(*table)[static_cast<std::size_t>(cursor)].X});
                else
                    c.Fail("to needs a record number or a label");
            } else if (key == "times") {
                if (auto v = c.Integer("times", 0, 255)) {
                    rec.Y = static_cast<float>(*v);
                    rec.Power = static_cast<uint8_t>(*v);
                }
            } else {
                c.Fail("unknown field '" + key + "' (fields are x, y, wait, power, to, times)");
            }
        }
        if (c.Failed()) continue;
        if (auto [it, fresh] = given.emplace(cursor, line.Number); !fresh) {
            c.Fail("record " + std::to_string(cursor) + " is already given on line " + std::to_string(it->second));
            continue;
        }
        (*table)[static_cast<std::size_t>(cursor)] = rec;  // a "to @label" is written in once all are known
        ++cursor;
    }
    ResolveLabels(labels, uses, source, report);
    out.Bytes = StageTableBytes(*table);
}

// ---- Enemy types ---------------------------------------------------------------------------------

bool IsTypeField(const std::string& word) {
    for (const char* key : {"x", "y", "width", "height", "sprite", "bom", "bomtype", "move", "moveno", "score"})
        if (word == key) return true;
    return false;
}

void CompileTypes(const std::vector<Line>& lines, std::string_view source, const Names& names, Report& report,
                  Compiled& out) {
    EnemyTypeTable table{};
    std::map<int, int> given;
    int current = -1;
    for (const Line& line : lines) {
        Cursor c(line, source, report);
        if (c.PeekLower() == "type") {
            c.Next();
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
            if (given.empty()) c.Fail("fields come after 'type N'");
            continue;
        }
        EnemyTypeRec& rec = table[static_cast<std::size_t>(current)];
        while (c.More() && !c.Failed()) {
            std::string key = Lower(c.Next());
            auto i16 = [&](int16_t& field) {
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
                std::string what = c.PeekLower();
                if (auto it = names.Patterns.find(what); IsName(what) && it != names.Patterns.end()) {
                    c.Next();
                    rec.MoveNo = static_cast<uint8_t>(it->second);
                } else if (IsName(what)) {
                    c.Fail("no pattern is called '" + c.Next() + "'");
                } else {
                    u8(rec.MoveNo);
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
                rec.X = s.X;
                rec.Y = s.Y;
                rec.Width = s.Width;
                rec.Height = s.Height;
                bool bossType = IsBossKind(current);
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
    if (word.size() > 4 && word.compare(0, 4, "fire") == 0) {
        auto n = ParseInteger(std::string_view(word).substr(4));
        if (n && *n >= 1 && *n <= 11) return static_cast<uint8_t>(*n);
    }
    return std::nullopt;
}

bool IsStepField(const std::string& word) {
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
            if (!label.empty()) uses.push_back({label, line.Number, &slot.XInc});
        }
        cursor += static_cast<int>(count);
    }
    closePattern();
    out.Bytes = EneMoveTableBytes(*table);
}

// ---- Dumps ---------------------------------------------------------------------------------------

// Index -> name, the inverse of a name map.
std::map<int, std::string> ByIndex(const NameMap& names) {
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
        if (BitsZero(r.X) && BitsZero(r.Y) && r.No == 0 && r.Counter == 0 && r.Power == 0) continue;
        if (k != expected) out += "at " + std::to_string(k) + "\n";
        expected = k + 1;
        std::string line;
        bool enemy = r.No >= 0 && r.No < kEnemyTypes;
        if (enemy) line = "enemy " + Named(typeNames, r.No);
        if (std::optional<std::string_view> word = CommandWord(r.No)) line = *word;
        if (line.empty()) line = "no " + std::to_string(r.No);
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
        field("move", r.MoveNo);
        if (line.empty()) continue;  // an all-zero type is left out
        // A named pattern reads better than its number, even pattern 0.
        if (auto it = patternNames.find(r.MoveNo); it != patternNames.end()) {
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
            line = r.Flag <= 11 ? "fire" + std::to_string(r.Flag) : "flag " + std::to_string(r.Flag);
    }
    if (!BitsZero(r.XInc) || !BitsZero(r.YInc)) line += " " + FormatFloat(r.XInc);
    if (!BitsZero(r.YInc)) line += " " + FormatFloat(r.YInc);
    if (r.AnimFrame != 0) line += " frame " + std::to_string(r.AnimFrame);
    return line;
}

bool SameBits(const EneMoveRec& a, const EneMoveRec& b) {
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
        int last = kPatternSteps - 1;
        while (last >= 0 && SameBits((*table)(p, last), zero)) --last;
        if (last < 0) continue;
        out += "pattern " + std::to_string(p);
        if (auto it = patternNames.find(p); it != patternNames.end()) out += " " + it->second;
        out += "\n";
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

// ---- Public --------------------------------------------------------------------------------------

const char* KindWord(TableKind kind) {
    switch (kind) {
        case TableKind::Stage:
            return "stage";
        case TableKind::EnemyTypes:
            return "types";
        case TableKind::Moves:
            return "moves";
    }
    return "";
}

std::size_t FileSize(TableKind kind) {
    switch (kind) {
        case TableKind::Stage:
            return kStageFileSize;
        case TableKind::EnemyTypes:
            return kEnemyTypeFileSize;
        case TableKind::Moves:
            return kEneMoveFileSize;
    }
    return 0;
}

std::optional<TableKind> KindOfSize(std::size_t size) {
    for (TableKind k : {TableKind::Stage, TableKind::EnemyTypes, TableKind::Moves})
        if (FileSize(k) == size) return k;
    return std::nullopt;
}

std::string FormatFloat(float value) {
    if (std::isnan(value)) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "bits:%08x", BitCast<uint32_t>(value));
        return buf;
    }
    char buf[64];
    char* end = FloatToChars(buf, buf + sizeof buf, value);
    return end ? std::string(buf, end) : std::string("0");
}

std::optional<float> ParseFloat(std::string_view text) {
    std::string lower = Lower(text);
    std::string_view s = lower;
    if (s.size() > 5 && s.compare(0, 5, "bits:") == 0) {
        s.remove_prefix(5);
        if (s.size() > 8) return std::nullopt;
        uint32_t bits = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), bits, 16);
        if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
        return BitCast<float>(bits);
    }
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    float v = 0;
    if (!FloatFromChars(s, v)) return std::nullopt;
    return v;
}

std::string Dump(TableKind kind, const std::vector<uint8_t>& bytes, const Names& names) {
    switch (kind) {
        case TableKind::Stage:
            return DumpStage(bytes, names);
        case TableKind::EnemyTypes:
            return DumpTypes(bytes, names);
        case TableKind::Moves:
            return DumpMoves(bytes, names);
    }
    return {};
}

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
            c.Fail("sheet " + std::to_string(*sheet) + " is not one of 250, 200, 201, 202");
            continue;
        }
        s.Sheet = static_cast<int>(*sheet);
        std::string name = c.Next();
        auto x = c.Integer("x", 0, INT16_MAX);
        auto y = c.Integer("y", 0, INT16_MAX);
        auto w = c.Integer("width", 1, INT16_MAX);
        auto h = c.Integer("height", 1, INT16_MAX);
        auto frames = c.Integer("frames", 1, 255);
        if (!x || !y || !w || !h || !frames) continue;
        s.X = static_cast<int16_t>(*x);
        s.Y = static_cast<int16_t>(*y);
        s.Width = static_cast<int16_t>(*w);
        s.Height = static_cast<int16_t>(*h);
        s.Frames = static_cast<int>(*frames);
        if (!IsName(name))
            c.Fail("'" + name + "' cannot name a sprite");
        else if (!sprites.emplace(Lower(name), s).second)
            c.Fail("sprite " + name + " is listed twice");
    }
    if (report.Errors.size() != errorsBefore) return std::nullopt;
    return sprites;
}

}  // namespace tabletext
