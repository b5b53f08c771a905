/*
 * Turns a full-colour picture into 8-bit indices plus a palette of up to 256 entries. Colours
 * other than pure black and white are counted in a histogram; if more than 254 are found, median
 * cut merges them into 254 averages. Each counted colour is then matched to its nearest entry, and
 * the picture is rewritten from the same table as the indices, so the two agree.
 */
#include "Palette.h"

#include <algorithm>
#include <map>

namespace art {
namespace {

// Pixels are 0x00BBGGRR, so k = 0 is red, 1 green and 2 blue.
int Ch(uint32_t c, int k) {
    return static_cast<int>((c >> (8 * k)) & 0xFF);
}

struct Entry {
    uint32_t colour;
    long long count;
};

// Median cut: split the box with the widest spread of colour (by pixels) until there are `want`.
std::vector<uint32_t> MedianCut(std::vector<Entry> colours, size_t want) {
    std::vector<std::vector<Entry>> boxes;
    boxes.push_back(std::move(colours));
    while (boxes.size() < want) {
        size_t best = boxes.size();
        long long bestScore = 0;
        int bestChannel = 0;
        for (size_t b = 0; b < boxes.size(); ++b) {
            if (boxes[b].size() < 2) continue;
            long long pixels = 0;
            for (const Entry& e : boxes[b]) pixels += e.count;
            for (int k = 0; k < 3; ++k) {
                int lo = 255, hi = 0;
                for (const Entry& e : boxes[b]) lo = std::min(lo, Ch(e.colour, k)), hi = std::max(hi, Ch(e.colour, k));
                // Squared spread times pixels: a spread of 10 over 100 pixels (10000) beats 5 over
                // 300 (7500).
                long long score = static_cast<long long>(hi - lo) * (hi - lo) * pixels;
                if (score > bestScore) bestScore = score, best = b, bestChannel = k;
            }
        }
        if (best == boxes.size()) break;  // every box holds a single colour
        std::vector<Entry>& box = boxes[best];
        std::sort(box.begin(), box.end(), [k = bestChannel](const Entry& x, const Entry& y) {
            int a = Ch(x.colour, k), b = Ch(y.colour, k);
            // Ties fall back to the whole colour, so the order, and with it the cut, is
            // deterministic.
            return a != b ? a < b : x.colour < y.colour;
        });
        long long total = 0, run = 0;
        for (const Entry& e : box) total += e.count;
        size_t cut = 1;
        // Stopping one short of the end leaves both halves non-empty: counts 1, 1, 5 cut after the
        // second entry.
        for (size_t i = 0; i + 1 < box.size(); ++i) {
            run += box[i].count;
            cut = i + 1;
            if (2 * run >= total) break;
        }
        std::vector<Entry> upper(box.begin() + static_cast<std::ptrdiff_t>(cut), box.end());
        box.resize(cut);
        // This may reallocate boxes and leave the reference `box` dangling, so it comes last.
        boxes.push_back(std::move(upper));
    }
    std::vector<uint32_t> out;
    for (const auto& box : boxes) {
        long long sum[3] = {0, 0, 0}, n = 0;
        for (const Entry& e : box) {
            for (int k = 0; k < 3; ++k) sum[k] += Ch(e.colour, k) * e.count;
            n += e.count;
        }
        uint32_t c = 0;
        // Adding n / 2 rounds to nearest: a sum of 35 over 3 pixels gives 12, not 11.
        for (int k = 0; k < 3; ++k) c |= static_cast<uint32_t>((sum[k] + n / 2) / n) << (8 * k);
        if (c == 0) c = 0x040303;  // a drawn pixel never turns into the transparent black
        out.push_back(c);
    }
    return out;
}

}  // namespace

Indexed ReduceToPalette(Picture& pic) {
    std::map<uint32_t, long long> histogram;
    for (uint32_t c : pic.pixels)
        if (c != 0x000000 && c != 0xFFFFFF) ++histogram[c];
    std::vector<Entry> colours;
    for (const auto& [c, n] : histogram) colours.push_back({c, n});
    std::vector<uint32_t> chosen =
        colours.size() <= 254 ? [&] {
            std::vector<uint32_t> all;
            for (const Entry& e : colours) all.push_back(e.colour);
            return all;
        }()
                              : MedianCut(colours, 254);
    Indexed out;
    out.palette[0] = 0x000000;
    out.palette[1] = 0xFFFFFF;
    // Entries past the chosen colours stay zero.
    for (size_t i = 0; i < chosen.size(); ++i) out.palette[i + 2] = chosen[i];
    const size_t used = chosen.size() + 2;
    std::map<uint32_t, uint8_t> lookup{{0x000000, 0}, {0xFFFFFF, 1}};
    for (const Entry& e : colours) {
        // The search skips entries 0 and 1, so a near-black such as 0x010101 cannot become the
        // transparent black.
        size_t best = 2;
        long long bestD = -1;
        for (size_t i = 2; i < used; ++i) {
            long long d = 0;
            for (int k = 0; k < 3; ++k) {
                long long diff = Ch(e.colour, k) - Ch(out.palette[i], k);
                d += diff * diff * (k == 1 ? 4 : (k == 0 ? 3 : 2));  // eyes care most for green
            }
            if (bestD < 0 || d < bestD) bestD = d, best = i;
        }
        lookup[e.colour] = static_cast<uint8_t>(best);
    }
    out.index.resize(pic.pixels.size());
    for (size_t i = 0; i < pic.pixels.size(); ++i) {
        // The histogram covered every pixel, so this finds an existing key; a missing one would
        // silently become index 0.
        out.index[i] = lookup[pic.pixels[i]];
        pic.pixels[i] = out.palette[out.index[i]];
    }
    return out;
}

}  // namespace art
