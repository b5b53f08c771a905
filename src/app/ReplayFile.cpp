/*
 * Turns replays into bytes and back. While a game is recorded, ReplayRunBuilder folds its events
 * into runs; EncodeGame deflates those together with the start state, and EncodeReplayGames puts
 * the file's head in front and a SHA-256 behind. Reading goes the other way: ForEachReplayGame
 * checks the head and the checksum before DecodeGame takes the games apart one at a time. The
 * Writer and Reader at the top hold the byte order for both directions, so each encoding function
 * and its decoding partner must change together. Bad input is reported as false or nothing, with
 * the reason in `why`.
 */
#include "app/ReplayFile.h"

#include <nettle/sha2.h>
#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cstring>

#include "core/Devices.h"
#include "core/Files.h"
#include "core/Numeric.h"
#include "core/Records.h"

namespace {
// Eight characters with no terminating zero, so `sizeof kMagic` is exactly what is written and
// compared.
constexpr char kMagic[8] = {'Q', 'M', 'R', 'E', 'P', 'L', 'A', 'Y'};
// Holds for both directions: EncodeGame writes no more tables than this, and DecodeGame refuses a
// count above it.
constexpr std::size_t kMaxTables = 16;

// The keys the game asks for, each with the four words a key can have, fit one byte together.
constexpr int kShortKeys[8] = {VK_SPACE, VK_ESCAPE, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, VK_X, VK_Z};
// The positions in this array and in kShortKeys are what the file stores, so reordering either
// would make existing replays decode to other keys or words.
constexpr uint16_t kShortWords[4] = {0x0000, 0x0001, 0x8000, 0x8001};
// Eight keys times four words take the tags 0x80 to 0x9F. The other tags lie below 0x80, so the
// first byte of an event tells the two forms apart.
constexpr uint8_t kShortKeyTag = 0x80;
// This and kServicingTag share one number space with the Kind values DecodeEvent switches on, so a
// new kind of event needs a tag other than 4 and 5.
constexpr uint8_t kPlainServicingTag = 0x04;
constexpr uint8_t kServicingTag = 0x05;

// The index becomes bits 2 to 4 of the short tag; -1 sends EncodeEvent to the long form.
int ShortKeyIndex(uint32_t vk) {
    for (int i = 0; i < 8; ++i)
        if (static_cast<uint32_t>(kShortKeys[i]) == vk) return i;
    return -1;
}
// The index becomes the two lowest bits of the short tag; -1 means the word needs the long form,
// even for a key that has a short one.
int ShortWordIndex(uint32_t word) {
    for (int i = 0; i < 4; ++i)
        if (kShortWords[i] == word) return i;
    return -1;
}

// Appends to a growing byte buffer. Numbers are split by shifting, so the result is little-endian
// whatever the machine's own byte order.
class Writer {
public:
    std::vector<uint8_t> Bytes;
    void U8(uint8_t v) { Bytes.push_back(v); }
    void U16(uint16_t v) { Fixed(v, 2); }
    void U32(uint32_t v) { Fixed(v, 4); }
    void U64(uint64_t v) { Fixed(v, 8); }
    // Seven bits to a byte, lowest first, with the top bit set on every byte but the last. 300
    // becomes 0xAC 0x02: its low seven bits are 0x2C, marked with 0x80, and 300 >> 7 is 2. Values
    // below 128 take one byte.
    void Varint(uint64_t v) {
        while (v >= 0x80) {
            U8(static_cast<uint8_t>(v | 0x80));
            v >>= 7;
        }
        U8(static_cast<uint8_t>(v));
    }
    // The length has one byte, so text is cut after 255 bytes and a longer one comes back
    // shortened.
    void Text(const std::string& s) {
        const std::size_t n = std::min<std::size_t>(s.size(), 255);
        U8(static_cast<uint8_t>(n));
        Bytes.insert(Bytes.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
    }
    void Raw(std::span<const uint8_t> b) { Bytes.insert(Bytes.end(), b.begin(), b.end()); }

private:
    void Fixed(uint64_t v, int n) {
        for (int i = 0; i < n; ++i) U8(static_cast<uint8_t>(v >> (8 * i)));
    }
};

// Reads from a span and never past it: the first read that would go beyond marks the reader
// spent, and every later read gives zeros.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> b) : b_(b) {}
    bool Good() const { return good_; }
    // Zero for a spent reader too, which ends loops that run while bytes are left. Zero alone
    // therefore does not show that everything was read well; Good() does.
    std::size_t Left() const { return good_ ? b_.size() - at_ : 0; }
    uint8_t U8() { return static_cast<uint8_t>(Fixed(1)); }
    uint16_t U16() { return static_cast<uint16_t>(Fixed(2)); }
    uint32_t U32() { return static_cast<uint32_t>(Fixed(4)); }
    uint64_t U64() { return Fixed(8); }
    // A number cut off by the end of the data stops at the missing byte, which U8 gives as 0, and
    // returns the bits gathered so far. Callers must ask Good() before they trust the value.
    uint64_t Varint() {
        uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const uint8_t byte = U8();
            v |= static_cast<uint64_t>(byte & 0x7F) << shift;
            if (!(byte & 0x80)) return v;
        }
        good_ = false;  // more than ten bytes: no number of ours
        return 0;
    }
    // A value too large for 32 bits spends the reader instead of being cut down to some other
    // number.
    uint32_t Varint32() {
        const uint64_t v = Varint();
        if (v > UINT32_MAX) good_ = false;
        return good_ ? static_cast<uint32_t>(v) : 0;
    }
    std::string Text() {
        const std::size_t n = U8();
        std::span<const uint8_t> s = Take(n);
        return std::string(s.begin(), s.end());
    }
    std::span<const uint8_t> Take(std::size_t n) {
        // Compared by subtraction because `at_ + n` could overflow for a huge n taken from the
        // file; at_ never passes the size, so the difference cannot wrap.
        if (!good_ || n > b_.size() - at_) {
            good_ = false;
            return {};
        }
        auto s = b_.subspan(at_, n);
        at_ += n;
        return s;
    }

private:
    // A refused Take gives an empty span, so the loop adds nothing and the result is 0.
    uint64_t Fixed(int n) {
        std::span<const uint8_t> s = Take(static_cast<std::size_t>(n));
        uint64_t v = 0;
        for (std::size_t i = 0; i < s.size(); ++i) v |= static_cast<uint64_t>(s[i]) << (8 * i);
        return v;
    }
    // Only a view: the bytes must outlive the reader and the spans Take hands out.
    std::span<const uint8_t> b_;
    std::size_t at_ = 0;
    bool good_ = true;
};

