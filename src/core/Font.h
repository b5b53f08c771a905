// The game's own 5 x 7 pixel font, printable ASCII; other characters print as blanks.
#pragma once

#include <array>
#include <cstdint>

constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;
constexpr int kGlyphAdvance = 6;      // 52 HUD characters take 312 pixels
constexpr int kGlyphAdvanceBold = 7;  // bold glyphs are smeared one pixel to the right

// Rows top to bottom; bit 4 is the leftmost column.
const std::array<uint8_t, kGlyphHeight>& Glyph(unsigned char ch);
