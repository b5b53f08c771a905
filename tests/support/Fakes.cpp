/*
 * Backs the test fakes: music calls become a list of command strings, and a game is wired to
 * recording devices over the headless platform. Scratch folders, repeatable noise bytes and a
 * large offscreen screen description support the tests around it. Folder and screen file names
 * carry the process id, so test programs running side by side keep apart.
 */
#include "support/Fakes.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string_view>

#include "platform/MciCommand.h"

bool RecordingMusic::Open(const std::filesystem::path& dir, const std::string& name) {
    Commands.push_back(MciText::Open(dir, name));
    return true;
}
void RecordingMusic::Close() {
    Commands.emplace_back(MciText::Close);
}
void RecordingMusic::Play() {
    Commands.emplace_back(MciText::Play);
}
void RecordingMusic::PlayFromStart() {
    Commands.emplace_back(MciText::PlayFromStart);
}
void RecordingMusic::Stop() {
    Commands.emplace_back(MciText::Stop);
}
void RecordingMusic::SeekToStart() {
    Commands.emplace_back(MciText::SeekToStart);
}
// The query is logged like any other command, so expected lists must include it. Reply changes
// only when a test sets it; Play and Stop leave it alone.
MusicMode RecordingMusic::Mode() {
    Commands.emplace_back(MciText::StatusMode);
    return Reply;
}

std::vector<uint8_t> NoiseBytes(std::size_t count, uint32_t seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> bytes(count);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(rng());
    return bytes;
}

void WriteBytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::filesystem::path MakeTempDir(const std::string& tag) {
    // Separates calls within one process, as the pid separates processes.
    static std::atomic<int> counter{0};
    auto dir = std::filesystem::temp_directory_path() /
               ("quilmare-" + tag + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // A leftover folder from an earlier process with the same pid would otherwise leak files in.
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
    // Attach comes first, so that the fakes assigned below replace the headless platform's own
    // devices.
    Headless.Attach(*G, *G, Dir, Dir);
    Platform& p = G->P;
    p.joystick = &Joy;
    p.music = &Music;
    p.effects = &Effects;
    p.events = &Events;
    p.shell = &Shell;
    p.Seed = 1234;
    G->Rng.seed(1234);
}

TestGame::~TestGame() {
    // A folder the caller passed in, such as the built program's, is left untouched.
    if (ownDir_) {
        std::error_code ec;
        std::filesystem::remove_all(Dir, ec);
    }
}

std::string LargeOffscreenPlatform() {
    // A file of this test program's own, for as long as it runs (its sessions read it too). No
    // frame round the window, as on an X server with no window manager.
    struct ScreenFile {
        std::filesystem::path Path =
            std::filesystem::temp_directory_path() / ("offscreen-screen-" + std::to_string(::getpid()) + ".json");
        ScreenFile() {
            std::ofstream(Path) << R"({"windowFrameMargins": false, "screens": [{"name": "Large", "x": 0, "y": 0,
 "width": 2560, "height": 2160, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
        }
        ~ScreenFile() {
            std::error_code ec;
            std::filesystem::remove(Path, ec);
        }
    };
    // Static, so the first call writes the file, later calls reuse it, and it goes at program
    // exit.
    static const ScreenFile file;
    return "offscreen:configfile=" + file.Path.string();
}

void UseLargeOffscreenScreen() {
    const char* now = std::getenv("QT_QPA_PLATFORM");
    // Only a plain "offscreen" is replaced; an unset variable, another platform or an explicit
    // configfile stays as it is.
    if (now && std::string_view(now) == "offscreen") ::setenv("QT_QPA_PLATFORM", LargeOffscreenPlatform().c_str(), 1);
}
