// The desktop icons: the player's ship over a rounded square of night sky, as RGBA PNG files
// named SIZE.png (16.png, 32.png, ...) for the icon theme's size folders.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace art {
// The sizes the desktop asks for; every one is drawn from the ship's design at that size, not scaled
// down from a bigger picture, so the small ones stay crisp.
inline const std::vector<int> kIconSizes{16, 32, 48, 64, 128, 256};

bool WriteIcons(const std::filesystem::path& dir, std::string& error);
}  // namespace art
