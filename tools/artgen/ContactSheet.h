// One PNG with every picture of the set side by side, each labelled with its resource name.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "Paint.h"

namespace art {
bool WriteContactSheet(const std::vector<Picture>& pictures, const std::filesystem::path& file, std::string& error);
// One picture enlarged `scale` times, for a close look at its pixels.
bool WriteZoomed(const Picture& picture, int scale, const std::filesystem::path& file, std::string& error);
}  // namespace art
