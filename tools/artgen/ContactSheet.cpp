/*
 * Lays pictures out in labelled rows and writes them as one PNG, or writes a single picture
 * enlarged. The sheet takes two passes: the first gives every picture a slot and finds the sheet's
 * size, the second paints label and pixels into the slot with the same index, so the buffer can be
 * allocated once in between. Both writers fill a tightly packed RGB buffer and hand it to stb; on
 * failure they set the error text and return false, and on success they leave the text alone.
 */
#include "ContactSheet.h"

#include <algorithm>

#include "core/Font.h"
#include "core/StbImage.h"

namespace art {
namespace {

void Label(std::vector<uint8_t>& rgb, int w, int h, int x, int y, const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        const auto& g = Glyph(static_cast<unsigned char>(text[i]));
        for (int row = 0; row < kGlyphHeight; ++row)
            for (int col = 0; col < kGlyphWidth; ++col) {
                // The leftmost column sits in the highest of the kGlyphWidth bits. The loop over s
                // then walks a 2x2 block, so one font pixel covers four sheet pixels.
                if (!((g[static_cast<size_t>(row)] >> (kGlyphWidth - 1 - col)) & 1)) continue;
                for (int s = 0; s < 4; ++s) {
                    int px = x + static_cast<int>(i) * 12 + col * 2 + (s & 1), py = y + row * 2 + (s >> 1);
                    if (px < 0 || py < 0 || px >= w || py >= h) continue;
                    uint8_t* p = &rgb[(static_cast<size_t>(py) * w + px) * 3];
                    p[0] = p[1] = p[2] = 255;
                }
            }
    }
}

}  // namespace

bool WriteContactSheet(const std::vector<Picture>& pictures, const std::filesystem::path& file, std::string& error) {
    const int gap = 12, labelH = 20, maxW = 1400;
    struct Slot {
        int x, y, scale;
    };
    std::vector<Slot> slots;
    int x = gap, y = gap, rowH = 0, width = 0;
    for (const Picture& p : pictures) {
        int scale = (p.width <= 200 && p.height <= 200) ? 2 : 1;
        // Counts the characters of the text drawn further down, at Label's 12 pixels each, so the
        // two must change together: "Dart  32x32" has 11, which makes 132 pixels, wider than the
        // doubled picture's 64.
        int label = 12 * static_cast<int>(p.name.size() + 2 + std::to_string(p.width).size() + 1 +
                                          std::to_string(p.height).size());
        int w = std::max(p.width * scale, label), h = p.height * scale + labelH;
        // Testing x > gap keeps an item too wide for any row in the row it starts, instead of
        // leaving an empty one above it.
        if (x + w + gap > maxW && x > gap) {
            x = gap;
            y += rowH + gap;
            rowH = 0;
        }
        slots.push_back({x, y, scale});
        x += w + gap;
        width = std::max(width, x);
        rowH = std::max(rowH, h);
    }
    const int height = y + rowH + gap;
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) {
            // A grey checkerboard, so the pictures' black reads as "nothing here".
            uint8_t v = ((i / 8 + j / 8) & 1) ? 58 : 46;
            uint8_t* p = &rgb[(static_cast<size_t>(j) * width + i) * 3];
            p[0] = p[1] = p[2] = v;
        }
    for (size_t k = 0; k < pictures.size(); ++k) {
        const Picture& p = pictures[k];
        const Slot s = slots[k];
        Label(rgb, width, height, s.x, s.y, p.name + "  " + std::to_string(p.width) + "x" + std::to_string(p.height));
        for (int j = 0; j < p.height * s.scale; ++j)
            for (int i = 0; i < p.width * s.scale; ++i) {
                // Integer division repeats source pixels: at scale 2, columns 0 and 1 both read
                // source column 0.
                uint32_t c = p.At(i / s.scale, j / s.scale);
                uint8_t* d = &rgb[(static_cast<size_t>(s.y + labelH + j) * width + s.x + i) * 3];
                // The colour holds red in its lowest byte, then green and blue; the top byte is
                // dropped.
                d[0] = static_cast<uint8_t>(c), d[1] = static_cast<uint8_t>(c >> 8),
                d[2] = static_cast<uint8_t>(c >> 16);
            }
    }
    if (!stbi_write_png(file.string().c_str(), width, height, 3, rgb.data(), width * 3)) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

bool WriteZoomed(const Picture& p, int scale, const std::filesystem::path& file, std::string& error) {
    const int w = p.width * scale, h = p.height * scale;
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            uint32_t c = p.At(i / scale, j / scale);
            uint8_t* d = &rgb[(static_cast<size_t>(j) * w + i) * 3];
            d[0] = static_cast<uint8_t>(c), d[1] = static_cast<uint8_t>(c >> 8), d[2] = static_cast<uint8_t>(c >> 16);
        }
    if (!stbi_write_png(file.string().c_str(), w, h, 3, rgb.data(), w * 3)) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace art