void EncodeEvent(Writer& w, const ReplayEvent& e) {
    switch (e.What) {
        case ReplayEvent::Key: {
            const int key = ShortKeyIndex(e.A);
            const int word = ShortWordIndex(e.B);
            if (key >= 0 && word >= 0) {
                // VK_LEFT (index 2) with word 0x8000 (index 2) gives 0x80 | 2 << 2 | 2 = 0x8A.
                // DecodeEvent gets both back as (0x8A >> 2) & 7 = 2 and 0x8A & 3 = 2.
                w.U8(static_cast<uint8_t>(kShortKeyTag | (key << 2) | word));
            } else {
                w.U8(ReplayEvent::Key);
                w.Varint(e.A);
                w.Varint(e.B);
            }
            return;
        }
        case ReplayEvent::JoyCount:
            w.U8(ReplayEvent::JoyCount);
            w.Varint(e.B);
            return;
        case ReplayEvent::JoyReading:
            w.U8(ReplayEvent::JoyReading);
            for (uint32_t v : {e.A, e.B, e.X, e.Y, e.Z}) w.Varint(v);
            return;
        case ReplayEvent::Servicing:
            // A servicing that changed nothing is one byte. Its other fields are not written and
            // come back as 0.
            if (e.A == 0) {
                w.U8(kPlainServicingTag);
                return;
            }
            w.U8(kServicingTag);
            w.Varint(e.A);
            if (e.A & ReplayEvent::kJoystick)
                for (uint32_t v : {e.B, e.X, e.Y, e.Z}) w.Varint(v);
            return;
    }
}

