/*
 * Reads a MIDI file's bytes into a summary: the latest track end, the tempo changes of all tracks
 * and what each channel selects. ReadPiece checks the header and hands each track chunk to
 * ReadTrack through a Reader that cannot pass the chunk's end; one malformed track rejects the
 * whole file. The two public functions each parse afresh, one turning ticks into seconds, the
 * other expanding the channels' selections into a sorted list.
 */
#include "platform/MidiLength.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cstddef>

namespace {
// Holds until the first tempo change; with 480 ticks to the quarter, 960 ticks then last one
// second.
constexpr uint32_t kDefaultTempo = 500000;  // microseconds per quarter note

// A bounded cursor that keeps pos_ at or below end_. It refers to the bytes without owning them,
// so the vector must outlive it.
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
        // Compared with what remains, because adding n to pos_ first could overflow.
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
            // The top bit says another byte follows: 0x81 0x48 gives 1 * 128 + 72 = 200. A fourth
            // byte that still has it set makes the read fail.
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

// The tick is counted from the start of the track, not from the previous event, so changes from
// different tracks can be merged.
struct TempoChange {
    uint64_t Tick;
    uint32_t Tempo;
};

// What each channel selects, and whether it plays a note or selects a program at all, over all
// the tracks.
struct ChannelUse {
    std::bitset<128> Banks;
    std::bitset<128> Programs;
    bool Used = false;
};
using Channels = std::array<ChannelUse, 16>;

// Reads one track; gives its length in ticks and adds its tempo changes and its channels' use.
bool ReadTrack(Reader r, uint64_t& endTick, std::vector<TempoChange>& tempos, Channels& channels) {
    uint64_t tick = 0;
    uint8_t running = 0;
    while (!r.AtEnd()) {
        uint32_t delta;
        if (!r.VarLen(delta)) return false;
        tick += delta;
        uint8_t status;
        // Only looked at, not consumed: without the top bit this is the first data byte of an
        // event that reuses the running status, and it must stay for the read further down.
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
                // A tempo of zero is dropped and the earlier one stays in force.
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
            const int kind = status & 0xF0;
            uint8_t data[2] = {0, 0};
            if (!r.Byte(data[0])) return false;
            // Program change and channel pressure carry one data byte; reading a second would
            // swallow the next event's delta time.
            if (kind != 0xC0 && kind != 0xD0 && !r.Byte(data[1])) return false;
            ChannelUse& channel = channels[status & 0x0F];
            // A note-on with velocity 0 is a note-off, so it does not count as playing.
            if (kind == 0x90 && data[1] > 0) channel.Used = true;
            if (kind == 0xC0) {
                channel.Programs.set(data[0] & 0x7F);
                channel.Used = true;
            }
            if (kind == 0xB0 && data[0] == 0) channel.Banks.set(data[1] & 0x7F);  // bank select, coarse
        }
    }
    endTick = tick;
    return true;
}
}  // namespace

namespace {
struct Piece {
    uint64_t LastTick = 0;
    std::vector<TempoChange> Tempos;
    Channels Use;
    uint32_t Division = 0;
};

std::optional<Piece> ReadPiece(const std::vector<uint8_t>& smf) {
    Reader file(smf, 0, smf.size());
    uint32_t magic, headerLength, format, tracks, division;
    // The length test also protects the headerLength - 6 below from wrapping; a longer header is
    // accepted and its extra bytes skipped.
    if (!file.Big(4, magic) || magic != 0x4D546864 || !file.Big(4, headerLength) || headerLength < 6) return {};
    if (!file.Big(2, format) || !file.Big(2, tracks) || !file.Big(2, division) || !file.Skip(headerLength - 6))
        return {};
    if (format > 2 || tracks == 0 || division == 0) return {};

    Piece piece;
    piece.Division = division;
    uint32_t found = 0;
    // A file with fewer tracks than its header promises is accepted if it has at least one.
    while (found < tracks && !file.AtEnd()) {
        uint32_t id, length;
        if (!file.Big(4, id) || !file.Big(4, length)) return {};
        const std::size_t begin = file.Pos();
        // Skipping first proves that the chunk lies inside the file, so the track's Reader gets a
        // valid end. It also puts the next chunk in place even if the track stops early.
        if (!file.Skip(length)) return {};
        if (id != 0x4D54726B) continue;  // not a track: skipped, as players do
        uint64_t endTick = 0;
        if (!ReadTrack(Reader(smf, begin, begin + length), endTick, piece.Tempos, piece.Use)) return {};
        ++found;
        piece.LastTick = std::max(piece.LastTick, endTick);
    }
    if (found == 0) return {};
    return piece;
}
}  // namespace

