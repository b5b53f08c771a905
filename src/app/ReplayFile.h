// Replay files: what the game read from the outside during its games (every key-state word and
// joystick reading it asked for, in the order it asked, and what the event servicing changed of
// play), with what each game started from and checkpoints to hold a replay to, under a checksum.
//
// Layout, little-endian throughout:
//   "QMREPLAY", u16 format version, u8 length + game version text, u32 number of games, then each
//   game: u8 number of tables, each u8 length + file name and the SHA-256 of its bytes; u32 seed;
//   i16 difficulty, u8 start mode, u8 first stage, u8 invincible, i16 first appearance record (-1: the stage's start),
//   u8 ShotKeyReleased, u8 JoyEnabled, i32 JoyId, JoyCenterX, JoyCenterY; the inputs as u32 unpacked size, u32 packed
//   size and that many bytes of deflate, which unpack to the u32 size and bytes of the play state the game
//   began from, then a u32 number of runs, each run a varint repeat count, a varint
//   byte length and that many bytes of events (a run of identical frames is kept once); u32 number of checkpoints, each
//   a varint frame, i32 score, u32 power (float bits), u64 state hash. Last, the SHA-256 of everything before it.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/Files.h"

// Format 2 added the slow key: its games read Shift (and a pad's slow button in the readings) every
// frame of play. Games of format 1 never asked for it, and play without it.
inline constexpr uint16_t kReplayFormatVersion = 2;
// A replay larger than this is not one the game made (a long game is a few hundred kilobytes).
inline constexpr std::size_t kReplayFileLimit = 4u * 1024 * 1024;
// What one replay may hold, whatever it claims: within these, verifying it takes a few seconds and
// a few tens of MB. A run that records more stops adding games to its --record file.
inline constexpr uint32_t kReplayGameLimit = 1000;
inline constexpr uint64_t kReplayFrameLimit = 1u << 21;        // all its games together: over 22 hours of play
inline constexpr std::size_t kReplayUnpackedLimit = 2u << 20;  // one game's inputs unpacked

using Sha256Digest = std::array<uint8_t, 32>;
Sha256Digest Sha256(std::span<const uint8_t> bytes);

// One thing the game read from outside, or the end of one servicing of the event queue.
struct ReplayEvent {
    enum Kind : uint8_t { Key = 1, JoyCount = 2, JoyReading = 3, Servicing = 4 };
    // What a servicing changed of play.
    static constexpr uint32_t kReturnToTitle = 1;  // the menu's return to the title
    static constexpr uint32_t kJoystick = 2;       // the joystick was switched on or off: its state follows

    Kind What = Key;
    uint32_t A = 0;  // Key: virtual key; JoyReading: joystick id; Servicing: the flags above
    uint32_t B = 0;  // Key: state word; JoyCount: devices; JoyReading: result; Servicing: JoyEnabled
    uint32_t X = 0;  // JoyReading: dwXpos; Servicing: JoyId
    uint32_t Y = 0;  // JoyReading: dwYpos; Servicing: JoyCenterX
    uint32_t Z = 0;  // JoyReading: dwButtons; Servicing: JoyCenterY
    bool operator==(const ReplayEvent&) const = default;
};

// Identical frames kept once: `Events` happened `Repeat` times over.
struct ReplayRun {
    uint32_t Repeat = 1;
    std::vector<ReplayEvent> Events;
    bool operator==(const ReplayRun&) const = default;
};

struct ReplayCheckpoint {
    uint32_t Frame = 0;  // servicings of the event queue since the game began
    int32_t Score = 0;
    float Power = 0;
    uint64_t StateHash = 0;
    bool operator==(const ReplayCheckpoint&) const = default;
};

struct ReplayTable {
    std::string Name;
    Sha256Digest Digest{};
    bool operator==(const ReplayTable&) const = default;
};

// What a game starts from: the seed, the options that change play and the devices' state.
struct ReplayStart {
    uint32_t Seed = 0;
    int16_t Difficulty = 2;  // 1 Easy, 2 Normal, 5 Hard
    uint8_t StartMode = 0;
    uint8_t FirstStage = 1;
    bool Invincible = false;
    int16_t FromRecord = -1;  // the appearance record a try-out starts its stage at; -1 none
    bool ShotKeyReleased = false;
    bool JoyEnabled = false;
    int32_t JoyId = 0;
    int32_t JoyCenterX = 0;
    int32_t JoyCenterY = 0;
    bool operator==(const ReplayStart&) const = default;
};

