// A replay's start state read back, and held to what a real game can hold. A replay comes from
// another machine and anyone can seal it again after changing it, so every value is looked at
// before the game takes it: a canvas of another size, a flag that is neither 0 nor 1, a count past
// its table or a position far off the canvas would make the game misbehave instead of merely
// going another way than the recording.
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <string_view>

#include "app/ReplayDevices.h"
#include "core/StateFields.h"

namespace {

// The play state's bytes read back value by value, each under its name (Enemy[3].Kind), so that
// the first value no game holds can be named.
class StateReader {
public:
    explicit StateReader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
    bool Good() const { return good_ && fault_.empty(); }
    bool AtEnd() const { return at_ == bytes_.size(); }
    const std::string& Fault() const { return fault_; }

    template <typename T>
    requires std::is_arithmetic_v<T> || std::is_enum_v<T>
    void Get(const std::string&, T& v) {
        if (!Take(&v, sizeof v)) return;
    }
    // A flag is stored as one byte; anything but 0 or 1 is no flag at all (and loading it into a
    // bool would be undefined).
    void Get(const std::string& name, bool& v) {
        uint8_t byte = 0;
        if (!Take(&byte, 1)) return;
        if (byte > 1 && fault_.empty()) fault_ = name + " is " + std::to_string(byte) + ", not 0 or 1";
        v = byte == 1;
    }
    void Get(const std::string&, ReplayMode&) {}
    template <typename T, std::size_t N>
    void Get(const std::string& name, std::array<T, N>& values) {
        for (std::size_t i = 0; i < N; ++i) Get(name + "[" + std::to_string(i) + "]", values[i]);
    }
    template <typename T, std::size_t N, std::size_t M>
    void Get(const std::string& name, T (&rows)[N][M]) {
        for (std::size_t i = 0; i < N; ++i)
            for (std::size_t j = 0; j < M; ++j)
                Get(name + "[" + std::to_string(i) + "][" + std::to_string(j) + "]", rows[i][j]);
    }
    template <typename R>
    requires std::is_class_v<R>
    void Get(const std::string& name, R& record) {
        VisitRecord(record, [&](const char* field, auto& member) { Get(name + "." + field, member); });
    }

private:
    bool Take(void* to, std::size_t size) {
        if (!good_ || bytes_.size() - at_ < size) {
            good_ = false;
            return false;
        }
        std::memcpy(to, bytes_.data() + at_, size);
        at_ += size;
        return true;
    }
    const std::vector<uint8_t>& bytes_;
    std::size_t at_ = 0;
    bool good_ = true;
    std::string fault_;
};

// Reads `bytes` into g's play and device state; false, and why, when they are not a state of this
// layout or hold a flag that is no flag. g may be left half read.
bool ReadState(PlayState& g, DeviceState& devices, const std::vector<uint8_t>& bytes, std::string& why) {
    StateReader in(bytes);
    const auto& skip = UnplayedFields();
    VisitState(g, devices, [&](const char* name, auto& member) {
        if (!skip.contains(name)) in.Get(name, member);
    });
    if (!in.Fault().empty()) {
        why = in.Fault();
        return false;
    }
    if (!in.Good() || !in.AtEnd()) {
        why = "it is laid out otherwise, as another version of the game keeps its play state";
        return false;
    }
    return true;
}

// The least and the most a value of the play state can be in a real game, by its name (a record's
// fields as Record.Field); what is not listed may be any value of its type, and a float must in
// any case be a finite number of a size the canvas can have to do with.
struct Bounds {
    double Least, Most;
};
constexpr double kFarOff = 1 << 20;  // far beyond any canvas position or speed, well inside int32

const std::map<std::string_view, Bounds>& PlayBounds() {
    static const std::map<std::string_view, Bounds> bounds{
        {"ShotDir.X", {-12.5, 12.5}},
        {"ShotDir.Y", {-12.5, 12.5}},
        {"MyFramePos", {0, 484}},
        {"Score", {0, std::numeric_limits<int32_t>::max()}},
        {"StageNo", {0, 16}},
        {"AppearPos", {0, kStageRecords}},
        {"MyX", {0, 320}},
        {"MyY", {0, 490}},  // the wreck sinks to 10 below the canvas
        {"MySpeed", {0, 64}},
        {"MyMaxX", {0, 320}},
        {"MyMaxY", {0, 480}},
        {"MyFrame", {0, 2}},
        {"GameOver", {0, 1}},
        {"ShotMode", {0, 1}},
        {"EneShot.Flag", {0, 1}},
        {"EneShotMax", {0, 99}},  // the last bullet slot in use: within the 100 slots
        {"Enemy.Kind", {0, kEnemyTypes - 1}},
        {"Enemy.Mode", {0, 2}},
        {"Enemy.BomFrame", {0, 7}},
        {"Enemy.Step", {0, kPatternSteps}},
        {"Enemy.LoopFlag", {0, 1}},
        {"EnemyMax", {0, 40}},  // the last enemy slot in use: within the 41 slots
        {"BgScrollY", {0, 479}},
        {"BgScrollSpeed", {0, 16}},
        {"Star.X", {0, 320}},
        {"Star.Y", {0, 480}},
        {"Star.Speed", {0, 255}},
        {"StarCount", {0, 20}},  // the last star in use: within the 21 stars
        {"JoyId", {0, 15}},
        {"JoyCenterX", {0, 65535}},
        {"JoyCenterY", {0, 65535}},
    };
    return bounds;
}

std::string Shown(double v) {
    if (std::isnan(v)) return "not a number";
    if (v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    return std::to_string(v);
}

// Holds every value of a state to its bounds; the first that is out of them, named.
class StateChecker {
public:
    std::string Fault;

    template <typename T>
    requires std::is_arithmetic_v<T>
    void Check(std::string_view key, const std::string& name, const T& v) {
        if (!Fault.empty()) return;
        const auto value = static_cast<double>(v);
        if constexpr (std::is_floating_point_v<T>) {
            if (!std::isfinite(value) || std::fabs(value) > kFarOff) {
                Fault = name + " is " + Shown(value) + ", no place or speed a game has";
                return;
            }
        }
        const auto& bounds = PlayBounds();
        auto it = bounds.find(key);
        if (it == bounds.end()) return;
        if (value < it->second.Least || value > it->second.Most)
            Fault =
                name + " is " + Shown(value) + ", outside " + Shown(it->second.Least) + " to " + Shown(it->second.Most);
    }
    void Check(std::string_view, const std::string&, const ReplayMode&) {}
    // A mode is held to its bounds by the number it is kept as.
    template <typename E>
    requires std::is_enum_v<E>
    void Check(std::string_view key, const std::string& name, const E& v) {
        Check(key, name, static_cast<std::underlying_type_t<E>>(v));
    }
    template <typename T, std::size_t N>
    void Check(std::string_view key, const std::string& name, const std::array<T, N>& values) {
        for (std::size_t i = 0; i < N && Fault.empty(); ++i)
            Check(key, name + "[" + std::to_string(i) + "]", values[i]);
    }
    template <typename T, std::size_t N, std::size_t M>
    void Check(std::string_view key, const std::string& name, const T (&rows)[N][M]) {
        for (std::size_t i = 0; i < N && Fault.empty(); ++i)
            for (std::size_t j = 0; j < M; ++j)
                Check(key, name + "[" + std::to_string(i) + "][" + std::to_string(j) + "]", rows[i][j]);
    }
    template <typename R>
    requires std::is_class_v<R>
    void Check(std::string_view key, const std::string& name, const R& record) {
        VisitRecord(record, [&](const char* field, const auto& member) {
            Check(std::string(key) + "." + field, name + "." + field, member);
        });
    }
};

// Nothing when g's play state is one a real game can hold; otherwise the first value that is not.
std::optional<std::string> PlayStateFault(const PlayState& g, const DeviceState& devices) {
    // The canvas is the game's own size and nothing else: every picture and loop is made for it.
    const PlayState game;
    if (g.CanvasWidth != game.CanvasWidth)
        return "CanvasWidth is " + std::to_string(g.CanvasWidth) + ", not the game's " +
               std::to_string(game.CanvasWidth);
    if (g.CanvasHeight != game.CanvasHeight)
        return "CanvasHeight is " + std::to_string(g.CanvasHeight) + ", not the game's " +
               std::to_string(game.CanvasHeight);
    const int difficulty = DifficultyFactor(g.Difficulty);
    if (difficulty != 1 && difficulty != 2 && difficulty != 5)
        return "Difficulty is " + std::to_string(difficulty) + ", not 1, 2 or 5";
    const int startMode = static_cast<int>(g.StartMode);
    if (startMode == 1 || startMode > 4) return "StartMode is " + std::to_string(startMode) + ", not 0, 2, 3 or 4";
    StateChecker check;
    const auto& skip = UnplayedFields();
    VisitState(g, devices, [&](const char* name, const auto& member) {
        if (!skip.contains(name)) check.Check(name, name, member);
    });
    if (!check.Fault.empty()) return check.Fault;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> StartStateFault(const std::vector<uint8_t>& bytes) {
    // Read into a play and device state of their own, which every value read replaces (one for all the checks: a
    // replay of many games is checked game by game).
    struct Trial : PlayState, DeviceState {};
    thread_local const std::unique_ptr<Trial> trial = std::make_unique<Trial>();
    std::string why;
    if (!ReadState(*trial, *trial, bytes, why)) return why;
    return PlayStateFault(*trial, *trial);
}

std::optional<std::string> ReplayStartFault(const ReplayStart& start) {
    // The devices' state the game starts from, as the header gives it.
    if (start.JoyId < 0 || start.JoyId > 15) return "JoyId is " + std::to_string(start.JoyId) + ", outside 0 to 15";
    for (auto [name, v] : {std::pair{"JoyCenterX", start.JoyCenterX}, std::pair{"JoyCenterY", start.JoyCenterY}})
        if (v < 0 || v > 65535) return std::string(name) + " is " + std::to_string(v) + ", outside 0 to 65535";
    return std::nullopt;
}

bool SetStartState(PlayState& g, DeviceState& devices, const std::vector<uint8_t>& bytes, std::string* why) {
    // Checked whole before g takes any of it, so a state that is refused leaves the game as it was.
    std::optional<std::string> fault = StartStateFault(bytes);
    if (fault) {
        if (why) *why = *fault;
        return false;
    }
    std::string unused;
    return ReadState(g, devices, bytes, unused);
}
