// The replaying devices: a game gets back exactly what the recording says it read, and is held to
// the recording's checkpoints.
#include <sstream>

#include "app/ReplayDevices.h"
#include "core/StateFields.h"

namespace {

// The names end up only in the text of a ReplayDesync. Virtual key codes of letters equal their
// capital ASCII codes, so 88 gives "X"; a code with no case here, such as 13, gives "key 13".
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
        case VK_SHIFT:
            return "Shift";
        default:
            if (vk >= 'A' && vk <= 'Z') return std::string(1, static_cast<char>(vk));
            return "key " + std::to_string(vk);
    }
}

// Gives a noun phrase that Next fits into its messages. The argument is a key code for Key and a
// joystick id for JoyReading; the other kinds ignore it. Servicing breaks out to the final return,
// which leaves every path with a value.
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

// Stream formatting drops trailing zeros, so 1.5 reads "1.5" where std::to_string would give
// "1.500000".
std::string Number(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// What a replay reads from: its events one by one, runs of identical frames unfolded as they come,
// and its checkpoints, which the game is held to at every servicing that has one and at the end.
class Feed {
public:
    explicit Feed(const ReplayGame& game) : game_(game) {}

    // Hands out the event under the cursor and throws if the game asks for something else. The
    // reference points into the recording, not the cursor, so it stays good after the step. The
    // frame in the error is the number of servicings completed so far.
    const ReplayEvent& Next(ReplayEvent::Kind kind, uint32_t a) {
        if (run_ >= game_.Runs.size()) throw ReplayDesync{frame_, Describe(kind, a) + " after the recording's end"};
        const ReplayRun& run = game_.Runs[run_];
        const ReplayEvent& e = run.Events[event_];
        // The cursor steps like an odometer: events within a pass, passes within a run, then runs.
        // With 3 events and Repeat 2, the third call resets event_ and makes repeat_ 1, and the
        // sixth resets both and moves to the next run. This relies on a run having at least one
        // event and a Repeat of at least 1.
        if (++event_ == run.Events.size()) {
            event_ = 0;
            if (++repeat_ == run.Repeat) {
                repeat_ = 0;
                ++run_;
            }
        }
        // A is compared only for keys and joystick readings, where it says which one was asked
        // for. In a Servicing event it holds flags, so comparing it with the 0 passed in would
        // reject a servicing that changed something.
        const bool same =
            e.What == kind && (kind == ReplayEvent::Servicing || kind == ReplayEvent::JoyCount || e.A == a);
        if (!same) {
            throw ReplayDesync{frame_, "the game asked for " + Describe(kind, a) + " where the recording has " +
                                           Describe(e.What, e.A)};
        }
        return e;
    }

    // The end of one servicing: what it changed of play, then the checkpoint due there.
    void Servicing(PlayState& g, DeviceState& devices) {
        const ReplayEvent& e = Next(ReplayEvent::Servicing, 0);
        // The flag can only raise ReturnToTitle; a servicing without it leaves the value as play
        // has it.
        if (e.A & ReplayEvent::kReturnToTitle) g.ReturnToTitle = true;
        if (e.A & ReplayEvent::kJoystick) {
            devices.JoyEnabled = e.B != 0;
            // The recorder stored these signed values as uint32_t, and the casts turn them back:
            // -5 was kept as 4294967291 and comes out as -5.
            devices.JoyId = static_cast<int32_t>(e.X);
            devices.JoyCenterX = static_cast<int32_t>(e.Y);
            devices.JoyCenterY = static_cast<int32_t>(e.Z);
        }
        // Counted before the test, as the recorder does, so the first checkpoint falls after
        // servicing number kCheckpointFrames and not at frame 0.
        ++frame_;
        if (frame_ % kCheckpointFrames != 0) return;
        // The last checkpoint is kept for Finish, hence the + 1: of three, only indexes 0 and 1
        // may be used here. The same test keeps an empty list from being indexed.
        if (checkpoint_ + 1 >= game_.Checkpoints.size() || game_.Checkpoints[checkpoint_].Frame != frame_)
            throw ReplayDesync{frame_, "the recording has no checkpoint here"};
        Check(g, devices, game_.Checkpoints[checkpoint_++]);
    }

    // The game has ended: so must the recording, at the final checkpoint.
    void Finish(const PlayState& g, const DeviceState& devices) {
        // Next moves run_ past the end only when the last event of the last pass has been read, so
        // a half-read run counts as unfinished too. Both paths use back(), so the recording must
        // have at least one checkpoint; the recorder adds one at the end of a game.
        if (run_ < game_.Runs.size()) {
            throw ReplayDesync{frame_, "the game ended, the recording goes on to frame " +
                                           std::to_string(game_.Checkpoints.back().Frame)};
        }
        Check(g, devices, game_.Checkpoints.back());
    }

private:
    // Takes a checkpoint of the live state under the recorded frame number and compares from the
    // most telling value to the least. The hash comes last because its message claims that score
    // and power agree, which holds only once both tests have passed.
    void Check(const PlayState& g, const DeviceState& devices, const ReplayCheckpoint& want) {
        const ReplayCheckpoint got = TakeCheckpoint(g, devices, want.Frame);
        if (got.Score != want.Score)
            throw ReplayDesync{frame_,
                               "score " + std::to_string(got.Score) + ", recorded " + std::to_string(want.Score)};
        if (got.Power != want.Power)
            throw ReplayDesync{frame_, "power " + Number(got.Power) + ", recorded " + Number(want.Power)};
        if (got.StateHash != want.StateHash)
            throw ReplayDesync{frame_, "the play state differs from the recording (score and power agree)"};
    }

    // Held by reference, so the recording must outlive the feed and stay unchanged while it is
    // read.
    const ReplayGame& game_;
    std::size_t run_ = 0, event_ = 0, checkpoint_ = 0;
    uint32_t repeat_ = 0, frame_ = 0;
};

struct ReplayKeyboard : Keyboard {
    explicit ReplayKeyboard(Feed& f) : feed(f) {}
    // Every call uses up one event, so the game must poll the same keys in the same order and
    // number as when it was recorded. The whole word comes back, not just the held bit.
    uint16_t GetAsyncKeyState(int vk) override {
        return static_cast<uint16_t>(feed.Next(ReplayEvent::Key, static_cast<uint32_t>(vk)).B);
    }
    Feed& feed;
};

struct ReplayJoystick : JoystickDevice {
    explicit ReplayJoystick(Feed& f) : feed(f) {}
    uint32_t joyGetNumDevs() override { return feed.Next(ReplayEvent::JoyCount, 0).B; }
    // Fills just the three fields the recorder wrote down; the rest of info stays as the caller
    // left it. The return value is the recorded result code, so a failed reading is replayed as a
    // failure.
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
        // Asks the watcher's keyboard and not the feed, since a read through the feed would
        // consume an event of the game. Bit 0x8000 means the key is down now.
        const bool fast = keys && (keys->GetAsyncKeyState(ReplaySession::kFastKey) & 0x8000);
        return own && own->Wait() && !fast;
    }
    bool Invincible() override { return start.Invincible; }
    bool Effects() override { return own && own->Effects(); }
    bool Bgm() override { return own && own->Bgm(); }
    // Matches the numbers CaptureStart stores: 1, 2 and 5. With any other value all three answers
    // are false.
    bool Easy() override { return start.Difficulty == 1; }
    bool Normal() override { return start.Difficulty == 2; }
    bool Hard() override { return start.Difficulty == 5; }
    bool ReduceFlashing() override { return own && own->ReduceFlashing(); }  // the watcher's choice
    bool StagePictures() override { return own && own->StagePictures(); }    // the watcher's choice
    const ReplayStart& start;
    Settings* own;
    Keyboard* keys;
};

