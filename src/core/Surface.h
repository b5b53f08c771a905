// Picture surfaces: the canvas, the background store and the sprite sheets. Colours come and go as
// 0x00BBGGRR values; coordinates are pixels of the drawing area inside the surface's border.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

using Color = uint32_t;  // 0x00BBGGRR

constexpr Color kBlack = 0x000000;
constexpr Color kRed = 0x0000FF;
constexpr Color kBlue = 0xFF0000;
constexpr Color kWhite = 0xFFFFFF;  // palette colour 15
constexpr Color kLightBlue = 0xFFC0C0;

// What a surface keeps: the window system's own 32-bit word, 0xFFRRGGBB, so the window shows the
// canvas straight from its rows without converting a pixel. Red and blue change places with a
// colour; the raster operations work on either the same, since they combine the bits one by one.
using Pixel = uint32_t;

constexpr Pixel ToPixel(Color c) {
    return 0xFF000000u | (c & 0x00FF00u) | (c & 0xFFu) << 16 | (c >> 16 & 0xFFu);
}
constexpr Color ToColor(Pixel p) {
    return (p & 0x00FF00u) | (p & 0xFFu) << 16 | (p >> 16 & 0xFFu);
}

// An image from the resources; an empty image (no pixels) is "no picture".
struct Image {
    int Width = 0;
    int Height = 0;
    std::vector<Color> Pixels;
    bool Empty() const { return Width <= 0 || Height <= 0; }
};

// BitBlt raster operations.
enum class Rop : uint32_t { Copy = 0xCC0020, And = 0x8800C6, Or = 0xEE0086 };

class Surface {
public:
    // outerWidth/outerHeight include a border of `border` pixels on each side. An auto-sized surface
    // takes the size of each picture assigned to it.
    explicit Surface(int outerWidth = 16, int outerHeight = 16, int border = 0, bool autoSize = true);

    int Width() const { return innerWidth_ + 2 * border_; }  // outer size, border included
    int Height() const { return innerHeight_ + 2 * border_; }
    int InnerWidth() const { return innerWidth_; }
    int InnerHeight() const { return innerHeight_; }
    // Sets the outer size; the drawing area keeps the pixels that still fit, the rest is background.
    void SetSize(int outerWidth, int outerHeight);

    // Background colour: stores it and fills the whole surface with it.
    void SetBackColor(Color c);
    Color BackColor() const { return backColor_; }
    void Cls();  // fills with the background colour

    // Assigning a picture fills the surface from (0, 0) with it; the empty image removes the picture.
    void SetPicture(const Image& image);
    bool HasPicture() const { return hasPicture_; }

    Color ForeColor = kBlack;
    bool FontBold = false;
    int CurrentX = 0;
    int CurrentY = 0;
    // Set by a print or clear: the canvas is shown at the next servicing of events.
    bool Dirty = false;

    // The drawing area's rows as kept, one after the other with no gap: InnerWidth() pixels each.
    Pixel* Row(int y) { return &pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(innerWidth_)]; }
    const Pixel* Row(int y) const {
        return &pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(innerWidth_)];
    }
    Color PixelAt(int x, int y) const;  // 0 outside the drawing area
    const std::vector<Pixel>& Pixels() const { return pixels_; }

private:
    int border_;
    bool autoSize_;
    int innerWidth_ = 0;
    int innerHeight_ = 0;
    Color backColor_ = kBlack;
    bool hasPicture_ = false;
    std::vector<Pixel> pixels_;
};

// Combines the w x h block of src at (sx, sy) into dst at (dx, dy). Pixels falling outside either
// surface are skipped; src and dst may be the same surface and overlap.
void BitBlt(Surface& dst, int dx, int dy, int w, int h, const Surface& src, int sx, int sy, Rop rop);
// SetPixelV: a point outside the surface is ignored.
void SetPixelV(Surface& s, int x, int y, Color c);
// Prints text at the text position in the surface's font and text colour; the pixels between the
// glyphs keep their contents. Afterwards the text position is at the start of the next line.
void Print(Surface& s, std::string_view text);
// Width in pixels that Print gives a text in the surface's font.
int TextWidth(const Surface& s, std::string_view text);
constexpr int kFontLineHeight = 10;
