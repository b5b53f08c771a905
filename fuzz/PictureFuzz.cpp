// Pictures on any bytes: a picture is refused with its reason, or decoded whole (its pixels, or an
// 8-bit one's indices) and no larger than the game takes; a header that claims a huge picture
// costs nothing. Either kind goes onto a surface and back out through the block transfer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <utility>

#include "core/Resources.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    Image image;
    std::string why;
    if (!DecodeBmp(std::span<const uint8_t>(data, size), image, &why)) {
        if (why.empty()) std::abort();
        return 0;
    }
    const std::size_t area = static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height);
    if (image.Width <= 0 || image.Height <= 0 || image.Width > kLargestPictureSide ||
        image.Height > kLargestPictureSide || (image.Indexed() ? image.Indices.size() : image.Pixels.size()) != area ||
        (image.Indexed() && !image.Pixels.empty()))
        std::abort();
    Surface sheet(PictureStorage::Indices);
    sheet.SetPicture(std::move(image));
    Surface canvas(64, 64);
    BitBlt(canvas, -3, -3, 70, 70, sheet, sheet.InnerWidth() / 2, sheet.InnerHeight() / 2, Rop::Or);
    return 0;
}
