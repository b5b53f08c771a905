// The replay parser on any bytes at all: it refuses or reads, within the bytes given, and what it
// reads writes back to the same replay. The bytes are tried as they are and once more with a
// checksum made for them, so that what lies under the checksum is reached too.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "app/ReplayFile.h"

namespace {
void Try(std::span<const uint8_t> bytes) {
    std::string why;
    auto replay = DecodeReplay(bytes, why);
    if (!replay) {
        if (why.empty()) std::abort();  // a refusal always says why
        return;
    }
    // Compared as bytes: a checkpoint's power may be any float, NaN too, which equals nothing.
    const std::vector<uint8_t> written = EncodeReplay(*replay);
    std::string again;
    auto back = DecodeReplay(written, again);
    if (!back || EncodeReplay(*back) != written) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::span<const uint8_t> bytes(data, size);
    Try(bytes);
    std::vector<uint8_t> sealed(bytes.begin(), bytes.end());
    const Sha256Digest sum = Sha256(sealed);
    sealed.insert(sealed.end(), sum.begin(), sum.end());
    Try(sealed);
    return 0;
}
