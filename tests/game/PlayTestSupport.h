// Small helpers for the play tests: resource images of a known size and colour, enemy types and
// appearance records set in memory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/State.h"

// Writes res/<name>.bmp under dir: a w x h 24-bit image of one colour (0x00BBGGRR).
inline void WriteSolidBmp(const std::filesystem::path& dir, const std::string& name, int w, int h, Color c) {
    std::filesystem::create_directories(dir / "res");
    const int rowBytes = (w * 3 + 3) & ~3;
    const uint32_t dataSize = static_cast<uint32_t>(rowBytes * h);
    std::vector<uint8_t> b;
    auto put16 = [&](uint32_t v) { b.push_back(v & 0xFF), b.push_back((v >> 8) & 0xFF); };
    auto put32 = [&](uint32_t v) { put16(v & 0xFFFF), put16(v >> 16); };
    b.push_back('B'), b.push_back('M');
    put32(54 + dataSize), put32(0), put32(54);
    put32(40), put32(static_cast<uint32_t>(w)), put32(static_cast<uint32_t>(h)), put16(1), put16(24);
    put32(0), put32(dataSize), put32(2835), put32(2835), put32(0), put32(0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            b.push_back(static_cast<uint8_t>(c >> 16));  // blue
            b.push_back(static_cast<uint8_t>(c >> 8));   // green
            b.push_back(static_cast<uint8_t>(c));        // red
        }
        for (int p = w * 3; p < rowBytes; ++p) b.push_back(0);
    }
    std::ofstream(dir / "res" / (name + ".bmp"), std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

inline StageRec Rec(int16_t no, int16_t counter, float x = 0, float y = 0, uint8_t power = 0) {
    StageRec r;
    r.No = no;
    r.Counter = counter;
    r.X = x;
    r.Y = y;
    r.Power = power;
    return r;
}

// Fills the table from record 0; the rest become waits that never run out.
inline void SetStage(GameState& g, const std::vector<StageRec>& records) {
    for (auto& r : g.StageData) r = Rec(240, 32767);
    for (std::size_t i = 0; i < records.size(); ++i) g.StageData[i] = records[i];
    g.AppearPos = 0;
    g.AppearWait = 0;
}

// Writes an appearance file of 513 records under dir: the given ones first, then waits that never
// run out.
inline void WriteStageFile(const std::filesystem::path& dir, const std::string& name,
                           const std::vector<StageRec>& records) {
    std::vector<uint8_t> bytes;
    auto put = [&](const void* p, std::size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);  // the file is little-endian, like this machine
    };
    for (int i = 0; i < kStageRecords; ++i) {
        StageRec r = i < static_cast<int>(records.size()) ? records[static_cast<std::size_t>(i)] : Rec(240, 32767);
        put(&r.X, 4), put(&r.Y, 4), put(&r.No, 2), put(&r.Counter, 2), put(&r.Power, 1);
    }
    std::ofstream(dir / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline int LiveEnemies(const GameState& g) {
    int n = 0;
    for (const auto& e : g.Enemy) n += e.Mode == EnemyMode::Alive;
    return n;
}
