/*
 * Records what a game reads from its devices and plays it back, comparing score, power and a hash
 * of the play state as it goes. Record wraps the platform's keyboard, joystick and event pump in
 * devices that log reads while a game runs; PlayRecordedGame swaps in devices that answer from
 * that log through one Feed. Since reads are matched in sequence, both directions must ask the
 * same questions in the same order. The start state, seed, options and table digests are captured
 * before the first read. Playback throws on the first mismatch, and the platform is put back by
 * destructors on each way out.
 */
#include "app/Replay.h"

#include <chrono>
#include <cstring>
#include <iostream>
#include <set>
#include <sstream>
#include <string_view>

#include "app/QuietDevices.h"
#include "core/Files.h"
#include "core/StagePlan.h"
#include "core/StateFields.h"
#include "game/Game.h"
#include "platform/Menu.h"
#include "platform/VirtualClock.h"

#ifndef QUILMARE_VERSION
#define QUILMARE_VERSION "unknown"
#endif

namespace {

// The play state as bytes, value by value in the order the state lists them, and back.
class StateBytes {
public:
    // Put only appends here and Get only moves At forward, so At never passes the end and the
    // subtraction in Get cannot wrap. Values are stored in the machine's own size and byte order,
    // without names or separators.
    std::vector<uint8_t> Bytes;
    std::size_t At = 0;
    // Once false it stays false: later Gets then leave their targets untouched, so one test at the
    // end covers the whole read.
    bool Good = true;

