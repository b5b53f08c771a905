// Replay files: what is written reads back the same, runs of identical frames are kept once, and a
// file that is not a whole, undamaged replay is refused with its reason, never read past its end.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/ReplayFile.h"
#include "core/Devices.h"

namespace {

// For a key event, the first value is the key asked for and the second the word the query
// answered: 0x8000 for a held key, with the low bit added when it was pressed since the last
// query.
ReplayEvent KeyRead(int vk, uint16_t word) {
    return {ReplayEvent::Key, static_cast<uint32_t>(vk), word};
}
// A servicing event closes a frame; the events before it, back to the previous servicing, belong
// to that frame.
ReplayEvent Servicing(uint32_t flags = 0) {
    return {ReplayEvent::Servicing, flags};
}

// Two games with every kind of event, and words the one-byte form cannot hold.
Replay Sample() {
    ReplayGame a;
    a.Tables = {{"STAGE1.DAT", Sha256(std::vector<uint8_t>{1, 2, 3})}, {"EneMove.DAT", {}}};
    a.Start = {.Seed = 0xDEADBEEF,
               .Difficulty = 5,
               .StartMode = 0,
               .FirstStage = 1,
               .FromRecord = 300,
               .ShotKeyReleased = true};
    // The first run stands for three equal frames and the second for one. The last has no
    // servicing, so it is an unfinished frame and is not counted, which is why the checkpoint
    // below lies at frame 4.
    a.Runs = {{3, {KeyRead(VK_ESCAPE, 0), KeyRead(VK_UP, 0x8001), KeyRead(VK_X, 0x8000), Servicing()}},
              {1,
               {KeyRead('Q', 0x8000),
                KeyRead(VK_Z, 0x4321),
                {ReplayEvent::JoyCount, 0, 2},
                {ReplayEvent::JoyReading, 1, 0, 40000, 12, 3},
                {ReplayEvent::Servicing, ReplayEvent::kJoystick | ReplayEvent::kReturnToTitle, 1, 1, 0xFFFFFFFF, 7}}},
              {1, {KeyRead(VK_ESCAPE, 1)}}};
    a.Checkpoints = {{4, 1234, 6.4f, 0x0123456789ABCDEFull}};
    ReplayGame b;
    // The joystick centre takes a negative value and 32768, one more than a signed 16-bit number
    // holds, so a field stored too narrow or without its sign would not read back equal.
    b.Start = {.Seed = 1,
               .Difficulty = 2,
               .StartMode = 4,
               .FirstStage = 0,
               .Invincible = true,
               .JoyEnabled = true,
               .JoyId = 1,
               .JoyCenterX = -5,
               .JoyCenterY = 32768};
    // 60 and 61 frames make 121, the frame of the last checkpoint. The decoder refuses a game
    // whose inputs and checkpoints disagree about this, so the two lines must be changed together.
    b.Runs = {{60, {KeyRead(VK_LEFT, 0), Servicing()}}, {61, {Servicing()}}};
    b.Checkpoints = {{60, 0, 10.0f, 1}, {120, 10, 9.5f, 2}, {121, 20, 9.0f, 3}};
    return {"1.0", {a, b}};
}

// The bytes with their checksum made right again, so that what lies under it is what is judged.
std::vector<uint8_t> Resealed(std::vector<uint8_t> bytes) {
    // The checksum is the last 32 bytes. The minimum keeps the erase inside shorter input: ten
    // bytes would all be removed, leaving just the digest of nothing.
    bytes.erase(bytes.end() - static_cast<std::ptrdiff_t>(std::min<std::size_t>(bytes.size(), 32)), bytes.end());
    const Sha256Digest sum = Sha256(bytes);
    bytes.insert(bytes.end(), sum.begin(), sum.end());
    return bytes;
}

// Overwrites four bytes, lowest first, so 0x7FFFFFFF becomes FF FF FF 7F. The vector must already
// reach at least four bytes past the offset.
void PutU32(std::vector<uint8_t>& bytes, std::size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

TEST(ReplayFile, ReadsBackWhatItWrote) {
    const Replay replay = Sample();
    std::string why;
    auto back = DecodeReplay(EncodeReplay(replay), why);
    // An assertion, not an expectation, because the lines below look inside the result, which is
    // empty when decoding fails.
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(*back, replay);
    EXPECT_EQ(back->Games[0].Frames(), 4u);
    EXPECT_EQ(back->Games[1].Frames(), 121u);
}

// A file of the format before the slow key reads as games that never ask for it, and is written
// back byte for byte as it was, so it plays as it was recorded wherever it goes.
TEST(ReplayFile, AFileOfTheFirstFormatReadsAsGamesWithoutTheSlowKeyAndStaysOfItsFormat) {
    std::vector<uint8_t> first = EncodeReplay(Sample());
    // The format number follows the eight bytes of magic, and its low byte is at offset 8.
    // Changing that byte and resealing is enough to make a file of the first format from this
    // sample.
    first[8] = 1;
    first = Resealed(first);
    std::string why;
    auto back = DecodeReplay(first, why);
    ASSERT_TRUE(back) << why;
    for (const ReplayGame& game : back->Games) EXPECT_FALSE(game.ReadsSlowKey);
    // Encoding again gives the old bytes, so the older format is carried by the decoded games and
    // not replaced by the current one.
    EXPECT_EQ(EncodeReplay(*back), first);
    auto now = DecodeReplay(EncodeReplay(Sample()), why);
    ASSERT_TRUE(now) << why;
    for (const ReplayGame& game : now->Games) EXPECT_TRUE(game.ReadsSlowKey);
}

TEST(ReplayFile, IdenticalFramesMakeOneRunAndTheLastFrameMayBeUnfinished) {
    ReplayRunBuilder b;
    for (int frame = 0; frame < 5; ++frame) {
        b.Add(KeyRead(VK_X, 0x8000));
        b.Add(Servicing());
    }
    // The sixth frame differs from the five before it in its key word and its flags, so it starts
    // a new run. The key read after it has no servicing and becomes a run of its own with a repeat
    // of 1.
    b.Add(KeyRead(VK_X, 0));
    b.Add(Servicing(ReplayEvent::kReturnToTitle));
    b.Add(KeyRead(VK_ESCAPE, 0));
    const std::vector<ReplayRun> want{{5, {KeyRead(VK_X, 0x8000), Servicing()}},
                                      {1, {KeyRead(VK_X, 0), Servicing(ReplayEvent::kReturnToTitle)}},
                                      {1, {KeyRead(VK_ESCAPE, 0)}}};
    EXPECT_EQ(b.Runs(), want);
}

// Each frame has twelve events and every third frame one more, about 185,000 in all. To stay under
// 102,400 bytes the encoding must spend less than one byte on an event.
TEST(ReplayFile, TenMinutesOfBusyPlayFitWellUnderAHundredKilobytes) {
    // 15,000 frames of a player who changes direction every few frames and taps Z now and then.
    ReplayGame game;
    ReplayRunBuilder b;
    uint32_t seed = 12345;
    int direction = 0;
    for (uint32_t frame = 1; frame <= 15000; ++frame) {
        // A generator with a fixed seed, wrapping at 32 bits, makes the same play and so the same
        // file size on every run. Its higher bits are used for the choices because the low bits of
        // such a generator repeat quickly.
        seed = seed * 1103515245u + 12345u;
        if ((seed >> 16) % 6 == 0) direction = static_cast<int>((seed >> 20) % 4);
        b.Add(KeyRead(VK_ESCAPE, 0));
        // The four arrow keys have consecutive codes from VK_LEFT and are read twice a frame. The
        // first reading of the held one carries the pressed-since bit, 0x8001, and the second no
        // longer does, 0x8000.
        for (int pass = 0; pass < 2; ++pass)
            for (int k = 0; k < 4; ++k) b.Add(KeyRead(VK_LEFT + k, k == direction ? (pass == 0 ? 0x8001 : 0x8000) : 0));
        if (frame % 3 == 0) b.Add(KeyRead(VK_X, 0x8000));
        const bool z = (seed >> 24) % 50 == 0;
        b.Add(KeyRead(VK_Z, z ? 0x8001 : 0));
        b.Add(KeyRead(VK_Z, z ? 0x8000 : 0));
        b.Add(Servicing());
        if (frame % 60 == 0) game.Checkpoints.push_back({frame, static_cast<int32_t>(frame * 7), 10.0f, seed});
    }
    game.Runs = b.Runs();
    // 15000 is a multiple of 60, so the loop has already put a checkpoint at this frame. The
    // decoder must accept two at the same frame, though not one that goes back.
    game.Checkpoints.push_back({15000, 1, 1.0f, 1});
    const std::vector<uint8_t> bytes = EncodeReplay({"1.0", {game}});
    EXPECT_LT(bytes.size(), 100u * 1024);
    std::string why;
    auto back = DecodeReplay(bytes, why);
    ASSERT_TRUE(back) << why;
    EXPECT_EQ(back->Games[0], game);
    // A recording keeps its runs packed as it goes: the same bytes as the runs themselves make.
    ReplayGame packed = game;
    // With the plain runs emptied, the encoder has only the packed ones to write from. Packed
    // returns their bytes and sets the run count through its argument.
    packed.Runs.clear();
    packed.PackedRuns = b.Packed(packed.PackedRunCount);
    EXPECT_EQ(EncodeReplay({"1.0", {packed}}), bytes);
}

TEST(ReplayFile, EveryBitFlipAndEveryTruncationIsRefused) {
    const std::vector<uint8_t> bytes = EncodeReplay(Sample());
    std::string why;
    // The flips cover the checksum's own bytes as well as the content under it.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            std::vector<uint8_t> flipped = bytes;
            flipped[i] ^= static_cast<uint8_t>(1 << bit);
            EXPECT_FALSE(DecodeReplay(flipped, why)) << "byte " << i << " bit " << bit;
        }
    }
    // The lengths run from nothing to one byte short of the whole, each passed as a view that ends
    // exactly there.
    for (std::size_t n = 0; n < bytes.size(); ++n)
        EXPECT_FALSE(DecodeReplay(std::span(bytes).first(n), why)) << n << " bytes";
}