// Takes one event and leaves the reader just behind it. The event is reset first, so fields its
// kind does not store are 0. False means an unknown tag, a value out of range or data that ended
// early.
bool DecodeEvent(Reader& r, ReplayEvent& e) {
    const uint8_t tag = r.U8();
    e = ReplayEvent{};
    if (tag >= kShortKeyTag && tag < kShortKeyTag + 32) {
        e.What = ReplayEvent::Key;
        e.A = static_cast<uint32_t>(kShortKeys[(tag >> 2) & 7]);
        e.B = kShortWords[tag & 3];
        return true;
    }
    switch (tag) {
        case ReplayEvent::Key:
            e.What = ReplayEvent::Key;
            e.A = r.Varint32();
            e.B = r.Varint32();
            // A key's state is a 16-bit word, though the varint could carry more.
            return r.Good() && e.B <= 0xFFFF;
        case ReplayEvent::JoyCount:
            e.What = ReplayEvent::JoyCount;
            e.B = r.Varint32();
            return r.Good();
        case ReplayEvent::JoyReading:
            e.What = ReplayEvent::JoyReading;
            for (uint32_t* v : {&e.A, &e.B, &e.X, &e.Y, &e.Z}) *v = r.Varint32();
            return r.Good();
        case kPlainServicingTag:
            e.What = ReplayEvent::Servicing;
            return r.Good();
        case kServicingTag:
            e.What = ReplayEvent::Servicing;
            e.A = r.Varint32();
            // Zero flags belong to the plain tag, and the two known flags together make 3, so
            // anything above that is refused.
            if (e.A == 0 || e.A > (ReplayEvent::kReturnToTitle | ReplayEvent::kJoystick)) return false;
            if (e.A & ReplayEvent::kJoystick)
                for (uint32_t* v : {&e.B, &e.X, &e.Y, &e.Z}) *v = r.Varint32();
            return r.Good() && e.B <= 1;
        default:
            return false;
    }
}

// A run as the inputs hold it: its repeat count, its length and its events.
void PackRun(Writer& w, const ReplayRun& run) {
    // The events go into a writer of their own because their length stands in front of them. A
    // lone plain servicing repeated 60 times packs to 0x3C 0x01 0x04: count, length, event.
    Writer events;
    for (const ReplayEvent& e : run.Events) EncodeEvent(events, e);
    w.Varint(run.Repeat);
    w.Varint(events.Bytes.size());
    w.Raw(events.Bytes);
}

bool Fail(std::string& why, const std::string& reason);

// Appends to run.Events without clearing it, so it needs a fresh run; after a failure the run may
// be half filled.
bool UnpackRun(Reader& in, ReplayRun& run, std::string& why) {
    run.Repeat = in.Varint32();
    const uint64_t length = in.Varint();
    if (!in.Good() || length > in.Left()) return Fail(why, "a run of input is longer than the inputs");
    if (run.Repeat == 0) return Fail(why, "a run of input repeated no times");
    // A reader over this run's bytes alone keeps a damaged event from reading on into the next
    // run.
    Reader events(in.Take(static_cast<std::size_t>(length)));
    while (events.Left() > 0) {
        ReplayEvent e;
        if (!DecodeEvent(events, e)) return Fail(why, "an input of no known kind");
        run.Events.push_back(e);
    }
    if (run.Events.empty()) return Fail(why, "an empty run of input");
    return true;
}

