// The run's replays: what a watched one needs of the tables, the queue of replays to watch, the
// last game kept, and the verifying of a replay file with no window at all.
#include "app/Replay.h"

#include <iostream>

#include "app/ReplayDevices.h"
#include "core/Files.h"
#include "core/StagePlan.h"
#include "game/Game.h"
#include "platform/HeadlessPlatform.h"

#ifndef QUILMARE_VERSION
#define QUILMARE_VERSION "unknown"
#endif

std::vector<ReplayTable> PlayedTables(const GamePaths& paths, StartKind startMode) {
    std::vector<std::string> names;
    if (const StagePlan* plan = PlanForStartMode(startMode)) {
        names.push_back(plan->Table);
        for (const StagePlan* next = NextStagePlan(plan->StageNo + 1); next; next = NextStagePlan(next->StageNo + 1))
            names.push_back(next->Table);
    }
    names.push_back(kEnemyDataFile);
    names.push_back(kEneMoveFile);
    std::vector<ReplayTable> tables;
    for (const std::string& name : names) {
        auto bytes = ReadWholeFile(UserOrProgramFile(paths.UserDir, paths.ProgramDir, name), kReplayFileLimit);
        tables.push_back(
            ReplayTable{name, Sha256(bytes ? std::span<const uint8_t>(*bytes) : std::span<const uint8_t>())});
    }
    return tables;
}

std::optional<std::string> TablesChanged(const ReplayGame& game, const GamePaths& paths) {
    const std::vector<ReplayTable> now = PlayedTables(paths, static_cast<StartKind>(game.Start.StartMode));
    if (now.size() != game.Tables.size())
        return "the replay does not list the tables its game reads (" + std::to_string(now.size()) + ")";
    for (std::size_t i = 0; i < now.size(); ++i) {
        if (now[i].Name != game.Tables[i].Name)
            return "the replay lists " + game.Tables[i].Name + " where its game reads " + now[i].Name;
        if (now[i].Digest != game.Tables[i].Digest) return now[i].Name + " has changed since the replay was recorded";
    }
    return std::nullopt;
}

std::filesystem::path LastReplayFile(const DeviceState& g) {
    return g.P.UserDir.empty() ? std::filesystem::path() : g.P.UserDir / "last.qrp";
}

std::string GameVersion() {
    return QUILMARE_VERSION;
}

void ReplaySession::Watch(PackedReplay replay) {
    watch_ = std::move(replay);
}

bool ReplaySession::RunGame(GameState& g, void (*game)(GameState&)) {
    if (watch_) {
        const PackedReplay replay = std::move(*watch_);
        watch_.reset();
        Play(g, game, replay);
        return false;
    }
    Record(g, game);
    return true;
}

bool ReplaySession::SaveLastGame(const std::filesystem::path& file, std::string& why) {
    if (!last_) {
        why = "保存するゲームがありません";  // no game has been played yet
        return false;
    }
    if (WriteFileAtomic(file, EncodeReplayGames(GameVersion(), 1, *last_), &why)) return true;
    why = "cannot write the replay " + file.string() + ": " + why;
    return false;
}

bool ReplaySession::WatchFile(const std::filesystem::path& file, std::string& why) {
    // Chosen in the window's dialog: a pipe or a device of that name is refused, not waited on.
    auto replay = LoadPlayableReplay(file, paths_, why, PipeRead::Refused);
    if (replay) Watch(std::move(*replay));
    return replay.has_value();
}

