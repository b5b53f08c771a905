// Replays at the input seam: recording devices in front of the keyboard, the joystick and the event
// servicing write down what a game read (ReplayRecording.cpp); replaying devices give a game exactly
// that back and hold it to the recording's checkpoints (ReplayPlayback.cpp), against the hash of
// the play state (StateHash.cpp). The run's session puts one or the other around every game the
// title starts; verifying plays a replay file with no window, no sound and no display at all.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "app/GamePaths.h"
#include "app/ReplayFile.h"
#include "core/State.h"

inline constexpr uint32_t kCheckpointFrames = 60;

// The replay in `file` when it can be played against the tables of `paths`; otherwise nothing,
// and why (file name and reason, one line) in `why`.
// `pipes` as for ReadReplay: a file chosen in a dialog is PipeRead::Refused.
std::optional<PackedReplay> LoadPlayableReplay(const std::filesystem::path& file, const GamePaths& paths,
                                               std::string& why, PipeRead pipes = PipeRead::Allowed);

// The hash of everything that decides how play goes on: the play state and the devices' state,
// without the clock readings, the frame rate, the high scores (which come from Scores.DAT, not
// from play) or the music's bookkeeping.
uint64_t PlayStateHash(const PlayState& g, const DeviceState& devices);
ReplayCheckpoint TakeCheckpoint(const PlayState& g, const DeviceState& devices, uint32_t frame);
// The play state a game begins from, as bytes, and back; false (g as it was, and why in `why`)
// when the bytes are not a play state of this game's layout or hold what no real game can.
std::vector<uint8_t> StartState(const PlayState& g, const DeviceState& devices);
bool SetStartState(PlayState& g, DeviceState& devices, const std::vector<uint8_t>& bytes, std::string* why = nullptr);
// Nothing when `bytes` are a play state a real game can hold: the game's canvas size, flags of 0
// or 1, counts within their tables, positions, scroll and indices within their ranges. Otherwise
// the first value that is not, as one line naming it ("Enemy[3].Kind is 77, outside 0 to 49").
std::optional<std::string> StartStateFault(const std::vector<uint8_t>& bytes);
// The same for the devices' state a replay's header starts a game with.
std::optional<std::string> ReplayStartFault(const ReplayStart& start);

// The table files a game in `startMode` reads, with their digests as they are now: the player's
// saved copy where there is one, else the game's own (a missing file has the digest of no bytes).
std::vector<ReplayTable> PlayedTables(const GamePaths& paths, StartKind startMode);
// Nothing when every table the game reads is as recorded; otherwise the first table that differs,
// as one line naming it.
std::optional<std::string> TablesChanged(const ReplayGame& game, const GamePaths& paths);

// A replay that stopped agreeing with its game: where and what differs.
struct ReplayDesync {
    uint32_t Frame = 0;
    std::string What;
};

// The program's replays: every game the title starts is recorded (into `recordFile`, every game of
// the run, when there is one; the last game alone into `lastFile`), unless a replay was queued to
// be watched, which then plays in the window instead of the player. Only what will be written is
// kept, each game as its bytes: the last game, and the games of the record file, which takes games
// until it is as full as a replay may be, in games, frames or bytes (said once).
class ReplaySession : public ReplayDeck {
public:
    // `paths` hold the tables a replay to watch must have been recorded with.
    ReplaySession(std::filesystem::path recordFile, std::filesystem::path lastFile, GamePaths paths);
    ~ReplaySession() override;
    // Puts the recording devices in front of the keyboard, joystick and event queue of g.P, and
    // itself around every game.
    void Attach(PlayState& g, DeviceState& devices);
    void Watch(PackedReplay replay);

    bool WatchWaiting() override { return watch_.has_value(); }
    bool RunGame(GameState& g, void (*game)(GameState&)) override;
    bool SaveLastGame(const std::filesystem::path& file, std::string& why) override;
    bool WatchFile(const std::filesystem::path& file, std::string& why) override;

    // The virtual key that speeds a watched replay up while it is held.
    static constexpr int kFastKey = 'F';

private:
    struct Devices;
    void Record(GameState& g, void (*game)(GameState&));
    void Play(GameState& g, void (*game)(GameState&), const PackedReplay& replay);
    void Keep(const ReplayGame& game, uint64_t frames);
    // The window's own devices, behind the recording ones.
    EventPump* WindowEvents(const DeviceState& g) const;
    Keyboard* WindowKeys(const DeviceState& g) const;
    std::filesystem::path recordFile_, lastFile_;
    GamePaths paths_;
    std::unique_ptr<Devices> devices_;
    std::optional<std::vector<uint8_t>> last_;  // the last game, as the file holds it
    std::vector<uint8_t> recorded_;             // the record file's games, one after another
    uint32_t recordedGames_ = 0;
    uint64_t recordedFrames_ = 0;
    bool recordFullSaid_ = false, lastUnkeptSaid_ = false, recordUnsavedSaid_ = false, lastUnsavedSaid_ = false;
    std::optional<PackedReplay> watch_;
};

// --replay FILE --verify: plays every game of the file headless against the tables of `paths`,
// as fast as the machine allows, and writes nothing. Prints "replay: ok, score N" for each game on
// `out` and returns 0; a game that goes another way prints "replay: desync at frame F: ..." and
// returns 3; a file that is no usable replay, or tables changed since, gives one line on `err`
// and 2.
int VerifyReplay(const std::filesystem::path& file, const GamePaths& paths, std::ostream& out, std::ostream& err,
                 PipeRead pipes = PipeRead::Allowed);

// Where the last game's replay is kept: the player's folder, beside Scores.DAT; empty (nothing
// kept) when the player has no folder.
std::filesystem::path LastReplayFile(const DeviceState& g);

// The game version written into replays.
std::string GameVersion();
