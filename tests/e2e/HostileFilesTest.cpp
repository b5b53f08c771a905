// Every file the game reads, replaced by what an attacker would put there: a folder, a FIFO with no
// writer, a link to an endless device, an empty file, half of the file, a huge (sparse) file and a
// file whose header lies. The real program starts a game over each, plays a little, returns to the
// title and quits: it says what it refused in a line naming the file, goes on as it does for a
// missing file, and ends in bounded time and memory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "e2e/Session.h"

namespace {
namespace fs = std::filesystem;

enum class Form { Folder, Fifo, DevZero, Empty, Half, Huge, BadHeader };

const char* FormName(Form f) {
    constexpr const char* names[] = {"folder", "FIFO", "link to /dev/zero", "empty", "half", "huge", "bad header"};
    return names[static_cast<int>(f)];
}

std::string Le(uint32_t v, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
    return s;
}

// A header of each kind that lies about what follows.
std::string LyingHeader(const std::string& name) {
    if (name.ends_with(".bmp"))  // 30000 x 20000 pixels, 24 bits, and no pixels at all
        return "BM" + Le(54, 4) + Le(0, 4) + Le(54, 4) + Le(40, 4) + Le(30000, 4) + Le(20000, 4) + Le(1, 2) +
               Le(24, 2) + std::string(24, '\0');
    if (name.ends_with(".wav"))  // a one-hertz effect
        return "RIFF" + Le(40, 4) + "WAVEfmt " + Le(16, 4) + Le(1, 2) + Le(1, 2) + Le(1, 4) + Le(2, 4) + Le(2, 2) +
               Le(16, 2) + "data" + Le(4, 4) + Le(0, 4);
    if (name.ends_with(".mid") || name.ends_with(".Mid"))  // a track that claims 4 GB
        return "MThd" + std::string("\0\0\0\6\0\1\0\1\1\xE0", 10) + "MTrk" + std::string("\xFF\xFF\xFF\xF0", 4) +
               std::string("\0\x90\x3C\x40", 4);
    return std::string(64, '\xFF');  // tables and scores: any bytes are data
}

struct Kind {
    const char* file;       // in the program's directory
    bool refusedWhenLarge;  // a longer file is refused (a table's tail is simply not read)
};

class HostileFiles : public ::testing::TestWithParam<Kind> {};

void Make(Session& s, const std::string& name, Form form) {
    const fs::path file = s.File(name);
    std::string whole = s.ReadFile(name);
    fs::remove_all(file);
    switch (form) {
        case Form::Folder:
            fs::create_directories(file);
            break;
        case Form::Fifo:
            ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0);
            break;
        case Form::DevZero:
            fs::create_symlink("/dev/zero", file);
            break;
        case Form::Empty:
            std::ofstream(file, std::ios::binary);
            break;
        case Form::Half:
            std::ofstream(file, std::ios::binary) << whole.substr(0, whole.size() / 2);
            break;
        case Form::Huge:
            std::ofstream(file, std::ios::binary) << whole;
            ASSERT_EQ(::truncate(file.c_str(), 200 << 20), 0);  // 200 MB, sparse
            break;
        case Form::BadHeader:
            std::ofstream(file, std::ios::binary) << LyingHeader(name);
            break;
    }
}

