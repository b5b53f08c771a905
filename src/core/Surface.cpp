#include "core/Surface.h"

#include <algorithm>
#include <array>

#include "core/Font.h"

Surface::Surface(int outerWidth, int outerHeight, int border, bool autoSize) : border_(border), autoSize_(autoSize) {
    SetSize(outerWidth, outerHeight);
}

void Surface::SetSize(int outerWidth, int outerHeight) {
    int w = std::max(0, outerWidth - 2 * border_);
    int h = std::max(0, outerHeight - 2 * border_);
    if (w == innerWidth_ && h == innerHeight_) return;
    std::vector<Pixel> next(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), ToPixel(backColor_));
    int cw = std::min(w, innerWidth_);
    int ch = std::min(h, innerHeight_);
    for (int y = 0; y < ch; ++y)
        std::copy_n(&pixels_[static_cast<std::size_t>(y) * innerWidth_], cw, &next[static_cast<std::size_t>(y) * w]);
    pixels_ = std::move(next);
    innerWidth_ = w;
    innerHeight_ = h;
}

void Surface::SetBackColor(Color c) {
    backColor_ = c;
    Cls();
}

void Surface::Cls() {
    std::fill(pixels_.begin(), pixels_.end(), ToPixel(backColor_));
    CurrentX = 0;
    CurrentY = 0;
    Dirty = true;
}

void Surface::SetPicture(const Image& image) {
    if (image.Empty()) {
        hasPicture_ = false;
        std::fill(pixels_.begin(), pixels_.end(), ToPixel(backColor_));
        return;
    }
    if (autoSize_) SetSize(image.Width + 2 * border_, image.Height + 2 * border_);
    std::fill(pixels_.begin(), pixels_.end(), ToPixel(backColor_));
    int cw = std::min(image.Width, innerWidth_);
    int ch = std::min(image.Height, innerHeight_);
    for (int y = 0; y < ch; ++y) {
        const Color* from = &image.Pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(image.Width)];
        std::transform(from, from + cw, Row(y), ToPixel);
    }
    hasPicture_ = true;
}

Color Surface::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= innerWidth_ || y >= innerHeight_) return 0;
    return ToColor(Row(y)[x]);
}

void BitBlt(Surface& dst, int dx, int dy, int w, int h, const Surface& src, int sx, int sy, Rop rop) {
    // Clip in 64-bit so that wild coordinates cannot overflow.
    int64_t x0 = 0, y0 = 0, x1 = w, y1 = h;  // block-relative range to copy
    auto clip = [&](int64_t origin, int64_t limit, int64_t& lo, int64_t& hi) {
        lo = std::max(lo, -origin);
        hi = std::min(hi, limit - origin);
    };
    clip(dx, dst.InnerWidth(), x0, x1);
    clip(sx, src.InnerWidth(), x0, x1);
    clip(dy, dst.InnerHeight(), y0, y1);
    clip(sy, src.InnerHeight(), y0, y1);
    if (x0 >= x1 || y0 >= y1) return;

    const int64_t cols = x1 - x0;
    const bool same = &dst == &src;
    std::vector<Pixel> rowCopy;
    auto blitRow = [&](int64_t by) {
        const Pixel* s = src.Row(static_cast<int>(sy + by)) + (sx + x0);
        if (same) {
            rowCopy.assign(s, s + cols);
            s = rowCopy.data();
        }
        Pixel* d = dst.Row(static_cast<int>(dy + by)) + (dx + x0);
        switch (rop) {
            case Rop::Copy:
                std::copy_n(s, cols, d);
                break;
            case Rop::And:
                for (int64_t i = 0; i < cols; ++i) d[i] &= s[i];
                break;
            case Rop::Or:
                for (int64_t i = 0; i < cols; ++i) d[i] |= s[i];
                break;
        }
    };
    // Within one surface, walk rows away from the overlap so every source row is read before it
    // is overwritten.
    if (same && dy > sy)
        for (int64_t by = y1 - 1; by >= y0; --by) blitRow(by);
    else
        for (int64_t by = y0; by < y1; ++by) blitRow(by);
}

void SetPixelV(Surface& s, int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= s.InnerWidth() || y >= s.InnerHeight()) return;
    s.Row(y)[x] = ToPixel(c);
}

int TextWidth(const Surface& s, std::string_view text) {
    return static_cast<int>(text.size()) * (s.FontBold ? kGlyphAdvanceBold : kGlyphAdvance);
}

void Print(Surface& s, std::string_view text) {
    const int advance = s.FontBold ? kGlyphAdvanceBold : kGlyphAdvance;
    int x = s.CurrentX;
    const int y = s.CurrentY + 1;
    for (char ch : text) {
        const auto& glyph = Glyph(static_cast<unsigned char>(ch));
        for (int row = 0; row < kGlyphHeight; ++row) {
            for (int col = 0; col < kGlyphWidth; ++col) {
                if (!(glyph[row] & (0x10 >> col))) continue;
                SetPixelV(s, x + col, y + row, s.ForeColor);
                if (s.FontBold) SetPixelV(s, x + col + 1, y + row, s.ForeColor);
            }
        }
        x += advance;
    }
    s.CurrentX = 0;
    s.CurrentY += kFontLineHeight;
    s.Dirty = true;
}