// Writes the fields in exactly the order DecodeGame reads them; nothing in the bytes names a
// field, so a change here needs the same change there. `unpacked`, when given, gets the size of
// the start state and runs before deflating.
void EncodeGame(Writer& w, const ReplayGame& game, std::size_t* unpacked = nullptr) {
    w.U8(static_cast<uint8_t>(std::min<std::size_t>(game.Tables.size(), kMaxTables)));
    for (std::size_t i = 0; i < game.Tables.size() && i < kMaxTables; ++i) {
        w.Text(game.Tables[i].Name);
        w.Raw(game.Tables[i].Digest);
    }
    const ReplayStart& s = game.Start;
    w.U32(s.Seed);
    w.U16(static_cast<uint16_t>(s.Difficulty));
    w.U8(s.StartMode);
    w.U8(s.FirstStage);
    w.U8(s.Invincible);
    // The -1 for no record is stored as 0xFFFF, which DecodeGame's cast to int16_t turns back into
    // -1.
    w.U16(static_cast<uint16_t>(s.FromRecord));
    w.U8(s.ShotKeyReleased);
    w.U8(s.JoyEnabled);
    w.U32(static_cast<uint32_t>(s.JoyId));
    w.U32(static_cast<uint32_t>(s.JoyCenterX));
    w.U32(static_cast<uint32_t>(s.JoyCenterY));
    // The runs, packed: a pattern of a few frames that comes back (a shot every third frame, say)
    // is a run of its own each time, and deflate folds those together.
    Writer runs;
    runs.U32(static_cast<uint32_t>(game.StartState.size()));
    runs.Raw(game.StartState);
    // Runs win when there are any; packed runs are copied as they are. PackedRunCount must match
    // them exactly, since DecodeGame unpacks that many and refuses bytes left over.
    if (game.Runs.empty() && game.PackedRunCount > 0) {
        runs.U32(game.PackedRunCount);
        runs.Raw(game.PackedRuns);
    } else {
        runs.U32(static_cast<uint32_t>(game.Runs.size()));
        for (const ReplayRun& run : game.Runs) PackRun(runs, run);
    }
    if (unpacked) *unpacked = runs.Bytes.size();
    uLongf packedSize = compressBound(runs.Bytes.size());
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, runs.Bytes.data(), runs.Bytes.size(), Z_BEST_COMPRESSION) != Z_OK)
        packedSize = 0;  // cannot happen with a buffer of compressBound's size
    w.U32(static_cast<uint32_t>(runs.Bytes.size()));
    w.U32(static_cast<uint32_t>(packedSize));
    // compress2 has lowered packedSize from the worst case to what it wrote, so only that much of
    // the buffer counts.
    w.Raw(std::span(packed.data(), packedSize));
    w.U32(static_cast<uint32_t>(game.Checkpoints.size()));
    for (const ReplayCheckpoint& c : game.Checkpoints) {
        w.Varint(c.Frame);
        w.U32(static_cast<uint32_t>(c.Score));
        w.U32(BitCast<uint32_t>(c.Power));
        w.U64(c.StateHash);
    }
}

bool Fail(std::string& why, const std::string& reason) {
    why = reason;
    return false;
}

