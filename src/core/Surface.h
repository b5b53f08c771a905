// Picture surfaces: the canvas, the background store and the sprite sheets. Colours come and go as
// 0x00BBGGRR values; coordinates are pixels of the drawing area inside the surface's border.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

using Color = uint32_t;  // 0x00BBGGRR

class DrawList;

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

// An image from the resources; an empty image (no pixels) is "no picture". Rows run top to bottom.
// A true-colour picture has its colours in Pixels; an 8-bit one (every picture the game ships)
// keeps its palette indices in Indices and their colours in Palette, a quarter of the memory.
struct Image {
    int Width = 0;
    int Height = 0;
    std::vector<Color> Pixels;
    std::vector<uint8_t> Indices{};
    std::array<Color, 256> Palette{};
    bool Empty() const { return Width <= 0 || Height <= 0; }
    bool Indexed() const { return !Indices.empty(); }
    Color At(int x, int y) const {  // inside the picture only
        const std::size_t i =
            static_cast<std::size_t>(y) * static_cast<std::size_t>(Width) + static_cast<std::size_t>(x);
        return Indexed() ? Palette[Indices[i]] : Pixels[i];
    }
};

// BitBlt raster operations.
enum class Rop : uint32_t { Copy = 0xCC0020, And = 0x8800C6, Or = 0xEE0086 };

// How a surface keeps an 8-bit picture: as pixels, for the fastest transfers, or as the picture's
// palette indices, a quarter of the memory, every transfer from it looking the colours up.
enum class PictureStorage : uint8_t { Pixels, Indices };

class Surface {
public:
    // outerWidth/outerHeight include a border of `border` pixels on each side. An auto-sized surface
    // takes the size of each picture assigned to it.
    explicit Surface(int outerWidth = 16, int outerHeight = 16, int border = 0, bool autoSize = true,
                     PictureStorage keep = PictureStorage::Pixels);
    explicit Surface(PictureStorage keep) : Surface(16, 16, 0, true, keep) {}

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
    // A picture handed over whole is taken without a copy.
    void SetPicture(const Image& image);
    void SetPicture(Image&& image);
    bool HasPicture() const { return hasPicture_; }

    Color ForeColor = kBlack;
    bool FontBold = false;
    int CurrentX = 0;
    int CurrentY = 0;
    // Set by a print or clear: the canvas is shown at the next servicing of events.
    bool Dirty = false;
    // A canvas nobody will ever look at (a game played only to check a replay): what is drawn
    // into it is not kept, since nothing in play reads a pixel back. Its size, its text position
    // and Dirty change as they always do.
    bool Unseen = false;
    // Where what is drawn on the surface is also kept, drawing by drawing (see core/DrawList.h):
    // the canvas's, while a frame of play draws it, for the pictures between two frames.
    DrawList* Recording = nullptr;
    // Changes whenever the surface's pixels do: a surface with the stamp it had still shows what
    // it showed.
    uint64_t Stamp() const { return stamp_; }

    // A surface that keeps indices, given an 8-bit picture that covers it, holds the picture's
    // palette indices, a byte a pixel, for as long as nothing draws into it: play only ever copies
    // from its sheets, and BitBlt reads the indices through the palette. Drawing into it, or asking
    // for its rows as pixels (the editors' preview shows the enemy sheet that way), turns it into
    // pixels first.
    bool Indexed() const { return !indices_.empty(); }
    const uint8_t* IndexRow(int y) const { return indices_.data() + Offset(y); }
    const std::array<Pixel, 256>& Palette() const { return palette_; }
    // The index whose colour leaves what it is combined into as it was (black laid over, white
    // masked with), the one the picture uses most, or -1: a sprite's cell is mostly that one, and
    // a transfer skips eight of it in a row at once.
    int BlankIndex(Rop rop) const { return rop == Rop::Or ? orBlank_ : rop == Rop::And ? andBlank_ : -1; }
    void ToPixels() const;

    // The drawing area's rows as kept, one after the other with no gap: InnerWidth() pixels each.
    // A row asked for to be changed is taken as drawn (see CopyScrolled), that row alone.
    Pixel* Row(int y) { return DrawBlock(0, y, innerWidth_, 1); }
    const Pixel* Row(int y) const {
        if (Indexed()) ToPixels();
        return std::as_const(pixels_).Data() + Offset(y);  // reading never waits
    }
    Color PixelAt(int x, int y) const;  // 0 outside the drawing area
    // A copy of the drawing area's pixels, row after row.
    std::vector<Pixel> Pixels() const {
        const Pixel* first = Row(0);
        return {first, first + Area()};
    }

    // The block of w x h pixels at (x, y), wholly inside the drawing area, about to be drawn: its
    // top left pixel, its rows InnerWidth() apart. What draws into a surface asks for its pixels
    // here, so a scrolling canvas knows what to put back (see CopyScrolled).
    Pixel* DrawBlock(int x, int y, int w, int h);

