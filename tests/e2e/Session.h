// End-to-end sessions: run the real program (build/bin/quilmare) offscreen with a script and look
// at what it left behind.
//
//   Session s;                              // a temp copy of the program's directory as --data-dir
//   auto r = s.Run("5 tap Space\n"          // the script text; relative file names land in s.Dir
//                  "10 shot game.png\n"
//                  "20 state game.json\n"
//                  "30 quit\n");
//   EXPECT_EQ(r.ExitCode, 0) << r.Err;
//   Image shot = s.Shot("game.png");        // 320 x 480, pixels 0x00BBGGRR like a Surface
//   nlohmann::json st = s.State("game.json");
//   EXPECT_EQ(st["where"], "game");
//
// Every run passes --data-dir s.Dir, --virtual-clock and --seed (s.Seed, default 1) plus any extra
// arguments, with QT_QPA_PLATFORM=offscreen, SDL_AUDIODRIVER=dummy and XDG_CONFIG_HOME=s.Dir/config
// unless s.Env names them otherwise, in the folder s.Dir. A session that does not end by itself within the time-out is
// killed (ExitCode -1); so every script should end with quit. Put fixture files into s.Dir (s.File("Scores.DAT"))
// before Run; Session(Session::RealDir) runs on build/bin itself instead of a copy (take care: files written there
// stay).
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/Surface.h"

// The built program and its directory.
std::filesystem::path ProgramPath();
std::filesystem::path ProgramDirectory();

struct SessionResult {
    int ExitCode = -1;       // -1: killed at the time-out or by a signal
    std::string Out;         // stdout
    std::string Err;         // stderr
    long PeakKilobytes = 0;  // the program's largest resident size
};

class Session {
public:
    struct RealDirTag {};
    static constexpr RealDirTag RealDir{};

    Session();  // a fresh temp copy of the program's directory (without the executable)
    explicit Session(RealDirTag);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    std::filesystem::path Dir;  // the program's directory of the run, and its working folder
    uint32_t Seed = 1;
    int TimeoutSeconds = 120;
    std::filesystem::path Program = ProgramPath();  // the executable to run (an installed copy, say)
    // Changes to the inherited environment: "NAME=VALUE" sets NAME, a bare "NAME" removes it.
    std::vector<std::string> Env;
    // Runs with no display at all: DISPLAY, WAYLAND_DISPLAY, QT_QPA_PLATFORM and SDL_AUDIODRIVER
    // are all taken out of the environment, as on a machine with no desktop.
    bool NoDisplay = false;

    // Writes `script` to a file, runs the program on it and waits for it to end.
    SessionResult Run(const std::string& script, const std::vector<std::string>& extraArgs = {});
    // Runs the program with exactly these arguments (nothing added), in Dir.
    SessionResult RunRaw(const std::vector<std::string>& args);
    // Verifies the replay `file` (in Dir, or a whole path) with --verify, as on a machine with no
    // display; NoDisplay is as it was afterwards.
    SessionResult Verify(const std::string& file);

    std::filesystem::path File(const std::string& name) const { return Dir / name; }
    // A PNG written by a shot action; an empty Image if it cannot be read.
    Image Shot(const std::string& name) const;
    // A JSON file written by a state action; null if it cannot be read.
    nlohmann::json State(const std::string& name) const;
    // The whole content of a file in Dir (empty if missing).
    std::string ReadFile(const std::string& name) const;

private:
    bool ownDir_ = false;
    int runs_ = 0;
};