// Reads one game and leaves `r` just behind it, so games can follow one another without a length.
// It appends to `game`, which must be fresh. Counts and sizes from the file are checked against
// the bytes that are there before memory is reserved for them.
bool DecodeGame(Reader& r, ReplayGame& game, std::string& why) {
    const std::size_t tables = r.U8();
    if (tables > kMaxTables) return Fail(why, "more tables than a game reads");
    for (std::size_t i = 0; i < tables && r.Good(); ++i) {
        ReplayTable t;
        t.Name = r.Text();
        std::span<const uint8_t> d = r.Take(t.Digest.size());
        // Leaving the loop is enough: the reader is spent, and the test after the header reports
        // it.
        if (!r.Good()) break;
        std::copy(d.begin(), d.end(), t.Digest.begin());
        game.Tables.push_back(std::move(t));
    }
    ReplayStart& s = game.Start;
    s.Seed = r.U32();
    s.Difficulty = static_cast<int16_t>(r.U16());
    s.StartMode = r.U8();
    s.FirstStage = r.U8();
    s.Invincible = r.U8() != 0;
    s.FromRecord = static_cast<int16_t>(r.U16());
    s.ShotKeyReleased = r.U8() != 0;
    s.JoyEnabled = r.U8() != 0;
    s.JoyId = static_cast<int32_t>(r.U32());
    s.JoyCenterX = static_cast<int32_t>(r.U32());
    s.JoyCenterY = static_cast<int32_t>(r.U32());
    // Must come before the range checks: a spent reader gives zeros, and a difficulty of 0 would
    // be reported as the fault instead of the file's early end.
    if (!r.Good()) return Fail(why, "the file ends inside a game's header");
    if (s.Difficulty != 1 && s.Difficulty != 2 && s.Difficulty != 5) return Fail(why, "no such difficulty");
    if (s.StartMode != 0 && s.StartMode != 2 && s.StartMode != 3 && s.StartMode != 4)
        return Fail(why, "no such start mode");
    if (s.FromRecord < -1 || s.FromRecord >= kStageRecords) return Fail(why, "no such appearance record");

    const uLongf unpackedSize = r.U32();
    const uint32_t packedSize = r.U32();
    if (!r.Good() || packedSize > r.Left()) return Fail(why, "the inputs are longer than the file");
    // Deflate packs at most about a thousand to one.
    if (unpackedSize > kReplayUnpackedLimit || unpackedSize > 1100ull * packedSize + 64)
        return Fail(why, "the inputs claim to unpack to more than they can");
    std::span<const uint8_t> packed = r.Take(packedSize);
    // The file chooses this size, hence the two bounds first: 100 packed bytes may claim at most
    // 1100 * 100 + 64 = 110064.
    std::vector<uint8_t> unpacked(unpackedSize);
    uLongf size = unpackedSize;
    // `size` goes in as the room there is and comes out as the bytes written, so inputs that
    // unpack to less than claimed are refused too.
    if (uncompress(unpacked.data(), &size, packed.data(), packed.size()) != Z_OK || size != unpackedSize)
        return Fail(why, "the inputs do not unpack");
    // Two readers from here on: `in` walks the unpacked inputs, while `r` waits in the file at the
    // checkpoint count.
    Reader in(unpacked);
    std::span<const uint8_t> state = in.Take(in.U32());
    if (!in.Good()) return Fail(why, "the start state is longer than the inputs");
    game.StartState.assign(state.begin(), state.end());
    const uint32_t runs = in.U32();
    // Every run takes at least three bytes, so a count beyond that is a lie about the inputs.
    if (!in.Good() || runs > in.Left() / 3) return Fail(why, "more runs of input than the inputs hold");
    game.Runs.reserve(runs);
    for (uint32_t i = 0; i < runs; ++i) {
        ReplayRun run;
        // UnpackRun refuses an empty run, which is what lets the next step look at the last event.
        if (!UnpackRun(in, run, why)) return false;
        // Only the game's last moments, after its last servicing, come without one.
        const bool whole = run.Events.back().What == ReplayEvent::Servicing;
        // Matches ReplayRunBuilder, which closes a run only at a servicing and adds leftover
        // events as one last run, played once.
        if (!whole && (run.Repeat != 1 || i + 1 != runs)) return Fail(why, "a run of input that is not whole frames");
        game.Runs.push_back(std::move(run));
    }
    if (in.Left() != 0) return Fail(why, "bytes after the last run of input");

    const uint32_t checkpoints = r.U32();
    // A checkpoint takes at least 17 bytes: one for the frame's varint, four each for score and
    // power, eight for the hash.
    if (!r.Good() || checkpoints > r.Left() / 17) return Fail(why, "more checkpoints than the file holds");
    game.Checkpoints.reserve(checkpoints);
    for (uint32_t i = 0; i < checkpoints; ++i) {
        ReplayCheckpoint c;
        c.Frame = r.Varint32();
        c.Score = static_cast<int32_t>(r.U32());
        c.Power = BitCast<float>(r.U32());
        c.StateHash = r.U64();
        if (!r.Good()) return Fail(why, "the file ends inside a checkpoint");
        // Two checkpoints on the same frame are allowed; only going backwards is refused.
        if (!game.Checkpoints.empty() && c.Frame < game.Checkpoints.back().Frame)
            return Fail(why, "checkpoints out of order");
        game.Checkpoints.push_back(c);
    }
    if (game.Checkpoints.empty()) return Fail(why, "a game without its final checkpoint");
    // Ties the two parts together: the last checkpoint must stand on the last servicing the runs
    // hold.
    if (game.Frames() != game.Checkpoints.back().Frame)
        return Fail(why, "the inputs and the final checkpoint disagree on the game's length");
    return true;
}
}  // namespace

Sha256Digest Sha256(std::span<const uint8_t> bytes) {
    sha256_ctx ctx;
    sha256_init(&ctx);
    sha256_update(&ctx, bytes.size(), bytes.data());
    Sha256Digest d{};
    sha256_digest(&ctx, d.size(), d.data());
    return d;
}

// Servicings are counted, not taken as one a run, because a run read from a file may hold several.
// One servicing repeated 60 times gives 60 frames; a final run without a servicing adds none.
uint64_t ReplayGame::Frames() const {
    uint64_t frames = 0;
    for (const ReplayRun& run : Runs) {
        const auto servicings =
            static_cast<uint64_t>(std::count_if(run.Events.begin(), run.Events.end(),
                                                [](const ReplayEvent& e) { return e.What == ReplayEvent::Servicing; }));
        frames += servicings * run.Repeat;
    }
    return frames;
}

