#include "support/Fakes.h"

#include <unistd.h>

#include <atomic>
#include <random>

std::filesystem::path MakeTempDir(const std::string& tag) {
    static std::atomic<int> counter{0};
    auto dir = std::filesystem::temp_directory_path() /
               ("quilmare-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

TestGame::TestGame(std::filesystem::path programDir) {
    if (programDir.empty()) {
        Dir = MakeTempDir("game");
        ownDir_ = true;
    } else {
        Dir = std::move(programDir);
    }
    Platform& p = G->P;
    p.clock = &Clock;
    p.keys = &Keys;
    p.joystick = &Joy;
    p.mci = &Mci;
    p.wave = &Wave;
    p.events = &Events;
    p.menu = &Menu;
    p.settings = &Settings;
    p.shell = &Shell;
    p.ProgramDir = Dir;
    p.Seed = 1234;
    G->Resources.SetDirectory(Dir);
    G->Rng.seed(1234);
}

TestGame::~TestGame() {
    if (ownDir_) {
        std::error_code ec;
        std::filesystem::remove_all(Dir, ec);
    }
}