    template <typename T>
    requires std::is_arithmetic_v<T>
    void Put(const T& v) {
        const auto* p = reinterpret_cast<const uint8_t*>(&v);
        Bytes.insert(Bytes.end(), p, p + sizeof v);
    }
    template <typename T>
    requires std::is_arithmetic_v<T>
    void Get(T& v) {
        if (!Good || Bytes.size() - At < sizeof v) {
            Good = false;
            return;
        }
        std::memcpy(&v, Bytes.data() + At, sizeof v);
        At += sizeof v;
    }
    // The visitors skip names at run time, but their lambda is still compiled for every visited
    // member. ReplayMode is neither arithmetic nor a class, so it needs these overloads, which
    // move no bytes.
    void Put(const ReplayMode&) {}
    void Get(ReplayMode&) {}
    template <typename T, std::size_t N>
    void Put(const std::array<T, N>& values) {
        for (const T& v : values) Put(v);
    }
    template <typename T, std::size_t N>
    void Get(std::array<T, N>& values) {
        for (T& v : values) Get(v);
    }
    template <typename T, std::size_t N, std::size_t M>
    void Put(const T (&rows)[N][M]) {
        for (const auto& row : rows)
            for (const T& v : row) Put(v);
    }
    template <typename T, std::size_t N, std::size_t M>
    void Get(T (&rows)[N][M]) {
        for (auto& row : rows)
            for (T& v : row) Get(v);
    }
    // Records are walked member by member instead of copied whole, which keeps padding bytes,
    // whose content is undefined, out of the state and its hash.
    template <typename R>
    requires std::is_class_v<R>
    void Put(const R& record) {
        VisitRecord(record, [&](const char*, const auto& member) { Put(member); });
    }
    template <typename R>
    requires std::is_class_v<R>
    void Get(R& record) {
        VisitRecord(record, [&](const char*, auto& member) { Get(member); });
    }
};

// Values that do not decide how play goes on: clock readings, the frame rate, the high scores
// read from Scores.DAT, the music's bookkeeping, the replay's own mode and the pause (which only
// freezes play).
const std::set<std::string_view>& UnplayedFields() {
    // StartState and SetStartState must skip the same names, or the bytes would land in the wrong
    // fields. Changing this set also changes the state's length, and LoadPlayableReplay refuses
    // replays of another length.
    static const std::set<std::string_view> names{
        "HiScoreTable", "HiScore",     "FrameStartTime", "FrameEndTime", "FrameWorkTime", "FrameTime",
        "Fps",          "FpsNextTime", "FpsNowTime",     "BgmRepeat",    "Replay",        "Paused"};
    return names;
}

std::string KeyName(uint32_t vk) {
    switch (vk) {
        case VK_SPACE:
            return "Space";
        case VK_ESCAPE:
            return "Escape";
        case VK_LEFT:
            return "Left";
        case VK_UP:
            return "Up";
        case VK_RIGHT:
            return "Right";
        case VK_DOWN:
            return "Down";
        default:
            // The virtual-key codes of letters equal their capital ASCII codes, so 0x58 gives "X";
            // a code with no name here, such as 0x10, gives "key 16".
            if (vk >= 'A' && vk <= 'Z') return std::string(1, static_cast<char>(vk));
            return "key " + std::to_string(vk);
    }
}

std::string Describe(ReplayEvent::Kind kind, uint32_t a) {
    switch (kind) {
        case ReplayEvent::Key:
            return "the " + KeyName(a) + " key";
        case ReplayEvent::JoyCount:
            return "the number of joysticks";
        case ReplayEvent::JoyReading:
            return "a reading of joystick " + std::to_string(a);
        case ReplayEvent::Servicing:
            break;
    }
    return "the end of a frame";
}

// Default stream formatting keeps six significant digits and drops trailing zeros: 2.0f reads "2"
// and 1.2345678f reads "1.23457".
std::string Number(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// A watched replay stopped by the watcher.
struct ReplayStopped {};

// The devices' and options' state a game starts from, kept while a replay takes its place.
struct JoystickState {
    bool Enabled;
    int32_t Id, CenterX, CenterY;
    explicit JoystickState(const GameState& g)
        : Enabled(g.JoyEnabled), Id(g.JoyId), CenterX(g.JoyCenterX), CenterY(g.JoyCenterY) {}
    void Restore(GameState& g) const {
        g.JoyEnabled = Enabled;
        g.JoyId = Id;
        g.JoyCenterX = CenterX;
        g.JoyCenterY = CenterY;
    }
    // Lets the recording pump tell whether a servicing changed any of the four values, so that an
    // untouched joystick adds nothing to the event.
    bool operator==(const JoystickState&) const = default;
};

// What a replay reads from: its events one by one, runs of identical frames unfolded as they come,
// and its checkpoints, which the game is held to at every servicing that has one and at the end.
class Feed {
public:
    explicit Feed(const ReplayGame& game) : game_(game) {}

    // Hands out the next recorded event and throws unless it is the one the game is asking for.
    // The reference points into the recorded game, so it stays valid after the cursor has moved
    // on.
    const ReplayEvent& Next(ReplayEvent::Kind kind, uint32_t a) {
        if (run_ >= game_.Runs.size()) throw ReplayDesync{frame_, Describe(kind, a) + " after the recording's end"};
        const ReplayRun& run = game_.Runs[run_];
        const ReplayEvent& e = run.Events[event_];
        // Three counters unfold a run: a run of 2 events with Repeat 3 gives events 0, 1, 0, 1, 0,
        // 1, and only after the sixth does run_ step on. This relies on a run having at least one
        // event and a Repeat of at least one.
        if (++event_ == run.Events.size()) {
            event_ = 0;
            if (++repeat_ == run.Repeat) {
                repeat_ = 0;
                ++run_;
            }
        }
        // The argument is compared only for keys and joystick readings, where it says which key or
        // joystick was asked. A servicing keeps its change flags in A, so that value is news to
        // the game, not part of the question.
        const bool same =
            e.What == kind && (kind == ReplayEvent::Servicing || kind == ReplayEvent::JoyCount || e.A == a);
        if (!same) {
            throw ReplayDesync{frame_, "the game asked for " + Describe(kind, a) + " where the recording has " +
                                           Describe(e.What, e.A)};
        }
        return e;
    }

    // The end of one servicing: what it changed of play, then the checkpoint due there.
    void Servicing(GameState& g) {
        // The recorded changes are applied before the checkpoint is compared, because the
        // recording pump also takes its checkpoint after the servicing has made them.
        const ReplayEvent& e = Next(ReplayEvent::Servicing, 0);
        if (e.A & ReplayEvent::kReturnToTitle) g.ReturnToTitle = true;
        if (e.A & ReplayEvent::kJoystick) {
            g.JoyEnabled = e.B != 0;
            // The recorder cast these signed values to unsigned; casting back restores negatives,
            // so an id of -1 stored as 0xFFFFFFFF is -1 again.
            g.JoyId = static_cast<int32_t>(e.X);
            g.JoyCenterX = static_cast<int32_t>(e.Y);
            g.JoyCenterY = static_cast<int32_t>(e.Z);
        }
        ++frame_;
        if (frame_ % kCheckpointFrames != 0) return;
        // The last checkpoint is reserved for Finish, hence the + 1: of three checkpoints only the
        // first two can be used here. A game ending exactly on a checkpoint frame has two for that
        // frame, one for each place.
        if (checkpoint_ + 1 >= game_.Checkpoints.size() || game_.Checkpoints[checkpoint_].Frame != frame_)
            throw ReplayDesync{frame_, "the recording has no checkpoint here"};
        Check(g, game_.Checkpoints[checkpoint_++]);
    }

    // The game has ended: so must the recording, at the final checkpoint.
    void Finish(const GameState& g) {
        // Events left over mean that the game stopped asking too early, even if its score happens
        // to agree. The final checkpoint is read with back(), so the list must not be empty;
        // Record adds one even to a game with no servicing.
        if (run_ < game_.Runs.size()) {
            throw ReplayDesync{frame_, "the game ended, the recording goes on to frame " +
                                           std::to_string(game_.Checkpoints.back().Frame)};
        }
        Check(g, game_.Checkpoints.back());
    }

private:
    void Check(const GameState& g, const ReplayCheckpoint& want) {
        // Score and power are compared before the hash so that the message can give both numbers;
        // the hash can only say that something differs.
        const ReplayCheckpoint got = TakeCheckpoint(g, want.Frame);
        if (got.Score != want.Score)
            throw ReplayDesync{frame_,
                               "score " + std::to_string(got.Score) + ", recorded " + std::to_string(want.Score)};
        if (got.Power != want.Power)
            throw ReplayDesync{frame_, "power " + Number(got.Power) + ", recorded " + Number(want.Power)};
        if (got.StateHash != want.StateHash)
            throw ReplayDesync{frame_, "the play state differs from the recording (score and power agree)"};
    }

    const ReplayGame& game_;
    std::size_t run_ = 0, event_ = 0, checkpoint_ = 0;
    uint32_t repeat_ = 0, frame_ = 0;
};

struct ReplayKeyboard : Keyboard {
    explicit ReplayKeyboard(Feed& f) : feed(f) {}
    uint16_t GetAsyncKeyState(int vk) override {
        // Each call uses up one event, so even a key read whose result the game ignores must
        // happen during playback as it did while recording.
        return static_cast<uint16_t>(feed.Next(ReplayEvent::Key, static_cast<uint32_t>(vk)).B);
    }
    Feed& feed;
};

struct ReplayJoystick : JoystickDevice {
    explicit ReplayJoystick(Feed& f) : feed(f) {}
    uint32_t joyGetNumDevs() override { return feed.Next(ReplayEvent::JoyCount, 0).B; }
    // Answers with the recorded result code and the three recorded fields; the other fields of
    // info stay as the caller set them.
    uint32_t joyGetPosEx(uint32_t id, JOYINFOEX& info) override {
        const ReplayEvent& e = feed.Next(ReplayEvent::JoyReading, id);
        info.dwXpos = e.X;
        info.dwYpos = e.Y;
        info.dwButtons = e.Z;
        return e.B;
    }
    Feed& feed;
};

// The replay's options; the watcher keeps the pace (and the fast key), the sound and the music.
struct ReplaySettings : Settings {
    ReplaySettings(const ReplayStart& s, Settings* window, Keyboard* watcher) : start(s), own(window), keys(watcher) {}
    bool Wait() override {
        // The fast key is read from the watcher's real keyboard, not from the feed, so holding it
        // uses up no recorded event. Bit 0x8000 means that the key is down now.
        const bool fast = keys && (keys->GetAsyncKeyState(ReplayDesk::kFastKey) & 0x8000);
        // With no window options, as when verifying, this is false and the replay runs without
        // waiting.
        return own && own->Wait() && !fast;
    }
    bool Invincible() override { return start.Invincible; }
    bool Effects() override { return own && own->Effects(); }
    bool Bgm() override { return own && own->Bgm(); }
    // The codes 1, 2 and 5 are those CaptureStart writes; at most one of these three answers is
    // true for a replay.
    bool Easy() override { return start.Difficulty == 1; }
    bool Normal() override { return start.Difficulty == 2; }
    bool Hard() override { return start.Difficulty == 5; }
    const ReplayStart& start;
    Settings* own;
    Keyboard* keys;
};

// The servicing of a replay: the window's own (when it is watched) with nothing it does reaching
// play, then what the recording says the servicing changed.
struct ReplayPump : EventPump {
    ReplayPump(Feed& f, GameState& state, EventPump* window, Keyboard* watcher)
        : feed(f), g(state), own(window), keys(watcher) {}
    void DoEvents() override {
        if (own) {
            // The window's events may run menu commands that change the joystick or ask for the
            // title. Both are put back afterwards, so that only the recorded changes, applied by
            // feed.Servicing, reach the game.
            const JoystickState joystick(g);
            const bool returning = g.ReturnToTitle;
            own->DoEvents();
            joystick.Restore(g);
            // Only a request made during this servicing stops the replay; one already pending
            // belongs to the recorded game and is kept.
            const bool toTitle = g.ReturnToTitle && !returning;
            g.ReturnToTitle = returning;
            // Leaves by exception, unwinding the frame loop from inside its servicing. Any set bit
            // of the Escape word counts, not just the 0x8000 bit tested for the fast key.
            if (toTitle || (keys && keys->GetAsyncKeyState(VK_ESCAPE))) throw ReplayStopped{};
        }
        feed.Servicing(g);
    }
    // A pause while watching services the window alone; the recording goes on after it.
    EventPump& Window() override { return own ? own->Window() : *this; }
    Feed& feed;
    GameState& g;
    EventPump* own;
    Keyboard* keys;
};

// Plays one recorded game through `run` (the frame loop) with the replay's devices in place of
// the platform's, and puts the platform's back however it ends. `window`, `watcher` and `options`
// are the window's event queue, keyboard and options when the replay is watched, null when it is
// verified. Throws ReplayDesync when the game goes another way, ReplayStopped when the watcher
// stops it.
void PlayRecordedGame(GameState& g, const ReplayGame& game, void (*run)(GameState&), EventPump* window,
                      Keyboard* watcher, Settings* options) {
    // Must be filled before the pointers below are replaced, since it copies the whole Platform,
    // with its seed and starting record. It runs after a normal end, a desync or a stop alike. The
    // play state itself is not put back and stays where the replay left it.
    struct Restore {
        GameState& g;
        Platform saved;
        uint8_t startMode;
        JoystickState joystick;
        bool shotKeyReleased;
        ~Restore() {
            g.P = saved;
            g.StartMode = startMode;
            joystick.Restore(g);
            g.ShotKeyReleased = shotKeyReleased;
            g.Replay = ReplayMode::None;
        }
    } restore{g, g.P, g.StartMode, JoystickState(g), g.ShotKeyReleased};

    Feed feed(game);
    ReplayKeyboard keys(feed);
    ReplayJoystick joystick(feed);
    ReplayPump pump(feed, g, window, watcher);
    ReplaySettings settings(game.Start, options, watcher);
    // These point at locals of this function, so they are good only until it returns; Restore then
    // puts the old pointers back.
    g.P.keys = &keys;
    g.P.joystick = &joystick;
    g.P.events = &pump;
    g.P.settings = &settings;
    g.P.Seed = game.Start.Seed;
    // A negative number stands for no starting record, as CaptureStart writes -1 for an empty
    // option; 0 is a real record and is kept.
    g.P.FromRecord = game.Start.FromRecord < 0 ? std::nullopt : std::optional<int16_t>(game.Start.FromRecord);
    g.StartMode = game.Start.StartMode;
    g.JoyEnabled = game.Start.JoyEnabled;
    g.JoyId = game.Start.JoyId;
    g.JoyCenterX = game.Start.JoyCenterX;
    g.JoyCenterY = game.Start.JoyCenterY;
    g.ShotKeyReleased = game.Start.ShotKeyReleased;
    if (!SetStartState(g, game.StartState)) throw ReplayDesync{0, "the replay's start state is not of this game"};
    g.Replay = ReplayMode::Playing;
    // The recorded events are used up from inside this call. Finish can judge the ending only
    // after it returns, and it must do so while g still holds the final state.
    run(g);
    feed.Finish(g);
}

uint32_t TimeOfDaySeed() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    // Keeping the low 32 bits of a microsecond count makes the seed wrap about every 72 minutes,
    // while games started moments apart still get different seeds.
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
}

ReplayStart CaptureStart(GameState& g, uint32_t seed) {
    Settings& settings = *g.P.settings;
    ReplayStart s;
    s.Seed = seed;
    // As stage setup chooses it: the last checked mark wins, none keeps the one before.
    s.Difficulty = g.Difficulty;
    if (settings.Easy()) s.Difficulty = 1;
    if (settings.Normal()) s.Difficulty = 2;
    if (settings.Hard()) s.Difficulty = 5;
    s.StartMode = g.StartMode;
    const StagePlan* plan = PlanForStartMode(g.StartMode);
    s.FirstStage = plan ? static_cast<uint8_t>(plan->StageNo) : 0;
    s.Invincible = settings.Invincible();
    s.FromRecord = g.P.FromRecord.value_or(-1);
    s.ShotKeyReleased = g.ShotKeyReleased;
    s.JoyEnabled = g.JoyEnabled;
    s.JoyId = g.JoyId;
    s.JoyCenterX = g.JoyCenterX;
    s.JoyCenterY = g.JoyCenterY;
    return s;
}

// A failed write is reported and nothing more: Record ignores the result, so play goes on and the
// game stays in memory.
bool Save(const std::filesystem::path& file, const Replay& replay) {
    std::string why;
    if (WriteFileAtomic(file, EncodeReplay(replay), &why)) return true;
    std::cerr << "quilmare: cannot write the replay " << file.string() << ": " << why << "\n";
    return false;
}

}  // namespace

