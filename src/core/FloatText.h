// A float as the shortest text that reads back as the same float, and text read back as a float:
// std::to_chars and std::from_chars, or, where the standard library has no floating-point ones
// yet (the web build's libc++ 14), the C library's printf and strtof in the "C" locale. The two
// write the same digits; where they choose differently between the fixed and the exponent form,
// both forms read back as the same float.
#pragma once

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>

// Writes `value` into [first, last); the end of what was written, or nothing when it does not fit.
inline char* FloatToChars(char* first, char* last, float value) {
#if defined(__cpp_lib_to_chars)
    auto [end, ec] = std::to_chars(first, last, value);
    return ec == std::errc() ? end : nullptr;
#else
    char buf[48];
    int n = 0;
    // The fewest significant digits that read back exactly; nine always do for a float.
    for (int digits = 1; digits <= 9; ++digits) {
        n = std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(buf, nullptr) == value) break;
    }
    if (n <= 0 || n > last - first) return nullptr;
    return std::char_traits<char>::copy(first, buf, static_cast<std::size_t>(n)) + n;
#endif
}

// Reads a float in the general (fixed or exponent) form from all of `text`, with from_chars's
// rules: no leading space or plus sign, no hexadecimal. False when `text` is not such a number.
inline bool FloatFromChars(std::string_view text, float& value) {
#if defined(__cpp_lib_to_chars)
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    return ec == std::errc() && end == text.data() + text.size();
#else
    if (text.empty() || text.front() == '+' || text.front() == ' ' || text.front() == '\t' ||
        text.find_first_of("xX") != std::string_view::npos)
        return false;
    const std::string copy(text);
    char* end = nullptr;
    const float v = std::strtof(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return false;
    value = v;
    return true;
#endif
}
