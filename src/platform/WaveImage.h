// A complete WAVE image starts with a RIFF header naming the WAVE form; the effects the game plays
// are sampled at a rate a sound card plays without a conversion of absurd cost.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

inline constexpr uint32_t kLowestWaveRate = 8000;
inline constexpr uint32_t kHighestWaveRate = 192000;

inline bool LooksLikeWaveImage(std::span<const uint8_t> image) {
    return image.size() >= 12 && std::memcmp(image.data(), "RIFF", 4) == 0 &&
           std::memcmp(image.data() + 8, "WAVE", 4) == 0;
}

// What makes a WAVE image unfit to play, or an empty string: it must be one, its format chunk must
// come before its data and give a sample rate from 8 to 192 kHz (a 1 Hz effect would be stretched
// to hours), and no chunk up to the data may claim more bytes than the image holds (the decoder
// would make room for all it claims).
inline std::string WaveImageProblem(std::span<const uint8_t> image) {
    if (!LooksLikeWaveImage(image)) return "it is not a WAVE image";
    auto le32 = [&](std::size_t at) {
        return static_cast<uint32_t>(image[at]) | (static_cast<uint32_t>(image[at + 1]) << 8) |
               (static_cast<uint32_t>(image[at + 2]) << 16) | (static_cast<uint32_t>(image[at + 3]) << 24);
    };
    bool format = false;
    for (std::size_t at = 12; image.size() - at >= 8;) {
        const std::string id(reinterpret_cast<const char*>(image.data() + at), 4);
        const uint32_t size = le32(at + 4);
        if (size > image.size() - at - 8) return "its " + id + " chunk claims more bytes than the file holds";
        if (id == "fmt ") {
            if (size < 16) return "its format chunk is cut short";
            const uint32_t rate = le32(at + 12);
            if (rate < kLowestWaveRate || rate > kHighestWaveRate)
                return "its sample rate of " + std::to_string(rate) + " Hz is outside 8 to 192 kHz";
            format = true;
        } else if (id == "data") {
            return format ? std::string() : "its data comes before its format chunk";
        }
        // Chunks are padded to an even length; the last one may lack its pad.
        at += 8 + static_cast<std::size_t>(size) + (size & 1);
        if (at > image.size()) break;
    }
    return format ? "it has no data chunk" : "it has no format chunk";
}
