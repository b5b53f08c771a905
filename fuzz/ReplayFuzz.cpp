// The replay parser on any bytes at all: it refuses or reads, within the bytes given, and what it
// reads writes back to the same replay. The bytes are tried as they are and once more with a
// checksum made for them, so that what lies under the checksum is reached too. Every game read is
// then played from the start state it gives, as verifying would play it (headless, on the virtual
// clock) for a few hundred frames: a start state that slips past its check into play shows here.
// The game's files are read from $QUILMARE_DATA_DIR (the program's folder), else the current one.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "app/ReplayDevices.h"
#include "app/ReplayFile.h"
#include "game/Game.h"
#include "platform/HeadlessPlatform.h"

namespace {
constexpr int kFramesPlayed = 300;

// The servicing beneath the replay's own: after a few hundred frames the watcher has seen enough.
struct Enough : EventPump {
    GameState& g;
    int Servicings = 0;
    explicit Enough(GameState& state) : g(state) {}
    void DoEvents() override {
        if (++Servicings > kFramesPlayed) g.ReturnToTitle = true;
    }
};

void Play(const ReplayGame& game) {
    const char* dir = std::getenv("QUILMARE_DATA_DIR");
    const std::filesystem::path data = dir ? dir : ".";
    HeadlessPlatform headless;
    auto g = std::make_unique<GameState>();
    headless.Attach(*g, *g, data, data);
    g->Crt.Unseen = true;
    Enough enough(*g);
    try {
        PlayRecordedGame(*g, game, GameMain, &enough, nullptr, nullptr);
    } catch (const ReplayDesync& d) {
        if (d.What.empty()) std::abort();  // a desync always says what differs
    } catch (const ReplayStopped&) {
    }
}

void Try(std::span<const uint8_t> bytes) {
    std::string why;
    auto replay = DecodeReplay(bytes, why);
    if (!replay) {
        if (why.empty()) std::abort();  // a refusal always says why
        return;
    }
    // Compared as bytes: a checkpoint's power may be any float, NaN too, which equals nothing.
    const std::vector<uint8_t> written = EncodeReplay(*replay);
    std::string again;
    auto back = DecodeReplay(written, again);
    if (!back || EncodeReplay(*back) != written) std::abort();
    for (const ReplayGame& game : replay->Games) Play(game);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::span<const uint8_t> bytes(data, size);
    Try(bytes);
    std::vector<uint8_t> sealed(bytes.begin(), bytes.end());
    const Sha256Digest sum = Sha256(sealed);
    sealed.insert(sealed.end(), sum.begin(), sum.end());
    Try(sealed);
    return 0;
}
