// Scores.DAT's head on any bytes: four little-endian fields from its first 16 bytes, zeros for what
// is missing, nothing beyond read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "app/App.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const HiScoreRec r = DecodeHiScores(std::span<const uint8_t>(data, size));
    const int32_t fields[] = {r.EasyHi, r.NormalHi, r.HardHi, r.AttackHi};
    for (std::size_t i = 0; i < 16; ++i) {
        const auto byte = static_cast<uint8_t>(static_cast<uint32_t>(fields[i / 4]) >> (8 * (i % 4)));
        if (byte != (i < size ? data[i] : 0)) std::abort();
    }
    return 0;
}
