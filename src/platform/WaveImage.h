// A complete WAVE image starts with a RIFF header naming the WAVE form.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

inline bool LooksLikeWaveImage(const std::vector<uint8_t>& image) {
    return image.size() >= 12 && std::memcmp(image.data(), "RIFF", 4) == 0 &&
           std::memcmp(image.data() + 8, "WAVE", 4) == 0;
}