    // The drawing area becomes `background` scrolled down by y rows (0 <= y <= height), its
    // bottom rows wrapped round to the top: row r shows the background's row r - y, as the two
    // runs of rows copied one after the other show it. False, with nothing drawn, when the two
    // differ in size or are one surface.
    // The canvas scrolls over the same background every frame, and draws a few sprites over it:
    // while the background stays as it is, the canvas's memory holds it twice, one copy under the
    // other, and the drawing area is the window onto them that starts at the scrolled row. The
    // next scroll puts back only the blocks drawn since and moves the window, in place of copying
    // every row. Origin() is the memory row where the window starts (0 whenever it is not).
    bool CopyScrolled(const Surface& background, int y);
    int Origin() const { return origin_; }

    // The drawing area moves into memory lent for it, room for `size` pixels, at least
    // InnerWidth() x InnerHeight() (the window's picture shared with the X server, so the canvas
    // is drawn where the server reads it, with no copy a frame); its pixels go along. With room
    // for twice the drawing area, it scrolls there as in memory of its own (see CopyScrolled). The
    // surface draws there until its size changes. A copy of the surface has memory of its own.
    // Once the lender says its reader is reading the memory (BeingRead), the next drawing into the
    // surface first calls awaitReader, which returns once the reader is done.
    void KeepIn(std::shared_ptr<Pixel[]> memory, std::size_t size, std::function<void()> awaitReader = {});
    bool KeptIn(const Pixel* memory) const { return memory && pixels_.Lent() == memory; }
    // The drawing area moves back out of lent memory into memory of its own, pixels and all (the
    // window shows another surface from that memory now).
    void KeepOwn();
    void BeingRead() { pixels_.BeingRead(); }

private:
    std::size_t Offset(int y) const {
        return static_cast<std::size_t>(origin_ + y) * static_cast<std::size_t>(innerWidth_);
    }
    std::size_t Area() const { return static_cast<std::size_t>(innerWidth_) * static_cast<std::size_t>(innerHeight_); }
    void Fill(Color c);  // the whole drawing area, as pixels
    bool KeepsAsIndices(const Image& image) const;
    void Take(Image&& image);
    // New pixels of its own, the drawing area at their start: whatever it scrolled over is forgotten.
    void OwnPixels(std::vector<Pixel>&& pixels);
    void Changed();  // a new stamp: what the surface shows is not what it showed
    // Noting what is drawn while the canvas scrolls: a block of the drawing area, or all of it.
    void Note(int x, int y, int w, int h);
    void NoteAll();

    int border_;
    bool autoSize_;
    PictureStorage keep_;
    int innerWidth_ = 0;
    int innerHeight_ = 0;
    Color backColor_ = kBlack;
    bool hasPicture_ = false;
    // The pixels: the surface's own, or memory lent for them (see KeepIn).
    class PixelStore {
    public:
        PixelStore() = default;
        PixelStore(const PixelStore& other) : own_(other.Data(), other.Data() + other.Size()) {}
        PixelStore& operator=(const PixelStore& other);
        PixelStore(PixelStore&&) noexcept = default;
        PixelStore& operator=(PixelStore&&) noexcept = default;
        Pixel* Data() {
            if (beingRead_) [[unlikely]]
                AwaitReader();
            return lent_ ? lent_.get() : own_.data();
        }
        const Pixel* Data() const { return lent_ ? lent_.get() : own_.data(); }
        std::size_t Size() const { return lent_ ? lentSize_ : own_.size(); }
        const Pixel* Lent() const { return lent_.get(); }
        void Own(std::vector<Pixel>&& pixels);
        void Lend(std::shared_ptr<Pixel[]> memory, std::size_t n, std::function<void()> awaitReader);
        void BeingRead() { beingRead_ = lent_ && awaitReader_; }

    private:
        void AwaitReader();

        std::vector<Pixel> own_;
        std::shared_ptr<Pixel[]> lent_;
        std::size_t lentSize_ = 0;
        std::function<void()> awaitReader_;
        bool beingRead_ = false;
    };

    // One of the two holds the drawing area: the pixels, or an 8-bit picture's indices with the
    // palette as pixels. Turning indices into pixels changes what is kept, not what it shows, so
    // reading the rows may do it.
    mutable PixelStore pixels_;
    mutable std::vector<uint8_t> indices_;
    std::array<Pixel, 256> palette_{};
    int orBlank_ = -1, andBlank_ = -1;

    // Every change of any surface's pixels takes a new stamp from one count: a surface with the
    // stamp it had still shows what it showed, and no other surface has that stamp.
    uint64_t stamp_ = 0;

    // Scrolling (see CopyScrolled): the background laid out twice in the memory, and the stamp it
    // had then; what has been drawn into the window since the last scroll.
    struct Block {
        int X, Y, W, H;
        bool operator==(const Block&) const = default;
    };
    static constexpr std::size_t kNotedBlocks = 1024;  // more than a frame draws; beyond, all of it
    int origin_ = 0;
    const Surface* scrollsOver_ = nullptr;
    uint64_t overStamp_ = 0;
    bool drawnAll_ = false;
    std::vector<Block> drawn_;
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
