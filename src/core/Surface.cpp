#include "core/Surface.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstring>
#include <utility>

#include "core/DrawList.h"
#include "core/Font.h"

namespace {
std::atomic<uint64_t> stamps{1};
}  // namespace

Surface::Surface(int outerWidth, int outerHeight, int border, bool autoSize, PictureStorage keep)
    : border_(border), autoSize_(autoSize), keep_(keep) {
    Changed();
    SetSize(outerWidth, outerHeight);
}

void Surface::Changed() {
    stamp_ = stamps.fetch_add(1, std::memory_order_relaxed);
}

void Surface::SetSize(int outerWidth, int outerHeight) {
    int w = std::max(0, outerWidth - 2 * border_);
    int h = std::max(0, outerHeight - 2 * border_);
    if (w == innerWidth_ && h == innerHeight_) return;
    std::vector<Pixel> next(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), ToPixel(backColor_));
    int cw = std::min(w, innerWidth_);
    int ch = std::min(h, innerHeight_);
    for (int y = 0; y < ch; ++y) {
        Pixel* to = &next[static_cast<std::size_t>(y) * static_cast<std::size_t>(w)];
        if (Indexed())
            std::transform(IndexRow(y), IndexRow(y) + cw, to, [this](uint8_t i) { return palette_[i]; });
        else
            std::copy_n(std::as_const(pixels_).Data() + Offset(y), cw, to);
    }
    OwnPixels(std::move(next));
    std::vector<uint8_t>().swap(indices_);
    innerWidth_ = w;
    innerHeight_ = h;
}

void Surface::OwnPixels(std::vector<Pixel>&& pixels) {
    pixels_.Own(std::move(pixels));
    origin_ = 0;
    scrollsOver_ = nullptr;
    drawnAll_ = false;
    drawn_.clear();
    Changed();
}

void Surface::ToPixels() const {
    if (!Indexed()) return;
    std::vector<Pixel> next(indices_.size());
    std::transform(indices_.begin(), indices_.end(), next.begin(), [this](uint8_t i) { return palette_[i]; });
    pixels_.Own(std::move(next));
    std::vector<uint8_t>().swap(indices_);
}

// In the memory the surface draws in when the drawing area fits there (lent memory stays lent).
void Surface::Fill(Color c) {
    if (Recording) Recording->Fill(c);
    std::vector<uint8_t>().swap(indices_);
    if (pixels_.Size() >= Offset(0) + Area()) {
        std::fill_n(pixels_.Data() + Offset(0), Area(), ToPixel(c));
        NoteAll();
        Changed();
    } else {
        OwnPixels(std::vector<Pixel>(Area(), ToPixel(c)));
    }
}

void Surface::SetBackColor(Color c) {
    backColor_ = c;
    Cls();
}

void Surface::Cls() {
    Fill(backColor_);
    CurrentX = 0;
    CurrentY = 0;
    Dirty = true;
}

void Surface::SetPicture(const Image& image) {
    if (KeepsAsIndices(image)) {
        Image copy;
        copy.Width = image.Width;
        copy.Height = image.Height;
        copy.Indices = image.Indices;
        copy.Palette = image.Palette;
        Take(std::move(copy));
        return;
    }
    if (image.Empty()) {
        hasPicture_ = false;
        Fill(backColor_);
        return;
    }
    if (autoSize_) SetSize(image.Width + 2 * border_, image.Height + 2 * border_);
    Fill(backColor_);
    const int cw = std::min(image.Width, innerWidth_);
    const int ch = std::min(image.Height, innerHeight_);
    std::array<Pixel, 256> palette{};
    std::transform(image.Palette.begin(), image.Palette.end(), palette.begin(), ToPixel);
    for (int y = 0; y < ch; ++y) {
        Pixel* to = pixels_.Data() + Offset(y);
        const std::size_t from = static_cast<std::size_t>(y) * static_cast<std::size_t>(image.Width);
        for (std::size_t x = 0; x < static_cast<std::size_t>(cw); ++x) {
            const std::size_t i = from + x;
            if (!image.Indexed())
                to[x] = i < image.Pixels.size() ? ToPixel(image.Pixels[i]) : ToPixel(backColor_);
            else
                to[x] = palette[i < image.Indices.size() ? image.Indices[i] : 0];
        }
    }
    hasPicture_ = true;
}

bool Surface::KeepsAsIndices(const Image& image) const {
    return keep_ == PictureStorage::Indices && image.Indexed() && !image.Empty() &&
           (autoSize_ || (image.Width == innerWidth_ && image.Height == innerHeight_));
}