struct ReplayGame {
    std::vector<ReplayTable> Tables;
    ReplayStart Start;
    // The play state the game began from: a game sets most of it afresh, but not all (an
    // explosion's pace, the background's scroll, what earlier games left in free slots), and what
    // it keeps from the game before decides how it goes.
    std::vector<uint8_t> StartState;
    std::vector<ReplayRun> Runs;
    // A game just recorded has its runs packed already, as the file holds them (PackedRunCount of
    // them), and Runs empty: a long game is kept at a byte or two an input instead of as events.
    std::vector<uint8_t> PackedRuns;
    uint32_t PackedRunCount = 0;
    std::vector<ReplayCheckpoint> Checkpoints;
    uint64_t Frames() const;   // the servicings the inputs hold (in Runs)
    bool ReadsSlowKey = true;  // false for a game of format 1, recorded before the slow key
    bool operator==(const ReplayGame&) const = default;
};

struct Replay {
    std::string GameVersion;
    std::vector<ReplayGame> Games;
    bool operator==(const Replay&) const = default;
};

// Appends one event to the game's runs, folding a frame identical to the one before into its run.
// Every run but the last is kept packed, as the file holds it, so a game of any length costs a
// byte or two an input.
class ReplayRunBuilder {
public:
    void Add(const ReplayEvent& e);
    // The runs so far, the frame in progress included.
    std::vector<ReplayRun> Runs() const;
    // The same runs packed as the file holds them, and how many there are.
    std::vector<uint8_t> Packed(uint32_t& count) const;

private:
    std::vector<uint8_t> packed_;  // the runs before the last
    uint32_t packedCount_ = 0;
    std::optional<ReplayRun> last_;
    std::vector<ReplayEvent> frame_;
};

std::vector<uint8_t> EncodeReplay(const Replay& replay);
// One game as a replay file holds it, and a whole replay file of `games` games so encoded, one
// after another in `encoded`: a run that records game after game keeps each as its few hundred
// bytes, not as its inputs.
// *unpacked, when asked, is the size its inputs unpack to.
std::vector<uint8_t> EncodeReplayGame(const ReplayGame& game, std::size_t* unpacked = nullptr);
std::vector<uint8_t> EncodeReplayGames(const std::string& version, uint32_t games, std::span<const uint8_t> encoded,
                                       uint16_t format = kReplayFormatVersion);

// A replay checked whole, its games kept as the file holds them: each is unpacked only while it is
// played, so a replay of many games costs little more than its size.
struct PackedReplay {
    std::string GameVersion;
    std::vector<std::vector<uint8_t>> Games;  // each as EncodeReplayGame makes it
    bool ReadsSlowKey = true;                 // false for a file of format 1 (see ReplayGame)
};
// Decodes the games of `bytes` one by one, handing each to `each` with its bytes as the file holds
// them and keeping none; false, and why, when the bytes are no whole replay or `each` says no
// (and sets why). The game version goes to *version.
bool ForEachReplayGame(std::span<const uint8_t> bytes, std::string& why,
                       const std::function<bool(const ReplayGame&, std::span<const uint8_t>)>& each,
                       std::string* version = nullptr);
// One game's bytes as EncodeReplayGame makes them, decoded; nothing and why when they are not.
// The bytes do not say whether the game reads the slow key (its file's format does): the caller
// says, as the PackedReplay holding them has it.
std::optional<ReplayGame> DecodeReplayGame(std::span<const uint8_t> encoded, bool readsSlowKey, std::string& why);
// The replay in `bytes`; nothing and the reason in `why` when they are not a whole, undamaged
// replay of a format this game reads. Time and memory stay within a small multiple of the size.
std::optional<Replay> DecodeReplay(std::span<const uint8_t> bytes, std::string& why);
// Reads and decodes a file; the reason names what is wrong, not the file. A replay named on the
// command line may come from a pipe, which is then waited on for its writer; one chosen in a
// dialog is read only when it is a regular file (PipeRead::Refused), so the window never waits.
std::optional<Replay> ReadReplay(const std::filesystem::path& file, std::string& why,
                                 PipeRead pipes = PipeRead::Allowed);
