#include "Bmp.h"

#include <cstdint>
#include <fstream>
#include <vector>

#include "Palette.h"
#include "core/Files.h"

namespace art {
namespace {
void Put16(std::vector<uint8_t>& b, uint32_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
}  // namespace

bool WriteBmp(const Picture& pic, const std::filesystem::path& file, std::string& error) {
    // 8 bits per pixel with a 256-entry palette, rows bottom-up and padded to four bytes.
    Picture copy = pic;
    const Indexed ix = ReduceToPalette(copy);
    const uint32_t rowBytes = (static_cast<uint32_t>(pic.width) + 3) & ~3u;
    const uint32_t imageBytes = rowBytes * static_cast<uint32_t>(pic.height);
    const uint32_t offset = 54 + 256 * 4;
    std::vector<uint8_t> b;
    b.reserve(offset + imageBytes);
    b.push_back('B');
    b.push_back('M');
    Put32(b, offset + imageBytes);
    Put32(b, 0);
    Put32(b, offset);
    Put32(b, 40);
    Put32(b, static_cast<uint32_t>(pic.width));
    Put32(b, static_cast<uint32_t>(pic.height));  // positive: rows stored bottom-up
    Put16(b, 1);
    Put16(b, 8);
    Put32(b, 0);  // no compression
    Put32(b, imageBytes);
    Put32(b, 2835);  // 72 dpi
    Put32(b, 2835);
    Put32(b, 256);
    Put32(b, 0);
    for (uint32_t c : ix.palette) {  // 0x00BBGGRR to blue, green, red, reserved
        b.push_back(static_cast<uint8_t>(c >> 16));
        b.push_back(static_cast<uint8_t>(c >> 8));
        b.push_back(static_cast<uint8_t>(c));
        b.push_back(0);
    }
    for (int y = pic.height - 1; y >= 0; --y) {
        for (int x = 0; x < pic.width; ++x) b.push_back(ix.index[static_cast<size_t>(y) * pic.width + x]);
        for (uint32_t pad = static_cast<uint32_t>(pic.width); pad < rowBytes; ++pad) b.push_back(0);
    }
    // Replaced at once, so a failed run never leaves half a picture.
    std::string why;
    if (!WriteFileAtomic(file, b, &why)) {
        error = "cannot replace " + file.string() + ": " + why;
        return false;
    }
    return true;
}

}  // namespace art
