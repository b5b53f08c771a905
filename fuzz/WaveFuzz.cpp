// Sound effects on any bytes: the check of a WAVE image's header, then the decoding into the
// mixer's frames, which only an image the check passed may reach.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/WaveImage.h"
#include "platform/sdl/SdlAudio.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::vector<uint8_t> image(data, data + size);
    const bool fit = WaveImageProblem(image).empty();
    auto frames = DecodeWave(image);
    if (frames && (!fit || frames->size() % 2 != 0)) std::abort();  // stereo frames, and only fit ones
    return 0;
}
