#include "core/Resources.h"

#include <cstdio>
#include <iostream>

#include "core/StbImage.h"

const Image& EmptyImage() {
    static const Image empty;
    return empty;
}

bool DecodeBmp(const std::filesystem::path& file, Image& out) {
    int w = 0, h = 0, channels = 0;
    unsigned char* data = stbi_load(file.string().c_str(), &w, &h, &channels, 3);
    if (!data) return false;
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

const Image& ResourceStore::Load(std::string_view name) {
    if (auto it = cache_.find(name); it != cache_.end()) return it->second;
    Image image;
    auto file = dir_ / "res" / (std::string(name) + ".bmp");
    if (!DecodeBmp(file, image)) {
        std::cerr << "quilmare: image " << file.string() << " is missing or unreadable; drawing nothing for it\n";
        image = Image{};
    }
    return cache_.emplace(std::string(name), std::move(image)).first->second;
}