// Hashes exactly what StartState returns, so a field skipped there can differ during playback
// without being noticed. The multiplication wraps modulo 2^64, which is defined for unsigned
// values.
uint64_t PlayStateHash(const GameState& g) {
    // FNV-1a over the state's bytes, value by value as the state lists them.
    uint64_t hash = 1469598103934665603ull;
    for (uint8_t b : StartState(g)) {
        hash ^= b;
        hash *= 1099511628211ull;
    }
    return hash;
}

std::vector<uint8_t> StartState(const GameState& g) {
    StateBytes out;
    const auto& skip = UnplayedFields();
    VisitState(g, [&](const char* name, const auto& member) {
        if (!skip.contains(name)) out.Put(member);
    });
    // Bytes is a member of a local, not a local itself, so without the move the return would copy
    // it.
    return std::move(out.Bytes);
}

bool SetStartState(GameState& g, const std::vector<uint8_t>& bytes) {
    // Read into a copy first, so that a state that does not fit leaves the game as it was.
    auto copy = std::make_unique<PlayState>(static_cast<const PlayState&>(g));
    // The two copies keep the old values: the bytes are read straight into g below, and the copies
    // are written back only if they do not fit.
    auto devices = std::make_unique<DeviceState>(static_cast<const DeviceState&>(g));
    StateBytes in;
    in.Bytes = bytes;
    const auto& skip = UnplayedFields();
    VisitState(g, [&](const char* name, auto& member) {
        if (!skip.contains(name)) in.Get(member);
    });
    // Both tests are needed. For a 100-byte state, 99 bytes clear Good at the last field, while
    // 101 bytes read well but leave At at 100.
    if (in.Good && in.At == bytes.size()) return true;
    static_cast<PlayState&>(g) = *copy;
    static_cast<DeviceState&>(g) = *devices;
    return false;
}

