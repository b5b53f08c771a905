// The play state as bytes and its hash: what a replay starts a game from and holds it to.
#include <set>
#include <string_view>

#include "app/ReplayDevices.h"
#include "core/StateFields.h"

namespace {

// The play state as bytes, value by value in the order the state lists them.
class StateBytes {
public:
    std::vector<uint8_t> Bytes;

    template <typename T>
    requires std::is_arithmetic_v<T> || std::is_enum_v<T>
    void Put(const T& v) {
        const auto* p = reinterpret_cast<const uint8_t*>(&v);
        Bytes.insert(Bytes.end(), p, p + sizeof v);
    }
    void Put(const ReplayMode&) {}
    template <typename T, std::size_t N>
    void Put(const std::array<T, N>& values) {
        for (const T& v : values) Put(v);
    }
    template <typename T, std::size_t N, std::size_t M>
    void Put(const T (&rows)[N][M]) {
        for (const auto& row : rows)
            for (const T& v : row) Put(v);
    }
    template <typename R>
    requires std::is_class_v<R>
    void Put(const R& record) {
        VisitRecord(record, [&](const char*, const auto& member) { Put(member); });
    }
};

}  // namespace

// Values that do not decide how play goes on: clock readings, the frame rate, the high scores
// read from Scores.DAT, the music's bookkeeping, the replay's own mode and the pause (which only
// freezes play).
const std::set<std::string_view>& UnplayedFields() {
    static const std::set<std::string_view> names{"HiScoreTable", "HiScore", "FrameStartTime", "FrameEndTime",
                                                  "FrameWorkTime", "FrameTime", "Fps", "FpsNextTime", "FpsNowTime",
                                                  "BgmRepeat", "Replay", "Paused",
                                                  // Read afresh from the slow key every frame before anything uses it.
                                                  "MySlow"};
    return names;
}

uint64_t PlayStateHash(const PlayState& g, const DeviceState& devices) {
    // FNV-1a over the state's bytes, value by value as the state lists them.
    uint64_t hash = 1469598103934665603ull;
    for (uint8_t b : StartState(g, devices)) {
        hash ^= b;
        hash *= 1099511628211ull;
    }
    return hash;
}

std::vector<uint8_t> StartState(const PlayState& g, const DeviceState& devices) {
    StateBytes out;
    const auto& skip = UnplayedFields();
    VisitState(g, devices, [&](const char* name, const auto& member) {
        if (!skip.contains(name)) out.Put(member);
    });
    return std::move(out.Bytes);
}

ReplayCheckpoint TakeCheckpoint(const PlayState& g, const DeviceState& devices, uint32_t frame) {
    return ReplayCheckpoint{frame, g.Score, g.MyPower, PlayStateHash(g, devices)};
}
