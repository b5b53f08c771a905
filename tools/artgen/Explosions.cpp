// Explosions: six frames of a fireball that flashes white, swells through yellow and orange, and
// breaks into a ring of embers and dark red smoke. Drawn on black, as they are ORed onto the canvas.
// The 128-pixel sheet is the one a boss dies in (and the gunships): its fireball starts large,
// fills the cell, and burns on through the last frame, with blasts breaking out round it one after
// another, so the six frames read as a chain of explosions rather than one that fades.
#include <cmath>

#include "Sheets.h"

namespace art {

namespace {

const Ramp& Fire() {
    static const Ramp r =
        MakeRamp({0x000000, 0x300404, 0x701008, 0xB82808, 0xF05810, 0xFF9820, 0xFFD850, 0xFFFFC0, 0xFFFFFF});
    return r;
}

constexpr float kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

}  // namespace

Picture MakeExplosions(const std::string& name, int cell, uint32_t seed) {
    Picture pic = MakePicture(name, cell * 6, cell);
    const float s = static_cast<float>(cell);
    Rng rng(seed);
    // Debris: the same sparks in every frame, flying further out.
    struct Spark {
        float angle, speed, size;
    };
    std::vector<Spark> sparks;
    int count = cell / 4 + 6;
    for (int i = 0; i < count; ++i)
        sparks.push_back({rng.Range(0, 6.2832f), rng.Range(0.22f, 0.4f), rng.Range(0.6f, 1.4f)});
    // Lumps of the fireball: a few sub-blasts around the centre give it a ragged outline.
    struct Blob {
        float x, y, r;
    };
    std::vector<Blob> blobs;
    for (int i = 0; i < 5; ++i) {
        float a = rng.Range(0, 6.2832f), d = rng.Range(0.08f, 0.2f);
        blobs.push_back({0.5f + std::cos(a) * d, 0.5f + std::sin(a) * d, rng.Range(0.1f, 0.17f)});
    }
    // The big sheet's chain: blasts off the centre, each flaring in its own frames.
    struct Blast {
        float x, y, r;
        int from;
    };
    std::vector<Blast> chain;
    const bool big = cell >= 128;
    if (big) {
        for (int i = 0; i < 4; ++i) {
            float a = rng.Range(0, 6.2832f) + static_cast<float>(i) * 1.57f, d = rng.Range(0.2f, 0.27f);
            chain.push_back({0.5f + std::cos(a) * d, 0.5f + std::sin(a) * d, rng.Range(0.12f, 0.17f), 1 + i});
        }
    }
    const uint32_t noiseSeed = seed * 7u + 3u;
    for (int f = 0; f < 6; ++f) {
        const float t = static_cast<float>(f) / 5.0f;
        const float radius = big ? 0.3f + 0.15f * std::sqrt(t) : 0.16f + 0.31f * std::sqrt(t);  // of the cell
        const float peak = big ? 1.6f - 0.65f * t : 1.45f - 1.0f * t;
        const float cooling = big ? 0.7f : 0.45f;  // from this part of the run the centre burns out
        for (int y = 0; y < cell; ++y)
            for (int x = 0; x < cell; ++x) {
                float u = (static_cast<float>(x) + 0.5f) / s, v = (static_cast<float>(y) + 0.5f) / s;
                // The fireball: a ragged ball of lumps, churned by turbulence from frame to frame.
                float r = std::hypot(u - 0.5f, v - 0.5f) / radius;
                for (const Blob& b : blobs) {
                    float bx = 0.5f + (b.x - 0.5f) * (0.8f + 1.2f * t), by = 0.5f + (b.y - 0.5f) * (0.8f + 1.2f * t);
                    r = std::min(r, std::hypot(u - bx, v - by) / (b.r * (0.55f + 0.9f * std::sqrt(t))));
                }
                if (r > 1.6f) continue;
                float n =
                    Fbm(u * 5.0f + static_cast<float>(f) * 0.9f, v * 5.0f - static_cast<float>(f) * 0.7f, noiseSeed, 4);
                r += (n - 0.5f) * (0.6f + 0.8f * t);
                float heat = (1.0f - r) * peak;
                // A chained blast flashes in its first frame and burns down over the next two.
                for (const Blast& b : chain) {
                    const int age = f - b.from;
                    if (age < 0 || age > 2) continue;
                    const float rb = std::hypot(u - b.x, v - b.y) / (b.r * (0.8f + 0.35f * static_cast<float>(age))) +
                                     (n - 0.5f) * 0.5f;
                    heat = std::max(heat, (1.0f - rb) * (1.5f - 0.45f * static_cast<float>(age)));
                }
                // Large blasts throw a shock ring that runs ahead of the fire.
                if (cell >= 64 && f >= 1 && f <= 4) {
                    float ring = 0.2f + 0.3f * t + (n - 0.5f) * 0.06f;
                    float off = std::fabs(std::hypot(u - 0.5f, v - 0.5f) - ring) / 0.03f;
                    float broken = std::clamp(n * 2.2f - 0.7f, 0.0f, 1.0f);
                    if (off < 1.0f) heat = std::max(heat, (1.0f - off) * (0.95f - 0.8f * t) * broken);
                }
                // Burning out: the centre cools first, leaving a broken ring of flame and smoke.
                float r0 = std::hypot(u - 0.5f, v - 0.5f) / radius;
                heat -= std::max(0.0f, t - cooling) * 2.2f * std::max(0.0f, 0.9f - r0);
                // Nothing reaches the cell's edges.
                float edge = 0.5f - std::max(std::fabs(u - 0.5f), std::fabs(v - 0.5f));
                heat *= std::clamp((edge * s - 1.5f) / (s * 0.08f), 0.0f, 1.0f);
                if (heat <= 0.03f) continue;
                float level = std::clamp(heat * 1.25f, 0.0f, 1.0f) * static_cast<float>(Fire().tones.size() - 1);
                int lo = static_cast<int>(level);
                float frac = level - static_cast<float>(lo);
                int idx = lo + (frac > 0.5f + ((kBayer[y & 3][x & 3] + 0.5f) / 16.0f - 0.5f) * 0.6f ? 1 : 0);
                idx = std::clamp(idx, 0, static_cast<int>(Fire().tones.size()) - 1);
                if (idx == 0) continue;
                Rgb c = Fire().tones[static_cast<size_t>(idx)];
                uint32_t px =
                    static_cast<uint32_t>(c.r) | (static_cast<uint32_t>(c.g) << 8) | (static_cast<uint32_t>(c.b) << 16);
                pic.At(f * cell + x, y) = px;
            }
        // Embers flying out, brightest early.
        if (f >= 1) {
            for (const Spark& sp : sparks) {
                float d = sp.speed * (0.4f + 0.6f * t);
                float px = 0.5f + std::cos(sp.angle) * d, py = 0.5f + std::sin(sp.angle) * d;
                int ix = static_cast<int>(px * s), iy = static_cast<int>(py * s);
                uint32_t hot = f < 4 ? 0x80FFFF : 0x2080FF;  // 0x00BBGGRR: pale yellow, then orange
                int size = std::max(1, static_cast<int>(sp.size * s / 48.0f));
                for (int k = 0; k < size; ++k)
                    for (int l = 0; l < size; ++l) {
                        int qx = ix + k, qy = iy + l;
                        if (qx < 1 || qy < 1 || qx >= cell - 1 || qy >= cell - 1) continue;
                        pic.At(f * cell + qx, qy) = hot;
                    }
            }
        }
    }
    return pic;
}

}  // namespace art
