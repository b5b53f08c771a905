// Number conversions the game uses everywhere: "rounded" means halves to even, "Int" means toward
// minus infinity. Every conversion saturates at the target type's limits and turns NaN into 0, so
// no table value, however wild, reaches an undefined cast.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

// A value's bits as another type of the same size: std::bit_cast, or the compiler's own where the
// standard library has none yet (the web build's libc++ 14).
template <typename To, typename From>
constexpr To BitCast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From));
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    return __builtin_bit_cast(To, from);
#endif
}

namespace numeric_detail {
template <typename T>
constexpr T Saturate(double v) {
    if (std::isnan(v)) return 0;
    constexpr double lo = static_cast<double>(std::numeric_limits<T>::min());
    constexpr double hi = static_cast<double>(std::numeric_limits<T>::max());
    if (v <= lo) return std::numeric_limits<T>::min();
    if (v >= hi) return std::numeric_limits<T>::max();
    return static_cast<T>(v);
}
}  // namespace numeric_detail

// Nearest integer, a half going to the even neighbour (2.5 -> 2, 3.5 -> 4).
inline double RoundHalfEven(double v) {
    if (!std::isfinite(v)) return v;
    double r = std::nearbyint(v);  // default rounding mode is to-nearest-even
    return r;
}

inline int32_t RoundToInt32(double v) {
    return numeric_detail::Saturate<int32_t>(RoundHalfEven(v));
}
inline int16_t RoundToInt16(double v) {
    return numeric_detail::Saturate<int16_t>(RoundHalfEven(v));
}
inline uint8_t RoundToByte(double v) {
    return numeric_detail::Saturate<uint8_t>(RoundHalfEven(v));
}

// Int(): toward minus infinity.
inline int32_t IntFloor32(double v) {
    return numeric_detail::Saturate<int32_t>(std::isfinite(v) ? std::floor(v) : v);
}
inline int16_t IntFloor16(double v) {
    return numeric_detail::Saturate<int16_t>(std::isfinite(v) ? std::floor(v) : v);
}

// A 16-bit counter that stops at its limits instead of wrapping.
inline int16_t Sat16(int32_t v) {
    if (v > std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
    if (v < std::numeric_limits<int16_t>::min()) return std::numeric_limits<int16_t>::min();
    return static_cast<int16_t>(v);
}

// Drawing coordinate of a float position: its floor, saturated to a range that stays far outside
// any surface but leaves room for width arithmetic without overflow.
inline int32_t DrawCoord(float v) {
    constexpr double kLimit = 1 << 28;
    if (std::isnan(v)) return -static_cast<int32_t>(kLimit);
    double f = std::floor(static_cast<double>(v));
    if (f < -kLimit) return -static_cast<int32_t>(kLimit);
    if (f > kLimit) return static_cast<int32_t>(kLimit);
    return static_cast<int32_t>(f);
}

// Clock values are unsigned milliseconds; their differences are taken modulo 2^32 and read as
// signed, so the clock passing 2^31 (or wrapping) never gives a wild difference.
inline int32_t ClockDiff(uint32_t later, uint32_t earlier) {
    return static_cast<int32_t>(later - earlier);
}
