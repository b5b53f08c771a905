// Pictures on any bytes: a picture is refused with its reason, or decoded whole and no larger than
// the game takes; a header that claims a huge picture costs nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "core/Resources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    Image image;
    std::string why;
    if (!DecodeBmp(std::span<const uint8_t>(data, size), image, &why)) {
        if (why.empty()) std::abort();
        return 0;
    }
    if (image.Width <= 0 || image.Height <= 0 || image.Width > kLargestPictureSide ||
        image.Height > kLargestPictureSide ||
        image.Pixels.size() != static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height))
        std::abort();
    return 0;
}
