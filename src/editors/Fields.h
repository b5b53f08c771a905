// Turning a box's text into a table field. A text that is not a number, or a number the field
// cannot hold, is refused: the field keeps its old value and the editor says why, so no wrapped or
// garbage value ever reaches a table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

enum class FieldProblem { None, NotANumber, OutOfRange };

template <typename T>
struct Converted {
    T Value{};  // the new value, or the old one when refused
    FieldProblem Problem = FieldProblem::None;
    bool Refused() const { return Problem != FieldProblem::None; }
};

// 32-bit float: any finite value a float can hold. A text equal to the old value's own text keeps
// the old value bit for bit, so moving past a step stores exactly what the file held (also a
// not-a-number pattern, or more digits than a box shows).
Converted<float> ToFloat(const std::string& text, float old);
// Rounded to the nearest integer, a half to the even neighbour, then checked against the type.
Converted<int16_t> ToInt16(const std::string& text, int16_t old);
Converted<uint8_t> ToByte(const std::string& text, uint8_t old);

// The allowed range of each kind, as the messages show it.
inline constexpr const char* kFloatRange = "-3.402823e+38 to 3.402823e+38";
inline constexpr const char* kInt16Range = "-32768 to 32767";
inline constexpr const char* kByteRange = "0 to 255";

// Collects the refusals of one action, to be shown in one message.
struct Refusals {
    std::vector<std::string> Lines;
    // Adds a line naming the field, the text and the allowed range when the conversion was refused.
    // Returns true when it was.
    template <typename T>
    bool Note(const Converted<T>& c, const std::string& field, const std::string& text, const char* range,
              const std::string& oldText) {
        if (!c.Refused()) return false;
        Add(c.Problem, field, text, range, oldText);
        return true;
    }
    void Add(FieldProblem problem, const std::string& field, const std::string& text, const char* range,
             const std::string& oldText);
    bool Empty() const { return Lines.empty(); }
    // All lines, after a heading that says where they belong.
    std::string Message(const std::string& heading) const;
};
