/*
 * Converts typed text to a float, a 16-bit or an 8-bit integer, and hands back the old value with
 * a problem code when the text cannot be used. Both routes parse with ReadNumber and check the
 * range while the number is still a double, because a cast of a value that does not fit is
 * undefined. Refusals turns the problem codes into lines and joins them under one heading.
 */
#include "editors/Fields.h"

#include <cmath>
#include <limits>

#include "core/Numeric.h"
#include "editors/NumberText.h"

namespace {

template <typename T>
Converted<T> ToInteger(const std::string& text, T old) {
    std::optional<double> number = ReadNumber(text);
    if (!number) return {old, FieldProblem::NotANumber};
    double rounded = RoundHalfEven(*number);
    // Checked after rounding: for a byte 255.5 becomes 256 and is refused, while -0.5 becomes zero
    // and passes. An infinity from ReadNumber fails here too.
    if (!(rounded >= std::numeric_limits<T>::min() && rounded <= std::numeric_limits<T>::max())) {
        return {old, FieldProblem::OutOfRange};
    }
    return {static_cast<T>(rounded), FieldProblem::None};
}

}  // namespace

Converted<float> ToFloat(const std::string& text, float old) {
    std::optional<double> number = ReadNumber(text);
    if (!number) {
        // Not a number, unless it is the old value's own text (Inf, NaN) left untouched.
        if (ReadNumber(FloatText(old)) == std::nullopt && text == FloatText(old)) return {old, FieldProblem::None};
        return {old, FieldProblem::NotANumber};
    }
    if (text == FloatText(old) || *number == static_cast<double>(old)) return {old, FieldProblem::None};
    // Halfway between the largest float and the next power of two a value rounds to infinity.
    constexpr double kOverflow = 0x1.ffffffp+127;
    double magnitude = std::fabs(*number);
    if (magnitude >= kOverflow) return {old, FieldProblem::OutOfRange};
    // A number just past the largest float, such as 3.4028235e38, still rounds down to it, so that
    // float is stored directly with the number's sign.
    if (magnitude > std::numeric_limits<float>::max()) {
        return {std::copysign(std::numeric_limits<float>::max(), static_cast<float>(*number < 0 ? -1 : 1)),
                FieldProblem::None};
    }
    return {static_cast<float>(*number), FieldProblem::None};
}

Converted<int16_t> ToInt16(const std::string& text, int16_t old) {
    return ToInteger<int16_t>(text, old);
}

Converted<uint8_t> ToByte(const std::string& text, uint8_t old) {
    return ToInteger<uint8_t>(text, old);
}

void Refusals::Add(FieldProblem problem, const std::string& field, const std::string& text, const char* range,
                   const std::string& oldText) {
    std::string what = problem == FieldProblem::NotANumber ? "is not a number" : "is out of range";
    Lines.push_back(field + ": \"" + text + "\" " + what + " (allowed " + range + "); it keeps " + oldText + ".");
}

std::string Refusals::Message(const std::string& heading) const {
    std::string message = heading;
    for (const std::string& line : Lines) message += "\n" + line;
    return message;
}
