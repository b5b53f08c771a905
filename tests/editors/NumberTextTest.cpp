/*
 * Checks both directions between numbers and box text. FloatText, IntText and DoubleText produce
 * what a box or label shows, and ReadNumber parses what was typed, giving an empty optional for
 * anything that is not a plain decimal number.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "editors/NumberText.h"

TEST(NumberText, FloatsShowAtMostSevenDigitsWithoutTrailingZeros) {
    struct Case {
        float value;
        const char* text;
    } cases[] = {
        {1.5f, "1.5"},
        {700.0f, "700"},
        {0.0f, "0"},
        {-0.0f, "0"},
        {-0.5f, "-0.5"},
        {0.1f, "0.1"},
        {1234567.0f, "1234567"},
        {12345678.0f, "1.234568e+07"},
        {3.14159274f, "3.141593"},
        {1e20f, "1e+20"},
        {1e-5f, "1e-05"},
        {-2.25f, "-2.25"},
        {std::numeric_limits<float>::infinity(), "Inf"},
        {-std::numeric_limits<float>::infinity(), "-Inf"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
    };
    // 1234567 has seven digits and stays plain; 12345678 has eight, so it is rounded and takes an
    // exponent. Negative zero loses its sign.
    for (const Case& c : cases) EXPECT_EQ(FloatText(c.value), c.text) << c.text;
}

TEST(NumberText, IntegersAndDoublesShowPlainly) {
    EXPECT_EQ(IntText(-32768), "-32768");
    EXPECT_EQ(IntText(255), "255");
    EXPECT_EQ(DoubleText(0.1 + 0.2), "0.3");  // 15 significant digits hide the binary tail
    EXPECT_EQ(DoubleText(3.0), "3");
    EXPECT_EQ(DoubleText(123456789012.345), "123456789012.345");
}

TEST(NumberText, ReadsDecimalNumbersWithSignFractionExponentAndSpaces) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"0", 0},      {"  42  ", 42},     {"+7", 7},          {"-3.5", -3.5}, {".5", 0.5},   {"5.", 5},
        {"1e3", 1000}, {"-2.5E-1", -0.25}, {"\t1.5e+2 ", 150}, {"007", 7},     {"1e-400", 0}, {"0.0000e999", 0},
    };
    for (const Case& c : cases) {
        auto v = ReadNumber(c.text);
        ASSERT_TRUE(v.has_value()) << c.text;
        EXPECT_EQ(*v, c.value) << c.text;
    }
    // Overflow still counts as a number and reads as infinity, which lets a caller tell "too
    // large" from "not a number".
    EXPECT_EQ(ReadNumber("1e400"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(ReadNumber("-1e400"), -std::numeric_limits<double>::infinity());
}

TEST(NumberText, RefusesWhatIsNotADecimalNumber) {
    // "NaN" is refused here although FloatText writes it, so a caller that must take such a text
    // back has to recognise it itself.
    for (const char* text : {"", "   ", "abc", "1a", "1 2", "--1", "+-1", ".", "e5", "1e", "1e+", "0x10", "inf", "NaN",
                             "1,5", "１２", "- 1"}) {
        EXPECT_FALSE(ReadNumber(text).has_value()) << text;
    }
}