void Surface::SetPicture(Image&& image) {
    if (KeepsAsIndices(image))
        Take(std::move(image));
    else
        SetPicture(static_cast<const Image&>(image));
}

// An 8-bit picture that covers the whole drawing area is kept as it comes: its indices, and its
// palette as pixels.
void Surface::Take(Image&& image) {
    const std::size_t area = static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height);
    image.Indices.resize(area);  // a short one goes on in colour 0
    OwnPixels({});
    innerWidth_ = image.Width;
    innerHeight_ = image.Height;
    indices_ = std::move(image.Indices);
    std::transform(image.Palette.begin(), image.Palette.end(), palette_.begin(), ToPixel);
    hasPicture_ = true;
    std::array<std::size_t, 256> uses{};
    for (uint8_t i : indices_) ++uses[i];
    auto mostUsed = [&](auto blank) {
        int most = -1;
        for (std::size_t i = 0; i < uses.size(); ++i)
            if (uses[i] > 0 && blank(palette_[i]) && (most < 0 || uses[i] > uses[static_cast<std::size_t>(most)]))
                most = static_cast<int>(i);
        return most;
    };
    // Laying over a colour with no red, green or blue changes only the top byte, which every
    // pixel has set already.
    orBlank_ = mostUsed([](Pixel p) { return (p & 0x00FFFFFFu) == 0; });
    andBlank_ = mostUsed([](Pixel p) { return p == 0xFFFFFFFFu; });
}

Color Surface::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= innerWidth_ || y >= innerHeight_) return 0;
    return ToColor(Indexed() ? palette_[IndexRow(y)[x]]
                             : std::as_const(pixels_).Data()[Offset(y) + static_cast<std::size_t>(x)]);
}

void Surface::KeepIn(std::shared_ptr<Pixel[]> memory, std::size_t size, std::function<void()> awaitReader) {
    if (!memory || size < Area()) return;
    ToPixels();
    // Moved, not copied: the memory may be the very memory it draws in already.
    const Pixel* kept = std::as_const(pixels_).Data();
    if (scrollsOver_ && pixels_.Size() <= size) {
        std::memmove(memory.get(), kept, pixels_.Size() * sizeof(Pixel));  // both copies of the background
    } else {
        std::memmove(memory.get(), kept + Offset(0), Area() * sizeof(Pixel));
        origin_ = 0;
        scrollsOver_ = nullptr;
        drawn_.clear();
    }
    pixels_.Lend(std::move(memory), size, std::move(awaitReader));
}

void Surface::KeepOwn() {
    if (!pixels_.Lent()) return;
    const Pixel* kept = std::as_const(pixels_).Data();
    pixels_.Own(std::vector<Pixel>(kept, kept + pixels_.Size()));  // the scrolled layout with it
}

Pixel* Surface::DrawBlock(int x, int y, int w, int h) {
    if (Indexed()) ToPixels();
    Note(x, y, w, h);
    Changed();
    return pixels_.Data() + Offset(y) + static_cast<std::size_t>(x);
}

void Surface::Note(int x, int y, int w, int h) {
    if (!scrollsOver_ || drawnAll_) return;
    // Kept inside the drawing area, whatever the caller says: only the window is ever put back.
    const int x0 = std::clamp(x, 0, innerWidth_), y0 = std::clamp(y, 0, innerHeight_);
    const Block b{x0, y0, std::clamp(w, 0, innerWidth_ - x0), std::clamp(h, 0, innerHeight_ - y0)};
    if (!drawn_.empty() && drawn_.back() == b) return;  // a masked sprite: AND, then OR in the same place
    if (drawn_.size() == kNotedBlocks || (b.W == innerWidth_ && b.H == innerHeight_)) return NoteAll();
    drawn_.push_back(b);
}

void Surface::NoteAll() {
    if (!scrollsOver_) return;
    drawnAll_ = true;
    drawn_.clear();
}

