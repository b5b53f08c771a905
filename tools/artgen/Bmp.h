// Writes the resource images as uncompressed 24-bit BMP files, the form the game's loader reads.
#pragma once

#include <filesystem>
#include <string>

#include "Paint.h"

namespace art {
// False (with the reason in `error`) when the file cannot be written.
bool WriteBmp(const Picture& pic, const std::filesystem::path& file, std::string& error);
}  // namespace art
