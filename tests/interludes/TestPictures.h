// Small pictures for the interlude tests, and a way to put one into a game's res/ folder.
#pragma once

#include <stb/stb_image_write.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/Surface.h"
#include "interludes/StaffText.h"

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

// Passes of the ending, counted from 1.
constexpr int kFirstLinePass = 110;
constexpr int kLogoPass = 1030;
constexpr int kLastScrollPass = 1340;

// The roll as it must look after pass `pass`: every line printed so far and the logo, each moved up
// one pixel a pass from its printing pass until the roll comes to rest.
inline Surface ExpectedRoll(const StaffTextTable& text, const Surface& logo, int pass) {
    Surface roll(320, 700);
    roll.SetBackColor(kBlack);
    roll.ForeColor = kBlue;
    roll.FontBold = true;
    const int scrolledUntil = std::min(pass, kLastScrollPass);
    for (int k = 0; k < kRollLines; ++k) {
        const int printed = kFirstLinePass + 30 * k;
        if (pass < printed) break;
        // A line too long for the panel is printed in rows, as the ending prints it.
        const std::vector<std::string> rows = RollRows(text[static_cast<std::size_t>(k)]);
        for (std::size_t r = 0; r < rows.size(); ++r) {
            roll.CurrentX = 40;
            roll.CurrentY = 490 - (scrolledUntil - printed + 1) + kRollRowSpacing * static_cast<int>(r);
            Print(roll, rows[r]);
        }
    }
    if (pass >= kLogoPass) BitBlt(roll, 0, 490 - (scrolledUntil - kLogoPass + 1), 192, 50, logo, 0, 0, Rop::Copy);
    return roll;
}