// The offsets of the sample's first game's fields, from the layout: magic, version, "1.0", count.
constexpr std::size_t kGameCountAt = 8 + 2 + 1 + 3;
// 14 + 4 = 18, since the game count takes four bytes. Both offsets hold only for a program version
// of three characters, such as the sample's \"1.0\".
constexpr std::size_t kTableCountAt = kGameCountAt + 4;

TEST(ReplayFile, EachKindOfBrokenFileSaysWhatIsWrong) {
    const std::vector<uint8_t> good = EncodeReplay(Sample());
    // Two ways to break a file: patched changes bytes of the finished file and reseals it, while
    // withGame changes the second game before encoding, which relies on the encoder writing a bad
    // game without complaint.
    auto patched = [&](auto change) {
        std::vector<uint8_t> b = good;
        change(b);
        return Resealed(b);
    };
    auto withGame = [](auto change) {
        Replay r = Sample();
        change(r.Games[1]);
        return EncodeReplay(r);
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    // Each reason is a part of the message that must appear. The garbage has no valid checksum and
    // must still be called wrong magic, so the magic is judged first. The later version is one
    // above kReplayFormatVersion, so \"version 3\" has to follow when that constant is raised.
    const std::vector<Case> cases{
        {"empty", {}, "empty"},
        {"garbage", std::vector<uint8_t>(300, 0x5A), "wrong magic"},
        {"wrong magic", patched([](auto& b) { b[0] = 'X'; }), "wrong magic"},
        {"a later version", patched([](auto& b) { b[8] = kReplayFormatVersion + 1; }), "version 3"},
        {"version 0", patched([](auto& b) { b[8] = 0; }), "version 0"},
        {"just the head", std::vector<uint8_t>(good.begin(), good.begin() + 12), "truncated"},
        {"no games", patched([](auto& b) { PutU32(b, kGameCountAt, 0); }), "no game"},
        {"more games than the file", patched([](auto& b) { PutU32(b, kGameCountAt, 0x7FFFFFFF); }), "more games"},
        {"more tables than a game reads", patched([](auto& b) { b[kTableCountAt] = 200; }), "more tables"},
        {"inputs shorter than the checkpoints", withGame([](ReplayGame& g) { g.Runs.pop_back(); }), "disagree"},
        {"a run repeated no times", withGame([](ReplayGame& g) { g.Runs[0].Repeat = 0; }), "no times"},
        {"a repeated unfinished frame", withGame([](ReplayGame& g) {
             // A frame without a servicing can only be the last thing in a game, so a run of it
             // repeated twice cannot be real.
             g.Runs.push_back({2, {KeyRead(VK_X, 0)}});
         }),
         "not whole frames"},
        {"no final checkpoint", withGame([](ReplayGame& g) { g.Checkpoints.clear(); }), "final checkpoint"},
        {"checkpoints out of order", withGame([](ReplayGame& g) { std::swap(g.Checkpoints[0], g.Checkpoints[2]); }),
         "out of order"},
        {"no such difficulty", withGame([](ReplayGame& g) { g.Start.Difficulty = 3; }), "difficulty"},
        {"no such start mode", withGame([](ReplayGame& g) { g.Start.StartMode = 1; }), "start mode"},
        {"no such appearance record", withGame([](ReplayGame& g) { g.Start.FromRecord = 513; }), "appearance record"},
        {"bytes after the end", patched([](auto& b) { b.insert(b.end() - 32, 0); }), "after the last game"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(DecodeReplay(c.bytes, why)) << c.name;
        EXPECT_NE(why.find(c.reason), std::string::npos) << c.name << ": " << why;
    }
}

TEST(ReplayFile, CountsBeyondTheInputsAreRefusedBeforeAnythingIsMadeOfThem) {
    // A game with no tables, so the inputs' sizes sit at a known place after the start.
    ReplayGame game;
    game.Runs = {{1, {Servicing()}}};
    game.Checkpoints = {{1, 0, 10.0f, 0}};
    const std::vector<uint8_t> good = EncodeReplay({"1.0", {game}});
    // 18 + 1 + 4 + 2 + 7 + 12 = 44: one byte for the table count, then the fields of the start.
    // The unpacked size lies there and the packed size four bytes later, so a new field in the
    // start moves both.
    const std::size_t unpackedAt = kTableCountAt + 1 + 4 + 2 + 7 + 12;
    // From the largest signed 32-bit value down to 5000, each claims far more than one run of one
    // event can unpack to. Any reason will do, as long as there is one.
    for (uint32_t unpacked : {0x7FFFFFFFu, 64u * 1024 * 1024, 5000u}) {
        std::vector<uint8_t> b = good;
        PutU32(b, unpackedAt, unpacked);
        std::string why;
        EXPECT_FALSE(DecodeReplay(Resealed(b), why)) << unpacked;
        EXPECT_FALSE(why.empty());
    }
    std::vector<uint8_t> b = good;
    PutU32(b, unpackedAt + 4, 0x7FFFFFFF);  // packed size
    std::string why;
    EXPECT_FALSE(DecodeReplay(Resealed(b), why));
    EXPECT_NE(why.find("longer than the file"), std::string::npos) << why;
}

}  // namespace
