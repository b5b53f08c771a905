/*
 * Turns drawing calls into a list of records and plays that list back onto a surface. Each
 * recording method fills in one Drawing and passes it to Add, which stamps it with the current
 * mark, Now; DrawingOf sets that mark for a scope. PlayBack goes through the records in order and
 * hands each to PlayDrawing, which repeats the operation at its place plus an offset.
 */
#include "core/DrawList.h"

#include <utility>

void DrawList::Add(Drawing d) {
    d.Thing = Now;
    drawings_.push_back(d);
}

void DrawList::Transfer(int dx, int dy, int w, int h, const Surface& src, int sx, int sy, Rop rop) {
    Drawing d;
    d.Op = DrawOp::Transfer;
    d.Raster = rop;
    d.X = dx;
    d.Y = dy;
    d.W = w;
    d.H = h;
    d.SX = sx;
    d.SY = sy;
    // Only the address is kept, so the source surface must outlive the list's use of it.
    d.Source = &src;
    Add(d);
}

void DrawList::Pixel(int x, int y, Color c) {
    Drawing d;
    d.Op = DrawOp::Pixel;
    d.X = x;
    d.Y = y;
    d.Colour = c;
    Add(d);
}

void DrawList::Text(int x, int y, Color c, bool bold, std::string_view text) {
    Drawing d;
    d.Op = DrawOp::Text;
    d.X = x;
    d.Y = y;
    d.Colour = c;
    d.Bold = bold;
    // An offset, taken before the append, stays valid when text_ grows and moves its memory; a
    // view would not.
    d.TextAt = text_.size();
    d.TextLength = text.size();
    text_.append(text);
    Add(d);
}

void DrawList::Fill(Color c) {
    Drawing d;
    d.Op = DrawOp::Fill;
    d.Colour = c;
    Add(d);
}

void DrawList::Scroll(const Surface& background, int y) {
    Drawing d;
    d.Op = DrawOp::Scroll;
    d.Y = y;
    d.Source = &background;
    Add(d);
    drawings_.back().Thing = {Drawn::Background};  // a scroll is the background, whoever scrolls it
}

bool DrawList::Whole(int width, int height) const {
    if (drawings_.empty()) return false;
    const Drawing& d = drawings_.front();
    switch (d.Op) {
        case DrawOp::Fill:
        case DrawOp::Scroll:
            return true;
        case DrawOp::Transfer: {
            // A copy whose block, and the source's pixels under it, reach over the whole canvas.
            if (d.Raster != Rop::Copy || !d.Source || d.X > 0 || d.Y > 0) return false;
            if (d.X + d.W < width || d.Y + d.H < height) return false;
            // With X = -8 and SX = 0, left is 8, so the source must be at least width + 8 pixels
            // wide.
            const int left = d.SX - d.X, top = d.SY - d.Y;  // the source pixel that lands on (0, 0)
            return left >= 0 && top >= 0 && left + width <= d.Source->InnerWidth() &&
                   top + height <= d.Source->InnerHeight();
        }
        default:
            return false;
    }
}

DrawingOf::DrawingOf(Surface& canvas, DrawnThing thing) : list_(canvas.Recording) {
    if (!list_) return;
    // Saving the old mark lets these scopes nest, as long as they end in reverse order.
    before_ = list_->Now;
    list_->Now = thing;
}

DrawingOf::~DrawingOf() {
    if (list_) list_->Now = before_;
}

DrawnThing DrawingNow(const Surface& canvas) {
    return canvas.Recording ? canvas.Recording->Now : DrawnThing{};
}

void PlayDrawing(const DrawList& list, const Drawing& d, Surface& onto, Moved m) {
    switch (d.Op) {
        case DrawOp::Transfer:
            BitBlt(onto, d.X + m.DX, d.Y + m.DY, d.W, d.H, *d.Source, d.SX, d.SY, d.Raster);
            break;
        case DrawOp::Pixel:
            SetPixelV(onto, d.X + m.DX, d.Y + m.DY, d.Colour);
            break;
        case DrawOp::Text:
            onto.CurrentX = d.X + m.DX;
            onto.CurrentY = d.Y + m.DY;
            onto.ForeColor = d.Colour;
            onto.FontBold = d.Bold;
            Print(onto, list.TextOf(d));
            break;
        case DrawOp::Fill:
            onto.SetBackColor(d.Colour);
            break;
        case DrawOp::Scroll: {
            const int h = onto.InnerHeight();
            // The remainder of a negative number is negative in C++, hence the second step: with h
            // = 480, row -5 becomes 475. An h of 0 would divide by zero.
            const int y = h > 0 ? ((d.Y + m.DY) % h + h) % h : 0;
            if (!onto.CopyScrolled(*d.Source, y)) {
                const int w = onto.InnerWidth();
                // The source's first h - y rows land at row y, and its last y rows wrap round to
                // the top.
                BitBlt(onto, 0, y, w, h - y, *d.Source, 0, 0, Rop::Copy);
                BitBlt(onto, 0, 0, w, y, *d.Source, 0, h - y, Rop::Copy);
            }
            break;
        }
    }
}

void PlayBack(const DrawList& list, Surface& onto) {
    PlayBack(list, onto, [](const Drawing&) { return Moved{}; });
}
