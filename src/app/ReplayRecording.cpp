// The recording devices, and the recording of every game the title starts.
#include <chrono>
#include <iostream>

#include "app/ReplayDevices.h"
#include "core/Files.h"
#include "core/StagePlan.h"

namespace {

uint32_t TimeOfDaySeed() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
}

ReplayStart CaptureStart(const PlayState& g, const DeviceState& devices, uint32_t seed) {
    Settings& settings = *devices.P.settings;
    ReplayStart s;
    s.Seed = seed;
    // As stage setup chooses it: the last checked mark wins, none keeps the one before.
    s.Difficulty = static_cast<int16_t>(g.Difficulty);
    if (settings.Easy()) s.Difficulty = 1;
    if (settings.Normal()) s.Difficulty = 2;
    if (settings.Hard()) s.Difficulty = 5;
    s.StartMode = static_cast<uint8_t>(g.StartMode);
    const StagePlan* plan = PlanForStartMode(g.StartMode);
    s.FirstStage = plan ? static_cast<uint8_t>(plan->StageNo) : 0;
    s.Invincible = settings.Invincible();
    s.FromRecord = devices.P.FromRecord.value_or(-1);
    s.ShotKeyReleased = g.ShotKeyReleased;
    s.JoyEnabled = devices.JoyEnabled;
    s.JoyId = devices.JoyId;
    s.JoyCenterX = devices.JoyCenterX;
    s.JoyCenterY = devices.JoyCenterY;
    return s;
}

// Writes a replay; a file that cannot be written (a read-only folder) is said once a run, not
// after every game.
void Save(const std::filesystem::path& file, const std::vector<uint8_t>& bytes, bool& failureSaid) {
    std::string why;
    if (WriteFileAtomic(file, bytes, &why) || failureSaid) return;
    failureSaid = true;
    std::cerr << "quilmare: cannot write the replay " << file.string() << ": " << why
              << " (said once; the games go on)\n";
}

}  // namespace

// The recording devices, in front of the platform's own: they write down what the game reads only
// while a game is recorded, and never what the event servicing itself reads (a menu command that
// asks the joystick is no part of play; what it changes is written at the servicing's end).
struct ReplaySession::Devices {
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
        bool HeldNow(int vk) override { return own->HeldNow(vk); }  // never play: not written down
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
            if (rec.On) rec.Runs.Add({ReplayEvent::JoyReading, id, result, info.dwXpos, info.dwYpos, info.dwButtons});
            return result;
        }
        JoystickDevice* own;
        Recording& rec;
    } JoystickIn;

    struct Pump : EventPump {
        Pump(EventPump* e, PlayState& state, DeviceState& deviceState, Recording& r)
            : own(e), g(state), devices(deviceState), rec(r) {}
        void DoEvents() override {
            if (!rec.On) {
                own->DoEvents();
                return;
            }
            const JoystickState joystick(devices);
            const bool returning = g.ReturnToTitle;
            rec.On = false;
            own->DoEvents();
            rec.On = true;
            ReplayEvent e{ReplayEvent::Servicing};
            if (g.ReturnToTitle && !returning) e.A |= ReplayEvent::kReturnToTitle;
            if (!(JoystickState(devices) == joystick)) {
                e.A |= ReplayEvent::kJoystick;
                e.B = devices.JoyEnabled;
                e.X = static_cast<uint32_t>(devices.JoyId);
                e.Y = static_cast<uint32_t>(devices.JoyCenterX);
                e.Z = static_cast<uint32_t>(devices.JoyCenterY);
            }
            rec.Runs.Add(e);
            if (++rec.Frame % kCheckpointFrames == 0) rec.Checkpoints.push_back(TakeCheckpoint(g, devices, rec.Frame));
        }
        // The servicings of a pause are not recorded: play stands still through them.
        EventPump& Window() override { return own->Window(); }
        EventPump* own;
        PlayState& g;
        DeviceState& devices;
        Recording& rec;
    } Events;

    Devices(PlayState& g, DeviceState& devices)
        : KeysIn(devices.P.keys, Rec), JoystickIn(devices.P.joystick, Rec), Events(devices.P.events, g, devices, Rec) {}
};

