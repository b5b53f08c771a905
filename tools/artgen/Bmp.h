// Writes the resource images as uncompressed BMP files with 8 bits per pixel and a palette, the
// form of the game's bitmap resources.
#pragma once

#include <filesystem>
#include <string>

#include "Paint.h"

namespace art {
// False (with the reason in `error`) when the file cannot be written.
bool WriteBmp(const Picture& pic, const std::filesystem::path& file, std::string& error);
}  // namespace art