TEST_P(HostileFiles, EachFormIsRefusedOrReadAndTheGameGoesOn) {
    const Kind kind = GetParam();
    for (Form form : {Form::Folder, Form::Fifo, Form::DevZero, Form::Empty, Form::Half, Form::Huge, Form::BadHeader}) {
        SCOPED_TRACE(std::string(kind.file) + " as " + FormName(form));
        Session s;
        s.TimeoutSeconds = 60;
        Make(s, kind.file, form);
        const SessionResult r =
            s.Run("2 tap Space\n3 down X\n60 state game.json\n61 tap Escape\n70 state title.json\n71 quit\n");
        ASSERT_EQ(r.ExitCode, 0) << r.Err;
        EXPECT_EQ(s.State("game.json")["where"], "game") << r.Err;
        EXPECT_EQ(s.State("title.json")["where"], "title") << r.Err;
        EXPECT_LT(r.PeakKilobytes, 1024 * 1024) << "kB";

        // What the game cannot use is named on stderr, each time in one line.
        // (Half a picture shows its first rows; the rest is black.)
        const bool harmless = (form == Form::Huge && !kind.refusedWhenLarge) ||
                              (form == Form::Half && std::string(kind.file).ends_with(".bmp")) ||
                              (form == Form::BadHeader && LyingHeader(kind.file)[0] == '\xFF');
        const std::string name = fs::path(kind.file).filename().string();
        if (!harmless) {
            EXPECT_NE(r.Err.find(name), std::string::npos) << r.Err;
        }
        // Scores.DAT that is not a file cannot take the new scores: said in the box, once.
        const bool unwritable = std::string(kind.file) == "Scores.DAT" &&
                                (form == Form::Folder || form == Form::Fifo || form == Form::DevZero);
        EXPECT_EQ(r.Out.find("message: ハイスコアを保存出来ませんでした") != std::string::npos, unwritable) << r.Out;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryFileTheGameReads, HostileFiles,
                         ::testing::Values(Kind{"STAGE1.DAT", false}, Kind{"EnemyData.DAT", false},
                                           Kind{"EneMove.DAT", false}, Kind{"Scores.DAT", false},
                                           Kind{"res/101.bmp", true}, Kind{"res/102.bmp", true},
                                           Kind{"Stage1.mid", true}, Kind{"Wave1.wav", true}),
                         [](const auto& info) {
                             std::string n = info.param.file;
                             for (char& c : n)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

// The player's own configuration files: the display choices Qt keeps and the pad mappings. Neither may hang the start
// or take the memory; each refusal is said in a line.
TEST(HostileFiles, ThePlayersConfigurationFilesNeverHangTheStart) {
    for (const char* name : {"quilmare.conf", "gamecontrollerdb.txt"}) {
        for (Form form : {Form::Folder, Form::Fifo, Form::DevZero, Form::Huge}) {
            SCOPED_TRACE(std::string(name) + " as " + FormName(form));
            Session s;
            s.TimeoutSeconds = 60;
            // The display choices sit in the folder of --data-dir; the pad mappings in the XDG one.
            fs::create_directories(s.File("config/quilmare"));
            const std::string file =
                std::string(name) == "quilmare.conf" ? std::string(name) : std::string("config/quilmare/") + name;
            { std::ofstream(s.File(file)) << "[General]\n"; }
            Make(s, file, form);
            const SessionResult r = s.Run("2 state title.json\n3 quit\n");
            ASSERT_EQ(r.ExitCode, 0) << r.Err;
            EXPECT_EQ(s.State("title.json")["where"], "title");
            EXPECT_NE(r.Err.find(name), std::string::npos) << r.Err;
            EXPECT_LT(r.PeakKilobytes, 1024 * 1024) << "kB";
        }
    }
}

// A script given as a pipe (process substitution) runs; a script that is a folder, a device or
// larger than 64 MB is refused before any window opens (status 2), in one line.
TEST(HostileScripts, APipeRunsAndWhatIsNoScriptIsRefused) {
    Session s;
    s.TimeoutSeconds = 60;
    SessionResult r = s.RunRaw({"--data-dir", s.Dir.string(), "--virtual-clock", "--script", "/dev/stdin"});
    EXPECT_EQ(r.ExitCode, 2) << r.Err;  // stdin is /dev/null there: a device
    EXPECT_NE(r.Err.find("not a regular file but a device"), std::string::npos) << r.Err;

    fs::create_directories(s.File("folder"));
    r = s.RunRaw({"--data-dir", s.Dir.string(), "--virtual-clock", "--script", "folder"});
    EXPECT_EQ(r.ExitCode, 2) << r.Err;
    EXPECT_NE(r.Err.find("folder"), std::string::npos) << r.Err;

    { std::ofstream(s.File("huge.txt")) << "1 quit\n"; }
    ASSERT_EQ(::truncate(s.File("huge.txt").c_str(), (64 << 20) + 1), 0);
    r = s.RunRaw({"--data-dir", s.Dir.string(), "--virtual-clock", "--script", "huge.txt"});
    EXPECT_EQ(r.ExitCode, 2) << r.Err;
    EXPECT_NE(r.Err.find("larger than 67108864 bytes"), std::string::npos) << r.Err;
    EXPECT_LT(r.PeakKilobytes, 512 * 1024);

    // A pipe: bash's process substitution hands the program /dev/fd/N.
    const std::string program = ProgramPath().string();
    const std::string command = "exec '" + program + "' --data-dir '" + s.Dir.string() +
                                "' --virtual-clock --script <(printf '2 state piped.json\\n3 quit\\n')";
    const int status = std::system(("cd '" + s.Dir.string() + "' && QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy " +
                                    "timeout 60 bash -c \"" + command + "\" >/dev/null 2>&1")
                                       .c_str());
    EXPECT_EQ(status, 0);
    EXPECT_EQ(s.State("piped.json")["where"], "title");

    // A replay may come from a pipe too.
    const std::string replay = std::string(QUILMARE_SOURCE_DIR) + "/tests/replays/stage1.qrp";
    const std::string verify =
        "exec '" + program + "' --data-dir '" + s.Dir.string() + "' --replay <(cat '" + replay + "') --verify";
    const std::string said = (s.Dir / "verified.txt").string();
    EXPECT_EQ(std::system(("timeout 60 bash -c \"" + verify + "\" >'" + said + "' 2>&1").c_str()), 0);
    EXPECT_EQ(s.ReadFile("verified.txt").rfind("replay: ok, score ", 0), 0u) << s.ReadFile("verified.txt");
}

}  // namespace
