// The text form's lines, tokens and labels, and its numbers: floats written so they read back to
// the same bits.
#include "data/TableLexer.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "core/FloatText.h"
#include "core/Numeric.h"

namespace tabletext {

// Changes ASCII letters only, whatever the locale, so the bytes of UTF-8 text pass through
// untouched.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::vector<Line> Tokenise(std::string_view text) {
    std::vector<Line> lines;
    int number = 0;
    std::size_t at = 0;
    // The end position itself is allowed, so empty text or text ending in a newline runs one more,
    // empty pass that adds no line. The last pass sets `at` to size + 1, which ends the loop.
    while (at <= text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(at, end - at);
        // Counts blank and comment lines too, so the numbers in messages match the source even
        // though such lines are not returned.
        ++number;
        if (auto hash = raw.find('#'); hash != std::string_view::npos) raw = raw.substr(0, hash);
        Line line{number, {}};
        std::string token;
        for (char c : raw) {
            // Taking the carriage return as a separator keeps it out of the last token of a CRLF
            // line. "x=3,4" becomes the tokens x, 3 and 4.
            if (c == ' ' || c == '\t' || c == '\r' || c == '=' || c == ',') {
                if (!token.empty()) line.Tokens.push_back(std::move(token));
                // A moved-from string has no guaranteed content, so it is emptied before the next
                // token starts.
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
    // The sign comes off before the prefix test, so "-0x10" reads as -16. The digits are then
    // parsed as unsigned, which refuses a second minus.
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
    // Trailing characters fail the whole token, so "12a" is no number. The bound of 2^40 keeps the
    // conversion to signed and the negation from overflowing.
    if (ec != std::errc() || end != s.data() + s.size() || v > (1ULL << 40)) return std::nullopt;
    return negative ? -static_cast<long long>(v) : static_cast<long long>(v);
}

bool IsNumberLike(std::string_view token) {
    return ParseFloat(token).has_value() || ParseInteger(token).has_value();
}

bool IsName(std::string_view token) {
    return !token.empty() && token[0] != '@' && !IsNumberLike(token);
}

bool BitsZero(float v) {
    // Negative zero has its sign bit set and so does not count as zero here.
    return BitCast<uint32_t>(v) == 0;
}

void ResolveLabels(const std::map<std::string, int>& labels, const std::vector<LabelUse>& uses, std::string_view source,
                   Report& report) {
    // Labels are looked up exactly as stored, so each use must already hold the lower-case form
    // that DeclareLabel enters. Targets are raw pointers and must still be valid at this point. A
    // missing label is reported and its target left as it was, and the rest are still resolved.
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
    // Drops the first character, the "@", so the token must not be empty. On a repeated label the
    // first position stays in the map.
    std::string name = Lower(token.substr(1));
    if (name.empty() || IsNumberLike(name)) return c.Fail("'" + token + "' is not a label name");
    if (!labels.emplace(name, position).second) return c.Fail("label @" + name + " is given twice");
    return true;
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
    // Takes one to eight hex digits with no 0x prefix, so the value always fits 32 bits:
    // "bits:3f800000" gives 1.0.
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

}  // namespace tabletext
