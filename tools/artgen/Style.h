// The house palette: the ship in white and blue, enemies in green, grey and orange hulls, enemy
// bullets in magenta and yellow, explosions in fire colours, lettering in red. Keeping these
// families apart is what lets a player read the screen at a glance.
#pragma once

#include "Paint.h"

namespace art::style {

inline Material Mat(Ramp r, float bevel = 2.5f, Relief relief = Relief::Bevel, float shine = 0.5f) {
    Material m;
    m.ramp = std::move(r);
    m.bevel = bevel;
    m.relief = relief;
    m.shine = shine;
    return m;
}

// The player's ship.
inline Ramp ShipWhite() {
    return MakeRamp({0x1C2440, 0x3C4C78, 0x6E82AE, 0xA6B6D8, 0xD8E2F4, 0xFFFFFF});
}
inline Ramp ShipBlue() {
    return MakeRamp({0x0A1240, 0x14247C, 0x2040C0, 0x3C6CF0, 0x7CA8FF, 0xC8DCFF});
}
inline Ramp Glass() {
    return MakeRamp({0x041830, 0x0A3C6C, 0x1870B0, 0x40B0E8, 0xA0F0FF});
}

// Enemies.
inline Ramp HullGreen() {
    return MakeRamp({0x0C1A10, 0x1C3A20, 0x2E6032, 0x4C8C44, 0x7CB85C, 0xB8E08C});
}
inline Ramp HullGrey() {
    return MakeRamp({0x16161C, 0x30323C, 0x50545E, 0x7A7E88, 0xA8ACB4, 0xDCDEE2});
}
inline Ramp HullOrange() {
    return MakeRamp({0x2A1004, 0x5C240A, 0x984010, 0xD06C1C, 0xF0A040, 0xFFD890});
}
inline Ramp HullOlive() {
    return MakeRamp({0x1A1A08, 0x383812, 0x5C5C1E, 0x86862E, 0xB0B048, 0xDCDC88});
}
inline Ramp HullRust() {
    return MakeRamp({0x1E0C08, 0x3E1C12, 0x66301E, 0x90482A, 0xB8704A, 0xE0A47C});
}
inline Ramp DarkMetal() {
    return MakeRamp({0x08080C, 0x16181E, 0x262A32, 0x3A3E48, 0x585E68, 0x8A909A});
}
inline Ramp Organic() {
    return MakeRamp({0x140A1C, 0x2C1434, 0x4C2450, 0x74386C, 0xA0588C, 0xD490B8});
}
inline Ramp EyeRed() {
    return MakeRamp({0x300404, 0x700A0A, 0xC01818, 0xFF4030, 0xFFA080, 0xFFE8D0});
}
inline Ramp EyeAmber() {
    return MakeRamp({0x301800, 0x704000, 0xC07800, 0xFFB020, 0xFFE080, 0xFFFFE0});
}

inline Rgb EnemyOutline() {
    return Hex(0x0A0C08);
}
inline Rgb ShipOutline() {
    return Hex(0x080A1C);
}
inline Rgb EngineOrange() {
    return Hex(0xFF8A20);
}
inline Rgb EngineBlue() {
    return Hex(0x60A8FF);
}

}  // namespace art::style
