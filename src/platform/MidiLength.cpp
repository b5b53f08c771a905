#include "platform/MidiLength.h"

#include <algorithm>
#include <cstddef>

namespace {
constexpr uint32_t kDefaultTempo = 500000;  // microseconds per quarter note

class Reader {
public:
    Reader(const std::vector<uint8_t>& data, std::size_t begin, std::size_t end)
        : data_(data), pos_(begin), end_(end) {}
    bool AtEnd() const { return pos_ >= end_; }
    std::size_t Pos() const { return pos_; }
    bool Byte(uint8_t& b) {
        if (pos_ >= end_) return false;
        b = data_[pos_++];
        return true;
    }
    bool Peek(uint8_t& b) const {
        if (pos_ >= end_) return false;
        b = data_[pos_];
        return true;
    }
    bool Skip(uint64_t n) {
        if (n > end_ - pos_) return false;
        pos_ += static_cast<std::size_t>(n);
        return true;
    }
    bool Big(int bytes, uint32_t& v) {
        v = 0;
        for (int i = 0; i < bytes; ++i) {
            uint8_t b;
            if (!Byte(b)) return false;
            v = (v << 8) | b;
        }
        return true;
    }
    // A variable-length quantity: at most four bytes of seven bits.
    bool VarLen(uint32_t& v) {
        v = 0;
        for (int i = 0; i < 4; ++i) {
            uint8_t b;
            if (!Byte(b)) return false;
            v = (v << 7) | (b & 0x7F);
            if (!(b & 0x80)) return true;
        }
        return false;
    }

private:
    const std::vector<uint8_t>& data_;
    std::size_t pos_;
    std::size_t end_;
};

struct TempoChange {
    uint64_t Tick;
    uint32_t Tempo;
};

// Reads one track; gives its length in ticks and adds its tempo changes.
bool ReadTrack(Reader r, uint64_t& endTick, std::vector<TempoChange>& tempos) {
    uint64_t tick = 0;
    uint8_t running = 0;
    while (!r.AtEnd()) {
        uint32_t delta;
        if (!r.VarLen(delta)) return false;
        tick += delta;
        uint8_t status;
        if (!r.Peek(status)) return false;
        if (status & 0x80) {
            r.Byte(status);
        } else {
            if (!running) return false;
            status = running;
        }
        if (status == 0xFF) {
            running = 0;
            uint8_t type;
            uint32_t len;
            if (!r.Byte(type) || !r.VarLen(len)) return false;
            if (type == 0x51 && len == 3) {
                uint32_t tempo;
                if (!r.Big(3, tempo)) return false;
                if (tempo > 0) tempos.push_back({tick, tempo});
            } else if (!r.Skip(len)) {
                return false;
            }
            if (type == 0x2F) break;  // end of track
        } else if (status == 0xF0 || status == 0xF7) {
            running = 0;
            uint32_t len;
            if (!r.VarLen(len) || !r.Skip(len)) return false;
        } else if (status >= 0xF0) {
            return false;  // no other system message belongs in a file
        } else {
            running = status;
            const int dataBytes = (status & 0xF0) == 0xC0 || (status & 0xF0) == 0xD0 ? 1 : 2;
            if (!r.Skip(static_cast<uint64_t>(dataBytes))) return false;
        }
    }
    endTick = tick;
    return true;
}
}  // namespace

std::optional<double> MidiLengthSeconds(const std::vector<uint8_t>& smf) {
    Reader file(smf, 0, smf.size());
    uint32_t magic, headerLength, format, tracks, division;
    if (!file.Big(4, magic) || magic != 0x4D546864 || !file.Big(4, headerLength) || headerLength < 6) return {};
    if (!file.Big(2, format) || !file.Big(2, tracks) || !file.Big(2, division) || !file.Skip(headerLength - 6))
        return {};
    if (format > 2 || tracks == 0 || division == 0) return {};

    uint64_t lastTick = 0;
    std::vector<TempoChange> tempos;
    uint32_t found = 0;
    while (found < tracks && !file.AtEnd()) {
        uint32_t id, length;
        if (!file.Big(4, id) || !file.Big(4, length)) return {};
        const std::size_t begin = file.Pos();
        if (!file.Skip(length)) return {};
        if (id != 0x4D54726B) continue;  // not a track: skipped, as players do
        uint64_t endTick = 0;
        if (!ReadTrack(Reader(smf, begin, begin + length), endTick, tempos)) return {};
        ++found;
        lastTick = std::max(lastTick, endTick);
    }
    if (found == 0) return {};

    if (division & 0x8000) {  // SMPTE time: frames per second times ticks per frame
        const int fps = -static_cast<int8_t>(division >> 8);
        const int perFrame = static_cast<int>(division & 0xFF);
        if (fps <= 0 || perFrame == 0) return {};
        const double rate = (fps == 29 ? 29.97 : fps) * perFrame;
        return static_cast<double>(lastTick) / rate;
    }
    std::stable_sort(tempos.begin(), tempos.end(),
                     [](const TempoChange& a, const TempoChange& b) { return a.Tick < b.Tick; });
    double seconds = 0;
    uint64_t tick = 0;
    uint32_t tempo = kDefaultTempo;
    for (const TempoChange& t : tempos) {
        if (t.Tick >= lastTick) break;
        seconds += static_cast<double>(t.Tick - tick) * tempo / (1e6 * division);
        tick = t.Tick;
        tempo = t.Tempo;
    }
    seconds += static_cast<double>(lastTick - tick) * tempo / (1e6 * division);
    return seconds;
}