ReplayCheckpoint TakeCheckpoint(const GameState& g, uint32_t frame) {
    return ReplayCheckpoint{frame, g.Score, g.MyPower, PlayStateHash(g)};
}

// Lists the tables in a fixed order, the starting stage, the stages after it, then the two enemy
// tables, because TablesChanged compares by position. A start mode without a plan gives only the
// last two.
std::vector<ReplayTable> PlayedTables(const GamePaths& paths, uint8_t startMode) {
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
        // A table that cannot be read gets the digest of no bytes instead of an error, so one
        // missing both at recording and at playback still matches.
        tables.push_back(
            ReplayTable{name, Sha256(bytes ? std::span<const uint8_t>(*bytes) : std::span<const uint8_t>())});
    }
    return tables;
}

std::optional<std::string> TablesChanged(const Replay& replay, const GamePaths& paths) {
    for (const ReplayGame& game : replay.Games) {
        const std::vector<ReplayTable> now = PlayedTables(paths, game.Start.StartMode);
        // The counts are compared first, which keeps the indexing below in range for both lists.
        if (now.size() != game.Tables.size())
            return "the replay does not list the tables its game reads (" + std::to_string(now.size()) + ")";
        for (std::size_t i = 0; i < now.size(); ++i) {
            if (now[i].Name != game.Tables[i].Name)
                return "the replay lists " + game.Tables[i].Name + " where its game reads " + now[i].Name;
            if (now[i].Digest != game.Tables[i].Digest)
                return now[i].Name + " has changed since the replay was recorded";
        }
    }
    return std::nullopt;
}