// Events gather in frame_ until a servicing closes the frame, and only then is it compared with
// the last run. For frames A, A, B: the first A opens a run, the second raises its count to 2, and
// B packs that run away and opens its own.
void ReplayRunBuilder::Add(const ReplayEvent& e) {
    frame_.push_back(e);
    if (e.What != ReplayEvent::Servicing) return;
    // A count already at its 32-bit limit starts a new run with the same events instead of
    // wrapping to 0.
    if (last_ && last_->Events == frame_ && last_->Repeat < UINT32_MAX) {
        ++last_->Repeat;
    } else {
        if (last_) {
            Writer w;
            // The buffer is moved into the writer and back, so closing a run does not copy the
            // whole game so far.
            w.Bytes = std::move(packed_);
            PackRun(w, *last_);
            packed_ = std::move(w.Bytes);
            ++packedCount_;
        }
        last_ = ReplayRun{1, frame_};
    }
    frame_.clear();
}

// Put together in the order of play: the packed runs, the run still open to repeats, then the
// unfinished frame.
std::vector<ReplayRun> ReplayRunBuilder::Runs() const {
    std::vector<ReplayRun> runs;
    Reader in(packed_);
    for (uint32_t i = 0; i < packedCount_; ++i) {
        ReplayRun run;
        std::string why;
        if (!UnpackRun(in, run, why)) break;  // cannot be: packed here
        runs.push_back(std::move(run));
    }
    if (last_) runs.push_back(*last_);
    if (!frame_.empty()) runs.push_back(ReplayRun{1, frame_});
    return runs;
}

// Works on a copy, so recording can go on afterwards. The count belongs to just these bytes and
// must be kept with them, as EncodeGame writes both.
std::vector<uint8_t> ReplayRunBuilder::Packed(uint32_t& count) const {
    Writer w;
    w.Bytes = packed_;
    count = packedCount_;
    if (last_) PackRun(w, *last_), ++count;
    if (!frame_.empty()) PackRun(w, ReplayRun{1, frame_}), ++count;
    // A member of a local object is not moved on return by itself; without std::move the buffer
    // would be copied.
    return std::move(w.Bytes);
}

std::vector<uint8_t> EncodeReplayGame(const ReplayGame& game, std::size_t* unpacked) {
    Writer w;
    EncodeGame(w, game, unpacked);
    return std::move(w.Bytes);
}

std::vector<uint8_t> EncodeReplayGames(const std::string& version, uint32_t games, std::span<const uint8_t> encoded,
                                       uint16_t format) {
    Writer w;
    w.Raw(std::span(reinterpret_cast<const uint8_t*>(kMagic), sizeof kMagic));
    w.U16(format);
    w.Text(version);
    w.U32(games);
    w.Raw(encoded);
    // Taken before the sum is appended, so it covers everything from the magic to the last game,
    // the same range ForEachReplayGame hashes.
    const Sha256Digest sum = Sha256(w.Bytes);
    w.Raw(sum);
    return std::move(w.Bytes);
}

std::vector<uint8_t> EncodeReplay(const Replay& replay) {
    Writer games;
    for (const ReplayGame& game : replay.Games) EncodeGame(games, game);
    // Games read before the slow key stay of their format: played again, they do not ask for it.
    const bool old = std::any_of(replay.Games.begin(), replay.Games.end(),
                                 [](const ReplayGame& game) { return !game.ReadsSlowKey; });
    return EncodeReplayGames(replay.GameVersion, static_cast<uint32_t>(replay.Games.size()), games.Bytes,
                             old ? 1 : kReplayFormatVersion);
}

