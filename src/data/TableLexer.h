// The words and numbers of the tables' text form, shared by the compilers and the sprite list: a
// source read as lines of tokens, a cursor that reads one line's tokens and says what is wrong with
// them, and the labels that jump targets and repeats refer to.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Vocabulary.h"
#include "data/TableText.h"

namespace tabletext {

constexpr uint8_t kFlagJump = MoveFlag::Jump, kFlagRepeat = MoveFlag::Repeat, kFlagEnd = MoveFlag::End;

std::string Lower(std::string_view s);

struct Line {
    int Number = 0;
    std::vector<std::string> Tokens;
};

// The lines that hold tokens, "#" comments cut off; "=" and "," read as spaces.
std::vector<Line> Tokenise(std::string_view text);
// A whole number, decimal or 0x hexadecimal, with an optional sign.
std::optional<long long> ParseInteger(std::string_view s);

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

bool IsNumberLike(std::string_view token);
// A name given to a type or pattern: a word that cannot be taken for a number or a label.
bool IsName(std::string_view token);
bool BitsZero(float v);

// A forward reference to a label, resolved once the whole table (or pattern) is read.
struct LabelUse {
    std::string Label;
    int Line = 0;
    float* Target = nullptr;
};

void ResolveLabels(const std::map<std::string, int>& labels, const std::vector<LabelUse>& uses, std::string_view source,
                   Report& report);
bool DeclareLabel(Cursor& c, const std::string& token, int position, std::map<std::string, int>& labels);

}  // namespace tabletext