std::filesystem::path LastReplayFile(const GameState& g) {
    // An empty path means that no last game is written, since Record tests for it before saving.
    return g.P.UserDir.empty() ? std::filesystem::path() : g.P.UserDir / "last.qrp";
}

std::string GameVersion() {
    return QUILMARE_VERSION;
}

// The recording devices, in front of the platform's own: they write down what the game reads only
// while a game is recorded, and never what the event servicing itself reads (a menu command that
// asks the joystick is no part of play; what it changes is written at the servicing's end).
struct ReplayDesk::Devices {
    // Shared by reference among the three wrappers below and declared before them, so it exists
    // when they are built. The references tie the wrappers to this object's address, which is why
    // it is held by pointer and not moved.
    struct Recording {
        bool On = false;
        ReplayRunBuilder Runs;
        std::vector<ReplayCheckpoint> Checkpoints;
        uint32_t Frame = 0;
    } Rec;

    struct Keys : Keyboard {
        Keys(Keyboard* k, Recording& r) : own(k), rec(r) {}
        uint16_t GetAsyncKeyState(int vk) override {
            const uint16_t word = own->GetAsyncKeyState(vk);
            if (rec.On) rec.Runs.Add({ReplayEvent::Key, static_cast<uint32_t>(vk), word});
            return word;
        }
        Keyboard* own;
        Recording& rec;
    } KeysIn;

