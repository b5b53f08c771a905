// The resources are 8 bits per pixel: each picture is reduced to a palette of at most 256 colours.
// Black and white keep their own entries and nothing else maps onto black, so a sprite's drawn
// pixels stay drawn and every mask stays exactly black and white.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "Paint.h"

namespace art {

struct Indexed {
    std::array<uint32_t, 256> palette{};  // 0x00BBGGRR
    std::vector<uint8_t> index;           // one per pixel, rows top to bottom
};

// Replaces the picture's colours by their palette colours and returns the indexed form.
Indexed ReduceToPalette(Picture& pic);

}  // namespace art
