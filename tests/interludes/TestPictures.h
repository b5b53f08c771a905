// Small pictures for the interlude tests, and a way to put one into a game's res/ folder.
#pragma once

#include <stb/stb_image_write.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "render/Surface.h"

inline Image MakeImage(int w, int h, const std::function<Color(int, int)>& colorAt) {
    Image img;
    img.Width = w;
    img.Height = h;
    img.Pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.Pixels[static_cast<std::size_t>(y) * w + x] = colorAt(x, y);
    return img;
}

// Writes res/<name>.bmp (24 bits) into a program directory.
inline bool WriteResource(const std::filesystem::path& programDir, const std::string& name, const Image& img) {
    std::filesystem::create_directories(programDir / "res");
    std::vector<unsigned char> rgb;
    rgb.reserve(img.Pixels.size() * 3);
    for (Color c : img.Pixels) {
        rgb.push_back(static_cast<unsigned char>(c & 0xFF));
        rgb.push_back(static_cast<unsigned char>((c >> 8) & 0xFF));
        rgb.push_back(static_cast<unsigned char>((c >> 16) & 0xFF));
    }
    const std::string file = (programDir / "res" / (name + ".bmp")).string();
    return stbi_write_bmp(file.c_str(), img.Width, img.Height, 3, rgb.data()) != 0;
}
