#include "core/Resources.h"

#include <algorithm>
#include <cstdint>
#include <iostream>

#include "core/Files.h"
#include "core/StbImage.h"

const Image& EmptyImage() {
    static const Image empty;
    return empty;
}

namespace {
uint32_t Le(std::span<const uint8_t> bytes, std::size_t at, int size) {
    uint32_t v = 0;
    for (int i = size - 1; i >= 0; --i) v = v << 8 | bytes[at + static_cast<std::size_t>(i)];
    return v;
}

// An uncompressed 8-bit BMP with a Windows header, read the way the general decoder reads it: the
// palette fills the room between the header and the pixels, a row is padded to four bytes, rows
// run bottom to top (a negative height has been refused with the header), and bytes missing at
// the end read as 0. An index past the palette is black. False when the picture is of another kind.
bool DecodeIndexed(std::span<const uint8_t> bytes, int w, int h, Image& out) {
    constexpr std::size_t kFileHeader = 14;
    if (bytes.size() < kFileHeader + 40) return false;
    const uint32_t offset = Le(bytes, 10, 4);
    const uint32_t header = Le(bytes, 14, 4);
    if (header != 40 && header != 56 && header != 108 && header != 124) return false;
    if (Le(bytes, 28, 2) != 8 || Le(bytes, 30, 4) != 0) return false;  // bits a pixel, compression
    if (offset > INT32_MAX || offset < kFileHeader + header) return false;
    const std::size_t paletteSize = (offset - kFileHeader - header) / 4;
    if (paletteSize == 0 || paletteSize > 256) return false;

    out.Width = w;
    out.Height = h;
    out.Pixels.clear();
    out.Palette.fill(kBlack);
    auto byte = [&](std::size_t at) -> Color { return at < bytes.size() ? bytes[at] : 0; };
    for (std::size_t i = 0; i < paletteSize; ++i) {
        const std::size_t at = kFileHeader + header + 4 * i;  // blue, green, red, unused
        out.Palette[i] = byte(at + 2) | byte(at + 1) << 8 | byte(at) << 16;
    }
    const std::size_t width = static_cast<std::size_t>(w);
    const std::size_t stride = (width + 3) / 4 * 4;
    out.Indices.assign(width * static_cast<std::size_t>(h), 0);
    for (int row = 0; row < h; ++row) {
        const std::size_t from = offset + stride * static_cast<std::size_t>(row);
        if (from >= bytes.size()) break;
        const std::size_t n = std::min(width, bytes.size() - from);
        std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(from), n,
                    out.Indices.begin() + static_cast<std::ptrdiff_t>(width * static_cast<std::size_t>(h - 1 - row)));
    }
    return true;
}
}  // namespace

bool DecodeBmp(std::span<const uint8_t> bytes, Image& out, std::string* why) {
    // The size is taken from the header before a pixel is decoded, so a header that claims a huge
    // picture costs nothing.
    int w = 0, h = 0, channels = 0;
    if (bytes.size() > static_cast<std::size_t>(INT32_MAX) ||
        !stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels)) {
        if (why) *why = "it is not a picture";
        return false;
    }
    if (w <= 0 || h <= 0 || w > kLargestPictureSide || h > kLargestPictureSide) {
        if (why)
            *why = "its header claims " + std::to_string(w) + " x " + std::to_string(h) + " pixels, more than " +
                   std::to_string(kLargestPictureSide) + " x " + std::to_string(kLargestPictureSide);
        return false;
    }
    if (DecodeIndexed(bytes, w, h, out)) return true;
    unsigned char* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 3);
    if (!data) {
        if (why) *why = std::string("it cannot be decoded (") + stbi_failure_reason() + ")";
        return false;
    }
    out.Width = w;
    out.Height = h;
    out.Indices.clear();
    out.Pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (std::size_t i = 0; i < out.Pixels.size(); ++i) {
        const unsigned char* p = data + 3 * i;
        out.Pixels[i] = static_cast<Color>(p[0]) | (static_cast<Color>(p[1]) << 8) | (static_cast<Color>(p[2]) << 16);
    }
    stbi_image_free(data);
    return true;
}

bool DecodeBmp(const std::filesystem::path& file, Image& out, std::string* why) {
    std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(file, FileLimit::Picture, why);
    return bytes && DecodeBmp(*bytes, out, why);
}

Image ResourceStore::Load(std::string_view name) {
    Image image;
    auto file = dir_ / "res" / (std::string(name) + ".bmp");
    std::string why;
    if (!DecodeBmp(file, image, &why)) {
        if (refused_.emplace(name).second)
            std::cerr << "quilmare: image " << file.string() << " cannot be used (" << why
                      << "); drawing nothing for it\n";
        return Image{};
    }
    return image;
}