bool Surface::CopyScrolled(const Surface& background, int y) {
    const int w = innerWidth_, h = innerHeight_;
    if (&background == this || background.innerWidth_ != w || background.innerHeight_ != h) return false;
    if (Recording) Recording->Scroll(background, y);
    if (Unseen || w <= 0 || h <= 0) return true;  // nothing drawn there is kept
    y = (y % h + h) % h;
    const std::size_t row = static_cast<std::size_t>(w), area = Area();
    const Pixel* bg = background.Row(0);
    if (Indexed()) ToPixels();
    if (scrollsOver_ != &background || overStamp_ != background.stamp_) {
        if (pixels_.Size() < 2 * area) {
            if (pixels_.Lent()) {
                // Lent memory with room for one picture only: the two runs, as they always were.
                Pixel* window = pixels_.Data() + Offset(0);
                std::copy_n(bg, row * static_cast<std::size_t>(h - y), window + row * static_cast<std::size_t>(y));
                std::copy_n(bg + row * static_cast<std::size_t>(h - y), row * static_cast<std::size_t>(y), window);
                Changed();
                return true;
            }
            OwnPixels(std::vector<Pixel>(2 * area));
        }
        Pixel* memory = pixels_.Data();
        std::copy_n(bg, area, memory);
        std::copy_n(bg, area, memory + area);
        scrollsOver_ = &background;
        overStamp_ = background.stamp_;
        drawn_.reserve(kNotedBlocks);
    } else {
        // Memory row m holds the background's row m mod h wherever nothing has been drawn.
        Pixel* memory = pixels_.Data();
        auto putBack = [&](const Block& b) {
            for (int r = b.Y; r < b.Y + b.H; ++r) {
                const int m = origin_ + r;
                const std::size_t from = static_cast<std::size_t>(m >= h ? m - h : m) * row;
                std::copy_n(bg + from + static_cast<std::size_t>(b.X), b.W,
                            memory + static_cast<std::size_t>(m) * row + static_cast<std::size_t>(b.X));
            }
        };
        if (drawnAll_)
            putBack({0, 0, w, h});
        else
            for (const Block& b : drawn_) putBack(b);
    }
    drawn_.clear();
    drawnAll_ = false;
    // Row r of the window is memory row origin + r, the background's row (origin + r) mod h.
    origin_ = y == 0 ? 0 : h - y;
    Changed();
    return true;
}

Surface::PixelStore& Surface::PixelStore::operator=(const PixelStore& other) {
    if (this != &other) Own({other.Data(), other.Data() + other.Size()});
    return *this;
}

void Surface::PixelStore::Own(std::vector<Pixel>&& pixels) {
    // Memory of its own may be written while the lender's reader still reads the lent one.
    own_ = std::move(pixels);
    lent_.reset();
    lentSize_ = 0;
    awaitReader_ = nullptr;
    beingRead_ = false;
}

void Surface::PixelStore::Lend(std::shared_ptr<Pixel[]> memory, std::size_t n, std::function<void()> awaitReader) {
    std::vector<Pixel>().swap(own_);
    lent_ = std::move(memory);
    lentSize_ = n;
    awaitReader_ = std::move(awaitReader);
    beingRead_ = false;
}

void Surface::PixelStore::AwaitReader() {
    beingRead_ = false;
    awaitReader_();
}

namespace {
// Combines a block of indices, looked up in the palette, into the destination. The indices are
// read eight at a time and looked up first, so the combining runs on whole vectors (a third to
// three quarters slower than from pixels, by the sprites' widths). Eight blank indices in a row
// (see Surface::BlankIndex) change nothing and are passed over.
template <typename Combine>
void ThroughPalette(Pixel* d, std::size_t dStride, const uint8_t* s, std::size_t sStride, int64_t cols, int64_t rows,
                    const std::array<Pixel, 256>& palette, int blank, Combine combine) {
    const bool skips = blank >= 0;
    const uint64_t blanks = 0x0101010101010101u * static_cast<uint8_t>(blank);
    for (int64_t r = 0; r < rows; ++r, d += dStride, s += sStride) {
        int64_t i = 0;
        for (; i + 8 <= cols; i += 8) {
            uint64_t eight;  // one load for eight indices, taken apart in a register
            std::memcpy(&eight, s + i, sizeof eight);
            if (skips && eight == blanks) continue;
            Pixel looked[8];
            if constexpr (std::endian::native == std::endian::little) {
                for (int k = 0; k < 8; ++k) looked[k] = palette[eight >> (8 * k) & 0xFF];
            } else {
                for (int k = 0; k < 8; ++k) looked[k] = palette[s[i + k]];
            }
            for (int k = 0; k < 8; ++k) d[i + k] = combine(d[i + k], looked[k]);
        }
        for (; i < cols; ++i)
            if (!skips || s[i] != blank) d[i] = combine(d[i], palette[s[i]]);
    }
}

void BlitThroughPalette(Pixel* d, int dStride, const uint8_t* s, int sStride, int64_t cols, int64_t rows,
                        const std::array<Pixel, 256>& palette, int blank, Rop rop) {
    const auto ds = static_cast<std::size_t>(dStride), ss = static_cast<std::size_t>(sStride);
    switch (rop) {
        case Rop::Copy:
            ThroughPalette(d, ds, s, ss, cols, rows, palette, -1, [](Pixel, Pixel p) { return p; });
            break;
        case Rop::And:
            ThroughPalette(d, ds, s, ss, cols, rows, palette, blank, [](Pixel a, Pixel p) { return a & p; });
            break;
        case Rop::Or:
            ThroughPalette(d, ds, s, ss, cols, rows, palette, blank, [](Pixel a, Pixel p) { return a | p; });
            break;
    }
}
}  // namespace

