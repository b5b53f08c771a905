/*
 * Checks how the text of an editor box becomes a field value. A conversion takes the text and the
 * old value and gives back a value with a problem code; a refused text yields the old value, so
 * the result can be stored either way. Refusals gathers the refused conversions into one message.
 * The last test covers the separate question of whether a No names something.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "editors/EditorLogic.h"
#include "editors/Fields.h"

TEST(Fields, IntegersRoundHalfToEvenAndStayInTheirType) {
    struct Case {
        const char* text;
        int expected;  // the stored value; the old value is 99
        FieldProblem problem;
    } words[] = {
        {"2.5", 2, FieldProblem::None},
        {"3.5", 4, FieldProblem::None},
        {"-2.5", -2, FieldProblem::None},
        {" 32767.4 ", 32767, FieldProblem::None},
        {"32767.5", 99, FieldProblem::OutOfRange},
        {"-32768.5", -32768, FieldProblem::None},
        {"-32769", 99, FieldProblem::OutOfRange},
        {"1e400", 99, FieldProblem::OutOfRange},
        {"abc", 99, FieldProblem::NotANumber},
        {"", 99, FieldProblem::NotANumber},
    };
    // Rounding comes before the range check: "32767.4" becomes 32767 and fits, "32767.5" ties to
    // the even 32768 and is refused, while "-32768.5" ties to -32768 and still fits.
    for (const Case& c : words) {
        auto r = ToInt16(c.text, 99);
        EXPECT_EQ(r.Value, c.expected) << c.text;
        EXPECT_EQ(r.Problem, c.problem) << c.text;
    }
    Case bytes[] = {
        {"255", 255, FieldProblem::None},     {"255.5", 99, FieldProblem::OutOfRange}, {"-0.5", 0, FieldProblem::None},
        {"-1", 99, FieldProblem::OutOfRange}, {"256", 99, FieldProblem::OutOfRange},   {"0.5", 0, FieldProblem::None},
        {"1.5", 2, FieldProblem::None},       {"x", 99, FieldProblem::NotANumber},
    };
    // The same order holds for bytes: "255.5" goes to 256 and is refused, but "-0.5" goes to 0 and
    // is accepted.
    for (const Case& c : bytes) {
        auto r = ToByte(c.text, 99);
        EXPECT_EQ(r.Value, c.expected) << c.text;
        EXPECT_EQ(r.Problem, c.problem) << c.text;
    }
}

TEST(Fields, FloatsTakeAnyFiniteFloatAndKeepAnUntouchedValueExactly) {
    EXPECT_EQ(ToFloat("1.5", 0).Value, 1.5f);
    // Read as a double, this text lies slightly above the largest float and only rounds to it, so
    // a plain comparison of doubles would refuse it.
    EXPECT_EQ(ToFloat("3.4028235e38", 0).Value, std::numeric_limits<float>::max());
    EXPECT_EQ(ToFloat("-3.4028235e38", 0).Value, -std::numeric_limits<float>::max());
    EXPECT_EQ(ToFloat("3.5e38", 7).Problem, FieldProblem::OutOfRange);
    EXPECT_EQ(ToFloat("3.5e38", 7).Value, 7.0f);
    // Too small is not a refusal: the number narrows to 0 and replaces the old 7.
    EXPECT_EQ(ToFloat("1e-60", 7).Value, 0.0f);
    EXPECT_EQ(ToFloat("two", 7).Problem, FieldProblem::NotANumber);

    // A box still showing the stored value stores it back bit for bit.
    float precise = 0.123456789f;
    EXPECT_EQ(ToFloat("0.1234568", precise).Value, precise);
    float nan = std::numeric_limits<float>::quiet_NaN();
    auto kept = ToFloat("NaN", nan);
    EXPECT_FALSE(kept.Refused());
    EXPECT_TRUE(std::isnan(kept.Value));
    EXPECT_EQ(ToFloat("Inf", std::numeric_limits<float>::infinity()).Value, std::numeric_limits<float>::infinity());
    // ... but only the value's own text: "NaN" typed over a number is refused.
    EXPECT_EQ(ToFloat("NaN", 1.0f).Problem, FieldProblem::NotANumber);
}

TEST(Fields, RefusalNamesFieldTextAndRange) {
    Refusals r;
    // An accepted value makes Note return false and leaves no line in the message below.
    EXPECT_FALSE(r.Note(ToByte("12", 3), "Power", "12", kByteRange, "3"));
    EXPECT_TRUE(r.Note(ToByte("300", 3), "Power", "300", kByteRange, "3"));
    EXPECT_TRUE(r.Note(ToInt16("abc", 5), "Counter", "abc", kInt16Range, "5"));
    std::string message = r.Message("Record 4: not every box was applied.");
    EXPECT_EQ(message,
              "Record 4: not every box was applied.\n"
              "Power: \"300\" is out of range (allowed 0 to 255); it keeps 3.\n"
              "Counter: \"abc\" is not a number (allowed -32768 to 32767); it keeps 5.");
}

TEST(Fields, StageNoNamesAnEnemyTypeACommandOrAWait) {
    for (int no : {0, 49, 239, 246, 247, 248, 249, 250, 251, 252, 254, 255, 256, 257, 32767}) {
        EXPECT_TRUE(StageNoNamesSomething(static_cast<int16_t>(no))) << no;
    }
    // With the list above, these pin the edges: 49 names something and 50 does not, 238 does not
    // and 239 does.
    for (int no : {-1, -32768, 50, 100, 238}) EXPECT_FALSE(StageNoNamesSomething(static_cast<int16_t>(no))) << no;
}