    struct Joystick : JoystickDevice {
        Joystick(JoystickDevice* j, Recording& r) : own(j), rec(r) {}
        uint32_t joyGetNumDevs() override {
            const uint32_t n = own->joyGetNumDevs();
            if (rec.On) rec.Runs.Add({ReplayEvent::JoyCount, 0, n});
            return n;
        }
        uint32_t joyGetPosEx(uint32_t id, JOYINFOEX& info) override {
            const uint32_t result = own->joyGetPosEx(id, info);
            // Written after the call, because the device fills info during it; the result code is
            // kept too, so failed readings play back as failures.
            if (rec.On) rec.Runs.Add({ReplayEvent::JoyReading, id, result, info.dwXpos, info.dwYpos, info.dwButtons});
            return result;
        }
        JoystickDevice* own;
        Recording& rec;
    } JoystickIn;

    struct Pump : EventPump {
        Pump(EventPump* e, GameState& state, Recording& r) : own(e), g(state), rec(r) {}
        void DoEvents() override {
            if (!rec.On) {
                own->DoEvents();
                return;
            }
            const JoystickState joystick(g);
            const bool returning = g.ReturnToTitle;
            // Switched off for the servicing alone, so device reads made by menu commands do not
            // enter the log, where the replayed game would never ask for them.
            rec.On = false;
            own->DoEvents();
            rec.On = true;
            ReplayEvent e{ReplayEvent::Servicing};
            // Only a fresh request is flagged. A quiet servicing therefore leaves an event with no
            // flags, the same as its neighbours, and identical frames can be folded into one run.
            if (g.ReturnToTitle && !returning) e.A |= ReplayEvent::kReturnToTitle;
            if (!(JoystickState(g) == joystick)) {
                e.A |= ReplayEvent::kJoystick;
                // All four values are written even if only one changed, so playback can set them
                // without knowing the earlier ones.
                e.B = g.JoyEnabled;
                e.X = static_cast<uint32_t>(g.JoyId);
                e.Y = static_cast<uint32_t>(g.JoyCenterX);
                e.Z = static_cast<uint32_t>(g.JoyCenterY);
            }
            rec.Runs.Add(e);
            // Frame counts servicings just as Feed does, so both sides reach a checkpoint at the
            // same moment.
            if (++rec.Frame % kCheckpointFrames == 0) rec.Checkpoints.push_back(TakeCheckpoint(g, rec.Frame));
        }
        // The servicings of a pause are not recorded: play stands still through them.
        EventPump& Window() override { return own->Window(); }
        EventPump* own;
        GameState& g;
        Recording& rec;
    } Events;

