// How the editors show numbers in their boxes and labels, and how they read back what was typed.
// Everything here is independent of the C locale, so a desktop set to a comma decimal separator
// still shows and reads "1.5".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Plain decimal, a leading minus sign when negative.
std::string IntText(long value);

// At most 7 significant digits and no trailing zeros: 1.5, 700, 0.1, 1e+20. Infinities and
// not-a-number patterns (which a table file may hold) show as "Inf", "-Inf" and "NaN".
std::string FloatText(float value);

// Up to 15 significant digits, no trailing zeros; the text of the relative-position labels.
std::string DoubleText(double value);

// Typed text read as a decimal number: optional sign, digits with an optional fraction, an optional
// exponent, spaces around it ignored. Nothing else is a number (no hex, no "inf", no thousands
// separators). A number too large for a double reads as an infinity of its sign, one too small as 0.
std::optional<double> ReadNumber(std::string_view text);