ReplaySession::ReplaySession(std::filesystem::path recordFile, std::filesystem::path lastFile, GamePaths paths)
    : recordFile_(std::move(recordFile)), lastFile_(std::move(lastFile)), paths_(std::move(paths)) {
    // What a run killed while saving one of them left is tidied away before this run saves any.
    RegisterReplacedFile(recordFile_);
    RegisterReplacedFile(lastFile_);
}

ReplaySession::~ReplaySession() = default;

void ReplaySession::Attach(PlayState& g, DeviceState& devices) {
    devices_ = std::make_unique<Devices>(g, devices);
    devices.P.keys = &devices_->KeysIn;
    devices.P.joystick = &devices_->JoystickIn;
    devices.P.events = &devices_->Events;
    devices.P.replays = this;
}

void ReplaySession::Record(GameState& g, void (*game)(GameState&)) {
    if (!devices_) {
        game(g);
        return;
    }
    Devices::Recording& rec = devices_->Rec;
    const uint32_t seed = g.P.Seed ? *g.P.Seed : TimeOfDaySeed();
    ReplayGame recorded;
    recorded.Tables = PlayedTables({g.P.ProgramDir, g.P.UserDir, g.P.ConfigDir}, g.StartMode);
    recorded.Start = CaptureStart(g, g, seed);
    recorded.StartState = StartState(g, g);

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
    rec = Devices::Recording{};
    rec.On = true;
    g.P.Seed = seed;
    g.Replay = ReplayMode::Recording;
    game(g);
    rec.On = false;

    recorded.PackedRuns = rec.Runs.Packed(recorded.PackedRunCount);
    recorded.Checkpoints = std::move(rec.Checkpoints);
    recorded.Checkpoints.push_back(TakeCheckpoint(g, g, rec.Frame));
    rec = Devices::Recording{};
    Keep(recorded, recorded.Checkpoints.back().Frame);
}

void ReplaySession::Keep(const ReplayGame& game, uint64_t frames) {
    std::size_t unpacked = 0;
    std::vector<uint8_t> packed = EncodeReplayGame(game, &unpacked);
    // A game longer than a replay may hold (a day of play) is written nowhere: no replay could
    // be read back. It is the last game all the same, so the one before it is no longer there to
    // save under the player's name.
    if (frames > kReplayFrameLimit || unpacked > kReplayUnpackedLimit) {
        if (!lastUnkeptSaid_)
            std::cerr << "quilmare: the game is longer than a replay may hold; its replay is not kept\n";
        lastUnkeptSaid_ = true;
        last_.reset();
        return;
    }
    if (!recordFile_.empty()) {
        const bool room = recordedGames_ < kReplayGameLimit && recordedFrames_ + frames <= kReplayFrameLimit &&
                          recorded_.size() + packed.size() + 512 <= kReplayFileLimit;
        if (room) {
            recorded_.insert(recorded_.end(), packed.begin(), packed.end());
            ++recordedGames_;
            recordedFrames_ += frames;
            Save(recordFile_, EncodeReplayGames(GameVersion(), recordedGames_, recorded_), recordUnsavedSaid_);
        } else if (!recordFullSaid_) {
            recordFullSaid_ = true;
            std::cerr << "quilmare: " << recordFile_.string() << " is as full as a replay may be (" << recordedGames_
                      << " games); the games after them are not added\n";
        }
    }
    if (!lastFile_.empty()) Save(lastFile_, EncodeReplayGames(GameVersion(), 1, packed), lastUnsavedSaid_);
    last_ = std::move(packed);
}

EventPump* ReplaySession::WindowEvents(const DeviceState& g) const {
    return devices_ ? devices_->Events.own : g.P.events;
}

Keyboard* ReplaySession::WindowKeys(const DeviceState& g) const {
    return devices_ ? devices_->KeysIn.own : g.P.keys;
}
