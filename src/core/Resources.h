// Bitmap resources: BMP files in res/ of the program's directory, by resource name ("101", "Chr",
// ...). Each is read from its file whenever it is asked for (a stage setup, a boss's arrival or
// death, never a frame) and handed over whole to the surface that shows it, so no second copy of
// a picture is kept. A missing or unreadable one is the empty image, said once on stderr.
#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "core/Surface.h"

class ResourceStore {
public:
    void SetDirectory(std::filesystem::path programDir) {
        dir_ = std::move(programDir);
        refused_.clear();
    }
    Image Load(std::string_view name);
    Image Load(int id) { return Load(std::to_string(id)); }

private:
    std::filesystem::path dir_;
    std::set<std::string, std::less<>> refused_;  // said on stderr already
};

// The widest and tallest picture the game decodes; a larger one is refused from its header.
inline constexpr int kLargestPictureSide = 4096;

// Decodes a BMP: an uncompressed 8-bit one into its palette indices and palette, any other kind
// (24-bit, fewer bits, ...) into 0x00BBGGRR pixels; false (and *why) when it is not one, or is
// larger than kLargestPictureSide either way. The file is read through the file module
// with its limit for pictures.
bool DecodeBmp(std::span<const uint8_t> bytes, Image& out, std::string* why = nullptr);
bool DecodeBmp(const std::filesystem::path& file, Image& out, std::string* why = nullptr);

const Image& EmptyImage();
