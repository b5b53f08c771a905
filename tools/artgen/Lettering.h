// Lettering from the game's 5 x 7 bitmap font, enlarged with smoothed diagonals into a shape that
// the painter can shade, outline and light like any other body.
#pragma once

#include <string_view>
#include <vector>

#include "Paint.h"

namespace art {

struct TextShape {
    int width = 0, height = 0;  // pixels, margins included
    float margin = 0;
    std::vector<float> dist;  // signed distance in pixels, negative inside
    // The text as a shape with its top-left corner (margin included) at (x, y) of a scale-1 canvas.
    Sdf At(float x, float y) const;
};

// scale: pixels per font pixel; slant: horizontal shift per pixel row (italics); tracking: extra
// font pixels between letters; weight: pixels added to every stroke on each side.
TextShape MakeText(std::string_view text, float scale, float slant = 0.0f, int tracking = 0, float margin = 4.0f,
                   float weight = 0.0f);

}  // namespace art