    explicit Devices(GameState& g) : KeysIn(g.P.keys, Rec), JoystickIn(g.P.joystick, Rec), Events(g.P.events, g, Rec) {}
};

ReplayDesk::ReplayDesk(std::filesystem::path recordFile, std::filesystem::path lastFile, GamePaths paths)
    : recordFile_(std::move(recordFile)), lastFile_(std::move(lastFile)), paths_(std::move(paths)) {
    session_.GameVersion = GameVersion();
}

// Defined here, where Devices is a complete type, as the owning pointer needs that to delete it.
ReplayDesk::~ReplayDesk() = default;

void ReplayDesk::Attach(GameState& g) {
    // The wrappers take the platform's current pointers as their own, so this must come before
    // those are overwritten. Call it once, after the real devices are in place, or the wrappers
    // would wrap other wrappers.
    devices_ = std::make_unique<Devices>(g);
    g.P.keys = &devices_->KeysIn;
    g.P.joystick = &devices_->JoystickIn;
    g.P.events = &devices_->Events;
    g.P.replays = this;
}

void ReplayDesk::Watch(Replay replay) {
    watch_ = std::move(replay);
}

// Plays a waiting replay if there is one, else records a player's game; the result is true only
// for the latter.
bool ReplayDesk::RunGame(GameState& g, void (*game)(GameState&)) {
    if (watch_) {
        const Replay replay = std::move(*watch_);
        // Cleared before playing, so a replay runs once, and one chosen from the menu meanwhile
        // waits for the next call instead of being wiped.
        watch_.reset();
        Play(g, game, replay);
        return false;
    }
    Record(g, game);
    return true;
}

bool ReplayDesk::SaveLastGame(const std::filesystem::path& file, std::string& why) {
    if (!last_) {
        why = "保存するゲームがありません";  // no game has been played yet
        return false;
    }
    if (WriteFileAtomic(file, EncodeReplay(*last_), &why)) return true;
    why = "cannot write the replay " + file.string() + ": " + why;
    return false;
}

bool ReplayDesk::WatchFile(const std::filesystem::path& file, std::string& why) {
    auto replay = LoadPlayableReplay(file, paths_, why);
    // Only queues the replay; it starts at the next RunGame.
    if (replay) Watch(std::move(*replay));
    return replay.has_value();
}

void ReplayDesk::Record(GameState& g, void (*game)(GameState&)) {
    if (!devices_) {
        game(g);
        return;
    }
    Devices::Recording& rec = devices_->Rec;
    // A seed already set is kept, otherwise one is drawn here. Either way it goes into both the
    // recording and g.P.Seed, so the game plays on the number that was written down.
    const uint32_t seed = g.P.Seed ? *g.P.Seed : TimeOfDaySeed();
    ReplayGame recorded;
    recorded.Tables = PlayedTables({g.P.ProgramDir, g.P.UserDir, g.P.ConfigDir}, g.StartMode);
    recorded.Start = CaptureStart(g, seed);
    recorded.StartState = StartState(g);

    // Also runs if the game leaves by an exception. Putting back the old seed, often none, lets
    // the next game draw a new one.
    struct Restore {
        GameState& g;
        Devices::Recording& rec;
        std::optional<uint32_t> seed;
        ~Restore() {
            rec.On = false;
            g.P.Seed = seed;
            g.Replay = ReplayMode::None;
        }
    } restore{g, rec, g.P.Seed};
    // Starts from an empty log, so nothing of the game before is carried over.
    rec = Devices::Recording{};
    rec.On = true;
    g.P.Seed = seed;
    g.Replay = ReplayMode::Recording;
    game(g);
    rec.On = false;

    recorded.Runs = rec.Runs.Runs();
    recorded.Checkpoints = std::move(rec.Checkpoints);
    recorded.Checkpoints.push_back(TakeCheckpoint(g, rec.Frame));
    // Takes a copy, so it must come before the next line moves the recording into the session.
    last_ = Replay{GameVersion(), {recorded}};
    session_.Games.push_back(std::move(recorded));
    // The session file is rewritten whole after each game and holds every game recorded so far,
    // while the last file holds just this one.
    if (!recordFile_.empty()) Save(recordFile_, session_);
    if (!lastFile_.empty()) Save(lastFile_, *last_);
}

