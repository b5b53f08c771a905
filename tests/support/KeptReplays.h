// The kept recordings of real games (tests/replays/); a replay written to a file, its start state
// changed, and verified as --verify would, played against the built game's tables.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/Replay.h"
#include "core/State.h"
#include "support/BuiltContent.h"

inline const std::filesystem::path kKeptReplays = std::filesystem::path(QUILMARE_SOURCE_DIR) / "tests/replays";

inline Replay Kept(const char* name) {
    std::string why;
    auto replay = ReadReplay(kKeptReplays / name, why);
    EXPECT_TRUE(replay) << name << ": " << why;
    return replay.value_or(Replay{});
}

struct Verified {
    int Status;
    std::string Out, Err;
};

// `replay` sealed again (checksum and all) into `file`.
inline void WriteReplay(const Replay& replay, const std::filesystem::path& file) {
    const std::vector<uint8_t> bytes = EncodeReplay(replay);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The start state with one value changed through the state itself.
inline std::vector<uint8_t> Changed(const std::vector<uint8_t>& state, void (*change)(GameState&)) {
    auto g = std::make_unique<GameState>();
    EXPECT_TRUE(SetStartState(*g, *g, state));
    change(*g);
    return StartState(*g, *g);
}

// `replay` sealed again and verified against the tables in `dir`.
inline Verified Verify(const Replay& replay, const std::filesystem::path& dir = BuiltProgramDir()) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("quilmare-verify-" + std::to_string(::getpid()) + ".qrp");
    WriteReplay(replay, file);
    std::ostringstream out, err;
    const int status = VerifyReplay(file, OneFolder(dir), out, err);
    std::filesystem::remove(file);
    return {status, out.str(), err.str()};
}