void BitBlt(Surface& dst, int dx, int dy, int w, int h, const Surface& src, int sx, int sy, Rop rop) {
    if (dst.Recording) dst.Recording->Transfer(dx, dy, w, h, src, sx, sy, rop);
    if (dst.Unseen) return;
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
    if (same) dst.ToPixels();  // what it reads is what it writes
    Pixel* block = dst.DrawBlock(static_cast<int>(dx + x0), static_cast<int>(dy + y0), static_cast<int>(cols),
                                 static_cast<int>(y1 - y0));
    const int64_t stride = dst.InnerWidth();
    if (src.Indexed()) {
        BlitThroughPalette(block, dst.InnerWidth(), src.IndexRow(static_cast<int>(sy + y0)) + (sx + x0),
                           src.InnerWidth(), cols, y1 - y0, src.Palette(), src.BlankIndex(rop), rop);
        return;
    }
    std::vector<Pixel> rowCopy;
    auto blitRow = [&](int64_t by) {
        const Pixel* s = src.Row(static_cast<int>(sy + by)) + (sx + x0);
        if (same) {
            rowCopy.assign(s, s + cols);
            s = rowCopy.data();
        }
        Pixel* d = block + (by - y0) * stride;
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
    if (s.Recording) s.Recording->Pixel(x, y, c);
    if (s.Unseen || x < 0 || y < 0 || x >= s.InnerWidth() || y >= s.InnerHeight()) return;
    *s.DrawBlock(x, y, 1, 1) = ToPixel(c);
}

int TextWidth(const Surface& s, std::string_view text) {
    return static_cast<int>(text.size()) * (s.FontBold ? kGlyphAdvanceBold : kGlyphAdvance);
}

void Print(Surface& s, std::string_view text) {
    if (s.Recording) s.Recording->Text(s.CurrentX, s.CurrentY, s.ForeColor, s.FontBold, text);
    const int64_t advance = s.FontBold ? kGlyphAdvanceBold : kGlyphAdvance;
    const int64_t left = s.CurrentX, top = int64_t{s.CurrentY} + 1;
    // The block the glyphs can reach, inside the drawing area: drawn as one, not point by point.
    const int64_t x0 = std::max<int64_t>(left, 0), y0 = std::max<int64_t>(top, 0);
    const int64_t x1 = std::min<int64_t>(
        left + (static_cast<int64_t>(text.size()) - 1) * advance + kGlyphWidth + (s.FontBold ? 1 : 0), s.InnerWidth());
    const int64_t y1 = std::min<int64_t>(top + kGlyphHeight, s.InnerHeight());
    if (!s.Unseen && !text.empty() && x0 < x1 && y0 < y1) {
        Pixel* block = s.DrawBlock(static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                                   static_cast<int>(y1 - y0));
        const Pixel ink = ToPixel(s.ForeColor);
        auto put = [&](int64_t px, int64_t py) {
            if (px >= x0 && px < x1 && py >= y0 && py < y1) block[(py - y0) * s.InnerWidth() + (px - x0)] = ink;
        };
        int64_t x = left;
        for (char ch : text) {
            if (x >= x1) break;
            const auto& glyph = Glyph(static_cast<unsigned char>(ch));
            for (int row = 0; row < kGlyphHeight; ++row) {
                for (int col = 0; col < kGlyphWidth; ++col) {
                    if (!(glyph[row] & (0x10 >> col))) continue;
                    put(x + col, top + row);
                    if (s.FontBold) put(x + col + 1, top + row);
                }
            }
            x += advance;
        }
    }
    s.CurrentX = 0;
    s.CurrentY += kFontLineHeight;
    s.Dirty = true;
}