void ReplaySession::Play(GameState& g, void (*game)(GameState&), const PackedReplay& replay) {
    EventPump* window = WindowEvents(g);
    Keyboard* watcher = WindowKeys(g);
    // Nothing the replay set outlives it: the title and the next game go on from the play and the
    // devices as they were before it, however it ended. The clock's own bookkeeping (the time
    // spent paused while watching, the music watchdog's last tick) goes on from now: put back, it
    // would make the game's clock jump.
    struct PutBack {
        GameState& g;
        std::unique_ptr<PlayState> play = std::make_unique<PlayState>(g);
        std::unique_ptr<DeviceState> devices = std::make_unique<DeviceState>(g);
        ~PutBack() {
            const Platform platform = g.P;
            const uint32_t pausedTime = g.PausedTime, bgmLastCheck = g.BgmLastCheck;
            static_cast<PlayState&>(g) = *play;
            static_cast<DeviceState&>(g) = *devices;
            g.P = platform;
            g.PausedTime = pausedTime;
            g.BgmLastCheck = bgmLastCheck;
        }
    } putBack{g};
    for (const std::vector<uint8_t>& packed : replay.Games) {
        std::string why;
        // Read whole once already, when it was loaded.
        std::optional<ReplayGame> recorded = DecodeReplayGame(packed, replay.ReadsSlowKey, why);
        if (!recorded) return;
        try {
            PlayRecordedGame(g, *recorded, game, window, watcher, g.P.settings);
        } catch (const ReplayDesync& d) {
            const std::string line = "replay: desync at frame " + std::to_string(d.Frame) + ": " + d.What;
            std::cerr << line << "\n";
            g.P.shell->ShowMessage(line);
            return;
        } catch (const ReplayStopped&) {
            return;
        }
    }
}

std::optional<PackedReplay> LoadPlayableReplay(const std::filesystem::path& file, const GamePaths& paths,
                                               std::string& why, PipeRead pipes) {
    // A replay may come from a pipe, as a script may (`--replay <(unpack game.qrp.gz)`).
    std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(file, kReplayFileLimit, &why, pipes);
    PackedReplay replay;
    const bool playable = bytes && ForEachReplayGame(
                                       *bytes, why,
                                       [&](const ReplayGame& game, std::span<const uint8_t> packed) {
                                           std::optional<std::string> fault = ReplayStartFault(game.Start);
                                           if (!fault) fault = StartStateFault(game.StartState);
                                           if (fault) {
                                               why =
                                                   "the replay's start state is not one this game can hold: " + *fault;
                                               return false;
                                           }
                                           if (auto changed = TablesChanged(game, paths)) {
                                               why = *changed;
                                               return false;
                                           }
                                           replay.Games.emplace_back(packed.begin(), packed.end());
                                           replay.ReadsSlowKey = game.ReadsSlowKey;
                                           return true;
                                       },
                                       &replay.GameVersion);
    if (!playable) {
        if (why.empty()) why = "cannot be read";
        why = "quilmare: " + file.string() + ": " + why;
        return std::nullopt;
    }
    return replay;
}

int VerifyReplay(const std::filesystem::path& file, const GamePaths& paths, std::ostream& out, std::ostream& err,
                 PipeRead pipes) {
    std::string why;
    std::optional<PackedReplay> replay = LoadPlayableReplay(file, paths, why, pipes);
    if (!replay) {
        err << why << "\n";
        return 2;
    }
    // Nothing to hear, nothing to show, no time but the game's own.
    HeadlessPlatform headless;
    auto g = std::make_unique<GameState>();
    headless.Attach(*g, *g, paths.ProgramDir, paths.UserDir, paths.ConfigDir);
    g->Crt.Unseen = true;  // the checkpoints hold play, and play never looks at the canvas
    for (const std::vector<uint8_t>& packed : replay->Games) {
        // One game unpacked at a time, and played from a fresh play and device state (the
        // pictures, which play never looks at, are kept from game to game).
        std::optional<ReplayGame> recorded = DecodeReplayGame(packed, replay->ReadsSlowKey, why);
        if (!recorded) {
            err << why << "\n";
            return 2;
        }
        const Platform platform = g->P;
        static_cast<PlayState&>(*g) = PlayState{};
        static_cast<DeviceState&>(*g) = DeviceState{};
        g->P = platform;
        try {
            PlayRecordedGame(*g, *recorded, GameMain, nullptr, nullptr, nullptr);
        } catch (const ReplayDesync& d) {
            out << "replay: desync at frame " << d.Frame << ": " << d.What << "\n";
            return 3;
        }
        out << "replay: ok, score " << g->Score << "\n";
    }
    return 0;
}