void ReplayDesk::Play(GameState& g, void (*game)(GameState&), const Replay& replay) {
    // The devices behind the recording ones: the window's own.
    EventPump* window = devices_ ? devices_->Events.own : g.P.events;
    Keyboard* watcher = devices_ ? devices_->KeysIn.own : g.P.keys;
    for (const ReplayGame& recorded : replay.Games) {
        try {
            PlayRecordedGame(g, recorded, game, window, watcher, g.P.settings);
        } catch (const ReplayDesync& d) {
            const std::string line = "replay: desync at frame " + std::to_string(d.Frame) + ": " + d.What;
            std::cerr << line << "\n";
            g.P.shell->ShowMessage(line);
            // The remaining games of the replay are dropped after a desync, as they are, without a
            // message, when the watcher stops.
            return;
        } catch (const ReplayStopped&) {
            return;
        }
    }
}

std::optional<Replay> LoadPlayableReplay(const std::filesystem::path& file, const GamePaths& paths, std::string& why) {
    std::optional<Replay> replay = ReadReplay(file, why);
    if (replay) {
        // A fresh GameState serves only to measure how many bytes this build's play state takes.
        const std::size_t stateSize = StartState(*std::make_unique<GameState>()).size();
        for (const ReplayGame& game : replay->Games) {
            if (game.StartState.size() != stateSize) {
                why = "the replay was made by a game that keeps its play state otherwise";
                // This destroys the list being looped over, so the break must follow at once.
                replay.reset();
                break;
            }
        }
    }
    if (replay) {
        if (auto changed = TablesChanged(*replay, paths)) {
            why = *changed;
            replay.reset();
        }
    }
    if (!replay) why = "quilmare: " + file.string() + ": " + why;
    return replay;
}

// Returns 0 when all games agree, 2 when the file cannot be loaded or does not fit this game, and
// 3 at the first desync. Games before a desync have already printed their ok line.
int VerifyReplay(const std::filesystem::path& file, const GamePaths& paths, std::ostream& out, std::ostream& err) {
    std::string why;
    std::optional<Replay> replay = LoadPlayableReplay(file, paths, why);
    if (!replay) {
        err << why << "\n";
        return 2;
    }
    for (const ReplayGame& recorded : replay->Games) {
        // Nothing to hear, nothing to show, no time but the game's own.
        QuietDevices quiet;
        VirtualClock time;
        MenuTable menu;
        // Each game gets its own state, clock and menu, so nothing passes from one to the next.
        // Keys, events and settings are not set here because PlayRecordedGame supplies them.
        auto g = std::make_unique<GameState>();
        Platform& p = g->P;
        p.clock = &time;
        p.joystick = &quiet.Joystick;
        p.music = &quiet.Music;
        p.effects = &quiet.Sound;
        p.menu = &menu;
        p.shell = &quiet.Window;
        p.ProgramDir = paths.ProgramDir;
        p.UserDir = paths.UserDir;
        p.ConfigDir = paths.ConfigDir;
        g->Resources.SetDirectory(paths.ProgramDir);
        g->Crt.Unseen = true;  // the checkpoints hold play, and play never looks at the canvas
        try {
            // With no window, watcher or options, the pump only reads the feed and never throws
            // ReplayStopped, so a desync is the only replay exception to catch.
            PlayRecordedGame(*g, recorded, GameMain, nullptr, nullptr, nullptr);
        } catch (const ReplayDesync& d) {
            out << "replay: desync at frame " << d.Frame << ": " << d.What << "\n";
            return 3;
        }
        out << "replay: ok, score " << g->Score << "\n";
    }
    return 0;
}