std::optional<double> MidiLengthSeconds(const std::vector<uint8_t>& smf) {
    std::optional<Piece> piece = ReadPiece(smf);
    if (!piece) return {};
    const uint64_t lastTick = piece->LastTick;
    const uint32_t division = piece->Division;
    std::vector<TempoChange>& tempos = piece->Tempos;
    if (division & 0x8000) {  // SMPTE time: frames per second times ticks per frame
        // The high byte holds the frame rate negated: 0xE728 gives 25 frames of 40 ticks, or 1000
        // ticks a second. Tempo changes have no effect here.
        const int fps = -static_cast<int8_t>(division >> 8);
        const int perFrame = static_cast<int>(division & 0xFF);
        if (fps <= 0 || perFrame == 0) return {};
        const double rate = (fps == 29 ? 29.97 : fps) * perFrame;
        return static_cast<double>(lastTick) / rate;
    }
    // The changes were gathered track by track, so they need ordering by time. Stability keeps
    // file order within a tick, where the last change wins because the earlier ones span no time.
    std::stable_sort(tempos.begin(), tempos.end(),
                     [](const TempoChange& a, const TempoChange& b) { return a.Tick < b.Tick; });
    double seconds = 0;
    uint64_t tick = 0;
    uint32_t tempo = kDefaultTempo;
    for (const TempoChange& t : tempos) {
        // Later changes cannot affect the length, and stopping here keeps the final lastTick -
        // tick from wrapping.
        if (t.Tick >= lastTick) break;
        seconds += static_cast<double>(t.Tick - tick) * tempo / (1e6 * division);
        tick = t.Tick;
        tempo = t.Tempo;
    }
    // Adds the stretch after the last change. With division 480, a change to 250000 at tick 960
    // and the end at 1920, this is 1.0 + 0.5 = 1.5 seconds.
    seconds += static_cast<double>(lastTick - tick) * tempo / (1e6 * division);
    return seconds;
}

std::optional<std::vector<MidiInstrument>> MidiInstruments(const std::vector<uint8_t>& smf) {
    std::optional<Piece> piece = ReadPiece(smf);
    if (!piece) return {};
    std::vector<MidiInstrument> instruments;
    constexpr int kDrumChannel = 9;
    for (int c = 0; c < 16; ++c) {
        ChannelUse use = piece->Use[static_cast<std::size_t>(c)];
        // A channel that only selects a bank is left out. If no channel is used, the result is an
        // empty list, not nothing.
        if (!use.Used) continue;
        // Bank 0 and program 0 are added as the starting state. A channel selecting bank 8 and
        // program 5 thus yields four pairs: banks 0 and 8, each with programs 0 and 5.
        use.Banks.set(0);
        use.Programs.set(0);
        for (int program = 0; program < 128; ++program) {
            if (!use.Programs.test(static_cast<std::size_t>(program))) continue;
            if (c == kDrumChannel) {  // the drum channel takes no bank select
                instruments.push_back({kDrumBank, program});
                continue;
            }
            for (int bank = 0; bank < 128; ++bank)
                if (use.Banks.test(static_cast<std::size_t>(bank))) instruments.push_back({bank, program});
        }
    }
    // Channels often yield the same pair, and unique removes only neighbours, so sorting must come
    // first.
    std::sort(instruments.begin(), instruments.end());
    instruments.erase(std::unique(instruments.begin(), instruments.end()), instruments.end());
    return instruments;
}
