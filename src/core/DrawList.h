// A frame's drawing kept as it was made: every transfer, pixel, text, fill and scroll made on the
// canvas, in order, each marked with the thing of play it draws (a bullet's slot, an enemy's, a
// star's). Played back as it stands it draws the canvas again, pixel for pixel; played back with
// every thing moved on by part of its move to the next frame, it draws the pictures the window
// shows between two frames (smooth motion), from nothing but what the frame itself drew.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Surface.h"

// What a drawing draws. Other covers everything that stays where the frame put it (the gauge,
// the banners, the score line, the flash of a hit).
enum class Drawn : uint8_t { Other, Background, Star, MyShot, Ship, Enemy, EneShot, Trail, Bom };

struct DrawnThing {
    Drawn What = Drawn::Other;
    uint8_t Slot = 0;  // in its table; a trail's is its bullet's
    uint8_t Part = 0;  // a trail's image, 0 newest
    bool operator==(const DrawnThing&) const = default;
};

enum class DrawOp : uint8_t { Transfer, Pixel, Text, Fill, Scroll };

struct Drawing {
    DrawOp Op = DrawOp::Transfer;
    DrawnThing Thing;
    Rop Raster = Rop::Copy;
    bool Bold = false;                // Text
    int X = 0, Y = 0;                 // where it lands; Scroll: Y is the row the background starts at
    int W = 0, H = 0;                 // Transfer: the block
    int SX = 0, SY = 0;               // Transfer: the block's place in the source
    std::size_t TextAt = 0;           // Text: its letters in the list's text
    std::size_t TextLength = 0;       //
    const Surface* Source = nullptr;  // Transfer, Scroll
    Color Colour = 0;                 // Pixel, Text, Fill
};

class DrawList {
public:
    // Empties the list; its memory stays, so a frame's recording allocates nothing once warm.
    void Clear() {
        drawings_.clear();
        text_.clear();
        Now = {};
    }
    const std::vector<Drawing>& Drawings() const { return drawings_; }
    std::string_view TextOf(const Drawing& d) const { return std::string_view(text_).substr(d.TextAt, d.TextLength); }
    // The list draws a whole picture by itself: its first drawing covers every pixel of a canvas
    // of this size, so nothing from before it shows through.
    bool Whole(int width, int height) const;

    // Noted by the surface's drawing operations.
    void Transfer(int dx, int dy, int w, int h, const Surface& src, int sx, int sy, Rop rop);
    void Pixel(int x, int y, Color c);
    void Text(int x, int y, Color c, bool bold, std::string_view text);
    void Fill(Color c);
    void Scroll(const Surface& background, int y);

    // What the drawing made next draws (see DrawingOf).
    DrawnThing Now;

private:
    void Add(Drawing d);
    std::vector<Drawing> drawings_;
    std::string text_;
};

// While it lives, what is drawn on `canvas` is marked as drawing `thing`, when the canvas's drawing
// is being kept; afterwards the mark is what it was.
class DrawingOf {
public:
    DrawingOf(Surface& canvas, DrawnThing thing);
    ~DrawingOf();
    DrawingOf(const DrawingOf&) = delete;
    DrawingOf& operator=(const DrawingOf&) = delete;

private:
    DrawList* list_;
    DrawnThing before_;
};
// The mark the canvas's drawing has now (Other when it is not being kept).
DrawnThing DrawingNow(const Surface& canvas);

// Where a drawing goes when it is played back: moved by (DX, DY) (a scroll: its row by DY), or
// left out.
struct Moved {
    int DX = 0, DY = 0;
    bool Shown = true;
};

// Plays the list's drawings onto `onto` in order, each moved as `move` says (a callable taking a
// const Drawing& and giving a Moved). The surfaces the list drew from must be as they were.
template <class Move>
void PlayBack(const DrawList& list, Surface& onto, Move&& move);
void PlayBack(const DrawList& list, Surface& onto);

// One drawing played onto `onto`, moved.
void PlayDrawing(const DrawList& list, const Drawing& d, Surface& onto, Moved m);

template <class Move>
void PlayBack(const DrawList& list, Surface& onto, Move&& move) {
    for (const Drawing& d : list.Drawings()) {
        const Moved m = move(d);
        if (m.Shown) PlayDrawing(list, d, onto, m);
    }
}

// Told of every picture the window is given while smooth motion is on, for a scripted session's
// log of them: where each thing was drawn (its first drawing's place; a scroll's row as Y).
struct PlacedThing {
    DrawnThing Thing;
    int X = 0, Y = 0;
};
struct PictureLog {
    virtual ~PictureLog() = default;
    // A frame's own picture at `clock` (the game's), and whether it is the canvas's pixel for pixel.
    virtual void Frame(uint32_t clock, bool sameAsCanvas, const std::vector<PlacedThing>& things) = 0;
    // A picture between two frames, `fraction` of the way from the last to the next.
    virtual void Between(uint32_t clock, double fraction, const std::vector<PlacedThing>& things) = 0;
};