// Games reach `each` as they are decoded, so a fault in a later game shows only after earlier ones
// were handed over: on false the caller must drop what it collected. *version may be set by then
// as well.
bool ForEachReplayGame(std::span<const uint8_t> bytes, std::string& why,
                       const std::function<bool(const ReplayGame&, std::span<const uint8_t>)>& each,
                       std::string* version) {
    if (bytes.empty()) {
        why = "the file is empty";
        return false;
    }
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        why = "not a replay file (wrong magic)";
        return false;
    }
    Reader head(bytes.subspan(sizeof kMagic));
    // Read before the checksum is tested, so a file of an unknown format is refused for its
    // format.
    const uint16_t format = head.U16();
    if (!head.Good()) {
        why = "the file is truncated";
        return false;
    }
    if (format < 1 || format > kReplayFormatVersion) {
        why = "replay format version " + std::to_string(format) + " is not one this game reads (it reads 1 to " +
              std::to_string(kReplayFormatVersion) + ")";
        return false;
    }
    const std::size_t sumSize = Sha256Digest{}.size();
    // 8 + 2 + 32 = 42 bytes at least; with fewer, taking the sum's size off below could wrap
    // around.
    if (bytes.size() < sizeof kMagic + 2 + sumSize) {
        why = "the file is truncated";
        return false;
    }
    const auto body = bytes.first(bytes.size() - sumSize);
    const Sha256Digest sum = Sha256(body);
    if (!std::equal(sum.begin(), sum.end(), bytes.end() - static_cast<std::ptrdiff_t>(sumSize))) {
        why = "the checksum does not match: the file is damaged or truncated";
        return false;
    }

    Reader r(body.subspan(sizeof kMagic + 2));
    const std::string gameVersion = r.Text();
    if (version) *version = gameVersion;
    const uint32_t games = r.U32();
    if (!r.Good()) {
        why = "the file ends inside its header";
        return false;
    }
    // A low floor for a game's size: its fixed fields alone take 38 bytes, so a true count always
    // passes.
    if (games == 0 || games > r.Left() / 32) {
        why = games == 0 ? "the replay holds no game" : "more games than the file holds";
        return false;
    }
    if (games > kReplayGameLimit) {
        why = std::to_string(games) + " games, more than a replay may hold (" + std::to_string(kReplayGameLimit) + ")";
        return false;
    }
    uint64_t frames = 0;
    for (uint32_t i = 0; i < games; ++i) {
        ReplayGame game;
        const std::size_t from = r.Left();
        // The game begins where the unread bytes do: with 400 of a 500-byte body left, at offset
        // 100.
        const uint8_t* start = body.data() + (body.size() - from);
        if (!DecodeGame(r, game, why)) return false;
        game.ReadsSlowKey = format >= 2;
        frames += game.Frames();
        // Checked as the sum grows, so reading stops at the game that passes the limit. DecodeGame
        // ties each game's frames to a 32-bit checkpoint, so the sum cannot overflow.
        if (frames > kReplayFrameLimit) {
            why = "more frames than a replay may hold (" + std::to_string(kReplayFrameLimit) + ")";
            return false;
        }
        // The span points into the caller's `bytes` and the game dies with this turn of the loop,
        // so `each` must copy what it wants to keep.
        if (!each(game, std::span<const uint8_t>(start, from - r.Left()))) return false;
    }
    if (r.Left() != 0) {
        why = "bytes after the last game";
        return false;
    }
    return true;
}

// Holds every game unpacked at once, unlike ForEachReplayGame, and gives nothing at all if any
// game fails.
std::optional<Replay> DecodeReplay(std::span<const uint8_t> bytes, std::string& why) {
    Replay replay;
    const bool whole = ForEachReplayGame(
        bytes, why,
        [&](const ReplayGame& game, std::span<const uint8_t>) {
            replay.Games.push_back(game);
            return true;
        },
        &replay.GameVersion);
    if (!whole) return std::nullopt;
    return replay;
}

// These bytes carry no checksum of their own, so only DecodeGame's checks and the test for
// leftover bytes apply here.
std::optional<ReplayGame> DecodeReplayGame(std::span<const uint8_t> encoded, bool readsSlowKey, std::string& why) {
    Reader r(encoded);
    ReplayGame game;
    if (!DecodeGame(r, game, why)) return std::nullopt;
    game.ReadsSlowKey = readsSlowKey;
    if (r.Left() != 0) {
        why = "bytes after the game";
        return std::nullopt;
    }
    return game;
}

std::optional<Replay> ReadReplay(const std::filesystem::path& file, std::string& why, PipeRead pipes) {
    // A replay may come from a pipe, as a script may (`--replay <(unpack game.qrp.gz)`).
    auto bytes = ReadWholeFile(file, kReplayFileLimit, &why, pipes);
    if (!bytes) {
        // Makes sure a failure never reaches the caller without a reason.
        if (why.empty()) why = "cannot be read";
        return std::nullopt;
    }
    return DecodeReplay(*bytes, why);
}
