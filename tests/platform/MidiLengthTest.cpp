/*
 * Checks how long a MIDI file lasts and which instruments it may need, both worked out from its
 * bytes. Small builders assemble the files: Track wraps events in a chunk, Smf puts a header
 * before the chunks, and With joins event lists, so a case shows little more than the events that
 * matter. MidiLengthSeconds and MidiInstruments return an optional that is empty for a malformed
 * file. A further test damages a sound file at random and feeds the results to both functions.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <vector>

#include "platform/MidiLength.h"

namespace {
using Bytes = std::vector<uint8_t>;

// Highest byte first, as MIDI files store their numbers. The counter must be signed, since the
// loop ends when it drops from 0 to -8.
void Append32(Bytes& b, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<uint8_t>(v >> s));
}

// Takes exactly four characters of the id, without a terminator, and writes the length from the
// real size of the body. A wrong length therefore has to be patched in afterwards.
Bytes Chunk(const char* id, const Bytes& body) {
    Bytes b(id, id + 4);
    Append32(b, static_cast<uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

// The track count said in the header is the number of chunks unless one is given.
Bytes Smf(uint16_t format, uint16_t division, const std::vector<Bytes>& chunks, int said = -1) {
    // Any negative value means "count the chunks", which leaves 0 free as a count that a header
    // can really state.
    const auto tracks = static_cast<uint16_t>(said < 0 ? chunks.size() : static_cast<std::size_t>(said));
    Bytes b =
        Chunk("MThd", {0, static_cast<uint8_t>(format), static_cast<uint8_t>(tracks >> 8), static_cast<uint8_t>(tracks),
                       static_cast<uint8_t>(division >> 8), static_cast<uint8_t>(division)});
    for (const Bytes& c : chunks) b.insert(b.end(), c.begin(), c.end());
    return b;
}

Bytes Track(const Bytes& events) {
    return Chunk("MTrk", events);
}

const Bytes kEnd = {0xFF, 0x2F, 0x00};  // after its delta time
// The same event with a delta time of 0 in front, complete as a track by itself.
const Bytes kEndNow = {0, 0xFF, 0x2F, 0x00};
// Takes the events by value and returns the extended copy, so shared lists such as note0 are not
// changed by it.
Bytes With(Bytes events, const Bytes& tail) {
    events.insert(events.end(), tail.begin(), tail.end());
    return events;
}
}  // namespace

// Seconds are ticks / division * tempo, with 0.5 s a quarter note until a tempo event says
// otherwise. One note: 48 / 96 * 0.5 = 0.25. Tempo change midway: 0x03D090 is 250000 microseconds,
// so 96 ticks at 0.5 s and 96 at 0.25 s give 0.75. Deltas carry 7 bits a byte: 0x81 0x40 is 128 +
// 64 = 192 ticks. In time code the tempo plays no part: 25 * 40 = 1000 ticks a second, and 0x83
// 0x74 is 500 ticks, or 0.5 s.
TEST(MidiLengthTest, FollowsTicksTempoChangesAndTheLongestTrack) {
    struct Case {
        const char* name;
        Bytes file;
        double seconds;
    } cases[] = {
        {"one note", Smf(0, 96, {Track(With({0, 0x90, 60, 100, 48, 0x80, 60, 0}, With({0}, kEnd)))}), 0.25},
        {"faster tempo",
         Smf(0, 96, {Track(With({0, 0xFF, 0x51, 3, 0x03, 0xD0, 0x90, 48, 0x90, 60, 1}, With({0}, kEnd)))}), 0.125},
        {"tempo change midway",
         Smf(0, 96, {Track(With({0x60, 0xFF, 0x51, 3, 0x03, 0xD0, 0x90, 0x60, 0x90, 60, 1}, With({0}, kEnd)))}), 0.75},
        {"tempo in the first track of several",
         Smf(1, 96,
             {Track(With({0, 0xFF, 0x51, 3, 0x0F, 0x42, 0x40}, With({0}, kEnd))),
              Track(With({0x81, 0x40, 0x90, 60, 1}, With({0}, kEnd)))}),
         2.0},
        {"running status, sysex, text, program and pressure",
         Smf(0, 96,
             {Track(With({0,   0x90, 60,  100, 24,   60, 0, 0,    0xF0, 2,  0x7E, 0xF7, 0,    0xFF, 0x01, 3,
                          'a', 'b',  'c', 0,   0xC0, 5,  0, 0xD0, 64,   24, 64,   0,    0xB0, 7,    100},
                         With({0}, kEnd)))}),
         0.25},
        {"a chunk that is not a track", Smf(0, 96, {Chunk("XTRA", {1, 2, 3}), Track(With({96}, kEnd))}), 0.5},
        {"longest track wins", Smf(1, 96, {Track(With({48}, kEnd)), Track(With({0x83, 0x00}, kEnd)), Track(kEndNow)}),
         2.0},
        {"track without its end event", Smf(0, 96, {Track({0, 0x90, 60, 1, 96, 0x80, 60, 0})}), 0.5},
        {"events after the end are not played", Smf(0, 96, {Track(With(With({48}, kEnd), {0x7F, 0x90, 1, 1}))}), 0.25},
        {"time code: 25 frames of 40 ticks", Smf(0, 0xE728, {Track(With({0x83, 0x74}, kEnd))}), 0.5},
        {"nothing but the end", Smf(0, 96, {Track(kEndNow)}), 0.0},
    };
    for (const auto& c : cases) {
        const auto length = MidiLengthSeconds(c.file);
        ASSERT_TRUE(length) << c.name;
        EXPECT_NEAR(*length, c.seconds, 1e-9) << c.name;
    }
}

// An error anywhere in a track makes the whole file invalid; the time counted up to that point is
// not returned.
TEST(MidiLengthTest, MalformedFilesHaveNoLength) {
    const Bytes good = Smf(0, 96, {Track(With({48}, kEnd))});
    Bytes lying = good;
    // The header chunk takes 14 bytes and the track's id 4, so bytes 18 to 21 hold the track
    // length and this is its lowest byte. The true value is 4.
    lying[21] = 200;  // track length far past the end of the file
    Bytes shortHeader = good;
    // The lowest byte of the header's own length, which should be 6.
    shortHeader[7] = 5;
    struct Case {
        const char* name;
        Bytes file;
    } cases[] = {
        {"empty", {}},
        {"header only, cut", Bytes(good.begin(), good.begin() + 10)},
        {"wrong magic", With({'R', 'I', 'F', 'F'}, Bytes(good.begin() + 4, good.end()))},
        {"header too short", shortHeader},
        {"division zero", Smf(0, 0, {Track(kEndNow)})},
        {"format 3", Smf(3, 96, {Track(kEndNow)})},
        {"no track chunk", Smf(0, 96, {Chunk("XTRA", {})})},
        {"track past the end", lying},
        {"running status with nothing to run", Smf(0, 96, {Track(With({0, 60, 1}, With({0}, kEnd)))})},
        {"five-byte delta", Smf(0, 96, {Track(With({0x81, 0x81, 0x81, 0x81, 0x01}, kEnd))})},
        {"meta longer than its track", Smf(0, 96, {Track({0, 0xFF, 0x01, 0x20, 'a'})})},
        {"tempo cut short", Smf(0, 96, {Track({0, 0xFF, 0x51, 0x03, 0x07})})},
        {"system message in a file", Smf(0, 96, {Track(With({0, 0xF1, 0}, kEnd))})},
        {"note cut short", Smf(0, 96, {Track({0, 0x90, 60})})},
        {"delta with no event", Smf(0, 96, {Track({0x10})})},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(MidiLengthSeconds(c.file)) << c.name;
    }
    // Fewer tracks than the header promises: the ones there are count.
    EXPECT_TRUE(MidiLengthSeconds(Smf(0, 96, {Track(kEndNow)}, 3)));
    // A count of 0 is refused even though a track chunk follows.
    EXPECT_FALSE(MidiLengthSeconds(Smf(0, 96, {Track(kEndNow)}, 0)));
}

TEST(MidiLengthTest, DamagedFilesNeverReadOutsideTheirBytes) {
    const Bytes good = Smf(1, 96,
                           {Track(With({0,    0xFF, 0x51, 3, 0x07, 0xA1, 0x20, 0,    0x90, 60, 100,
                                        0x60, 60,   0,    0, 0xF0, 1,    0xF7, 0x30, 0xC0, 3},
                                       With({0}, kEnd))),
                            Track(With({0x83, 0x00, 0xB0, 1, 2}, kEnd))});
    // A fixed seed makes every run produce the same damaged files, so a failure can be repeated.
    std::mt19937 rng(7);
    for (int i = 0; i < 20000; ++i) {
        Bytes f = good;
        const int damage = 1 + static_cast<int>(rng() % 4);
        for (int d = 0; d < damage; ++d) f[rng() % f.size()] = static_cast<uint8_t>(rng());
        // About a third of the files are also cut. The new size is always below the old one and
        // can be 0.
        if (rng() % 3 == 0) f.resize(rng() % f.size());
        // The result is not checked, since the damage may leave a valid file; what matters is that
        // the call comes back.
        MidiLengthSeconds(f);
        if (const auto instruments = MidiInstruments(f))
            for (const MidiInstrument& i : *instruments) {
                // Damaged data bytes can exceed 127, so whatever is accepted must still name a
                // bank and program within range.
                EXPECT_TRUE(i.Bank >= 0 && i.Bank <= kDrumBank);
                EXPECT_TRUE(i.Program >= 0 && i.Program < 128);
            }
    }
}

// Found by gtest through the argument's type; without it a failed comparison would show raw bytes.
void PrintTo(const MidiInstrument& i, std::ostream* os) {
    *os << "bank " << i.Bank << " program " << i.Program;
}

// The list holds what may be selected, not what is heard: a channel with a note counts program 0
// even if a change comes first, and a channel's banks combine with all of its programs, so banks 0
// and 8 with programs 0 and 81 give four entries. Controller 0 selects the bank and the value of
// controller 32 is left out. Entries come once each, ordered by bank and then program, and the
// comparison relies on that order.
TEST(MidiInstrumentsTest, EveryInstrumentAChannelMaySelect) {
    using I = MidiInstrument;
    const Bytes note0 = {0, 0x90, 60, 100};  // a note on channel 1
    struct Case {
        const char* name;
        Bytes file;
        std::vector<MidiInstrument> instruments;
    } cases[] = {
        {"a note and no program: the piano", Smf(0, 96, {Track(With(note0, kEndNow))}), {I{0, 0}}},
        {"program changes on one channel, running status",
         Smf(0, 96, {Track(With({0, 0xC0, 5, 0, 24, 0, 0x90, 60, 100}, kEndNow))}),
         {I{0, 0}, I{0, 5}, I{0, 24}}},
        {"the drum channel plays kits of its own bank",
         Smf(0, 96, {Track(With({0, 0xC9, 16, 0, 0x99, 36, 100}, kEndNow))}),
         {I{kDrumBank, 0}, I{kDrumBank, 16}}},
        {"a bank select pairs with every program of its channel, across tracks",
         Smf(1, 96,
             {Track(With({0, 0xB2, 0, 8, 0, 0xB2, 32, 3}, kEndNow)),
              Track(With({0, 0xC2, 81, 0, 0x92, 60, 100}, kEndNow))}),
         {I{0, 0}, I{0, 81}, I{8, 0}, I{8, 81}}},
        {"the drum channel takes no bank",
         Smf(0, 96, {Track(With({0, 0xB9, 0, 8, 0, 0x99, 36, 1}, kEndNow))}),
         {I{kDrumBank, 0}}},
        {"a note-on of velocity 0 or a controller asks for nothing",
         Smf(0, 96, {Track(With({0, 0x93, 60, 0, 0, 0xB3, 0, 8, 0, 0xB3, 7, 90}, With(note0, kEndNow)))}),
         {I{0, 0}}},
        {"a program chosen on a channel that never plays is still selected",
         Smf(0, 96, {Track(With({0, 0xC3, 40}, With(note0, kEndNow)))}),
         {I{0, 0}, I{0, 40}}},
        {"program changes after the end of the track are not played",
         Smf(0, 96, {Track(With(With(note0, kEndNow), {0, 0xC0, 9}))}),
         {I{0, 0}}},
        {"nothing plays", Smf(0, 96, {Track(kEndNow)}), {}},
    };
    for (const auto& c : cases) {
        const auto instruments = MidiInstruments(c.file);
        // A valid file in which nothing plays gives an empty list, which is different from no
        // result at all.
        ASSERT_TRUE(instruments) << c.name;
        EXPECT_EQ(*instruments, c.instruments) << c.name;
    }
    EXPECT_FALSE(MidiInstruments(Smf(0, 96, {Track({0, 0xC0})})));  // a program change cut short
    EXPECT_FALSE(MidiInstruments({}));
}
