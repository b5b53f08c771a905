#include "core/Resources.h"

#include <cstdint>
#include <iostream>

#include "core/Files.h"
#include "core/StbImage.h"

const Image& EmptyImage() {
    static const Image empty;
    return empty;
}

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
    unsigned char* data = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 3);
    if (!data) {
        if (why) *why = std::string("it cannot be decoded (") + stbi_failure_reason() + ")";
        return false;
    }
    out.Width = w;
    out.Height = h;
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

const Image& ResourceStore::Load(std::string_view name) {
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    Image image;
    auto file = dir_ / "res" / (std::string(name) + ".bmp");
    std::string why;
    if (!DecodeBmp(file, image, &why)) {
        std::cerr << "quilmare: image " << file.string() << " cannot be used (" << why << "); drawing nothing for it\n";
        image = Image{};
    }
    return cache_.emplace(std::string(name), std::move(image)).first->second;
}