// The servicing of a replay: the window's own (when it is watched) with nothing it does reaching
// play, then what the recording says the servicing changed.
struct ReplayPump : EventPump {
    ReplayPump(Feed& f, PlayState& state, DeviceState& deviceState, EventPump* window, Keyboard* watcher)
        : feed(f), g(state), devices(deviceState), own(window), keys(watcher) {}
    void DoEvents() override {
        if (own) {
            // The joystick settings and the title flag are saved around the window's servicing and
            // put back afterwards, so a menu command given while watching cannot make play drift
            // from the recording.
            const JoystickState joystick(devices);
            const bool returning = g.ReturnToTitle;
            own->DoEvents();
            joystick.Restore(devices);
            // Only a request made during this servicing counts; a flag that was already up belongs
            // to play.
            const bool toTitle = g.ReturnToTitle && !returning;
            g.ReturnToTitle = returning;
            // Any nonzero key word stops the replay, not only the held bit. The throw leaves
            // through the running game, and the Restore in PlayRecordedGame cleans up on the way.
            if (toTitle || (keys && keys->GetAsyncKeyState(VK_ESCAPE))) throw ReplayStopped{};
        }
        // Must come after the restoring above, which would otherwise wipe out the recorded
        // changes.
        feed.Servicing(g, devices);
    }
    // A pause while watching services the window alone; the recording goes on after it.
    EventPump& Window() override { return own ? own->Window() : *this; }
    Feed& feed;
    PlayState& g;
    DeviceState& devices;
    EventPump* own;
    Keyboard* keys;
};

}  // namespace

// Swaps in devices that share one Feed, sets up the recorded start, runs the game and checks its
// end. Window, watcher and options may be null. It leaves by exception when the replay is stopped
// or departs from the recording.
void PlayRecordedGame(GameState& g, const ReplayGame& game, void (*run)(GameState&), EventPump* window,
                      Keyboard* watcher, Settings* options) {
    // Copies the old values before anything is replaced and puts them back on return and on a
    // throw alike. That matters because g.P is about to point at local objects that die with this
    // call.
    struct Restore {
        GameState& g;
        Platform saved;
        StartKind startMode;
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
    ReplayPump pump(feed, g, g, window, watcher);
    ReplaySettings settings(game.Start, options, watcher);
    g.P.keys = &keys;
    g.P.joystick = &joystick;
    g.P.events = &pump;
    g.P.settings = &settings;
    g.P.Seed = game.Start.Seed;
    // A negative number stands for no record, as CaptureStart writes -1 when there is none.
    g.P.FromRecord = game.Start.FromRecord < 0 ? std::nullopt : std::optional<int16_t>(game.Start.FromRecord);
    g.P.SlowKey = game.ReadsSlowKey;
    g.StartMode = static_cast<StartKind>(game.Start.StartMode);
    g.JoyEnabled = game.Start.JoyEnabled;
    g.JoyId = game.Start.JoyId;
    g.JoyCenterX = game.Start.JoyCenterX;
    g.JoyCenterY = game.Start.JoyCenterY;
    g.ShotKeyReleased = game.Start.ShotKeyReleased;
    std::string why;
    if (!SetStartState(g, g, game.StartState, &why))
        throw ReplayDesync{0, "the replay's start state is not one this game can hold: " + why};
    g.Replay = ReplayMode::Playing;
    run(g);
    // Reached only when the game returns by itself; a stop or a desync skips the final check.
    feed.Finish(g, g);
}
