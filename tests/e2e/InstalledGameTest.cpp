// The game as a player gets it installed: the program in games/, its files in share/games/quilmare/,
// the player's files in the XDG data folder; and the command line's answers to a usage error.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "e2e/Session.h"

namespace fs = std::filesystem;

namespace {
// An installed tree inside the session's folder: usr/games/quilmare and usr/share/games/quilmare/
// with the built game's files (the session's own copy of them), and a home folder beside it.
struct InstalledGame {
    Session S;
    fs::path Data = S.Dir / "usr/share/games/quilmare";
    fs::path Home = S.Dir / "home";
    InstalledGame() {
        fs::create_directories(S.Dir / "usr/games");
        fs::create_directories(Data);
        fs::create_directories(Home / "run");
        fs::permissions(Home / "run", fs::perms::owner_all);
        for (const auto& entry : fs::directory_iterator(S.Dir))
            if (entry.path().filename() != "usr" && entry.path().filename() != "home")
                fs::rename(entry.path(), Data / entry.path().filename());
        fs::remove(Data / "Scores.DAT");
        S.Program = S.Dir / "usr/games/quilmare";
        fs::copy_file(ProgramPath(), S.Program);
        S.Env = {"HOME=" + Home.string(), "XDG_DATA_HOME", "XDG_CONFIG_HOME",
                 "XDG_RUNTIME_DIR=" + (Home / "run").string()};
    }
    SessionResult Play(const std::string& script) {
        std::ofstream(Home / "play.txt") << script;
        return S.RunRaw({"--virtual-clock", "--seed", "1", "--script", (Home / "play.txt").string()});
    }
    fs::path UserDir() const { return Home / ".local/share/quilmare"; }
};

std::string FileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
}  // namespace

TEST(InstalledGame, PlaysFromTheShareFolderAndKeepsTheScoresInTheUsersFolder) {
    InstalledGame game;
    SessionResult r =
        game.Play("3 tap Space\n5 state " + (game.Home / "game.json").string() + "\n6 tap Escape\n9 quit\n");
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(r.Err, "");  // a first run is no fault: nothing is missing, nothing to report
    EXPECT_NE(FileText(game.Home / "game.json").find("\"where\": \"game\""), std::string::npos);
    EXPECT_EQ(fs::file_size(game.UserDir() / "Scores.DAT"), 16u);
    EXPECT_FALSE(fs::exists(game.Data / "Scores.DAT"));
}

TEST(InstalledGame, XdgDataHomeChoosesTheUsersFolderAndATableThereOverridesTheInstalledOne) {
    InstalledGame game;
    fs::path data = game.S.Dir / "xdg";
    game.S.Env.push_back("XDG_DATA_HOME=" + data.string());
    fs::create_directories(data / "quilmare");
    // A short stage table in the player's folder is the one the game reads, and says so.
    std::ofstream(data / "quilmare/STAGE1.DAT") << "short";
    SessionResult r = game.Play("3 tap Space\n6 tap Escape\n9 quit\n");
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_NE(r.Err.find((data / "quilmare/STAGE1.DAT").string()), std::string::npos) << r.Err;
    EXPECT_EQ(fs::file_size(data / "quilmare/Scores.DAT"), 16u);
    EXPECT_FALSE(fs::exists(game.UserDir()));
}

TEST(InstalledGame, AUserFolderThatCannotBeMadeIsReportedOnceAndPlayGoesOn) {
    InstalledGame game;
    std::ofstream(game.S.Dir / "not-a-folder") << "x";
    game.S.Env.push_back("XDG_DATA_HOME=" + (game.S.Dir / "not-a-folder").string());
    SessionResult r = game.Play("3 tap Space\n6 tap Escape\n9 tap Space\n12 tap Escape\n15 quit\n");
    ASSERT_EQ(r.ExitCode, 0) << r.Err;
    EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << r.Err;
    EXPECT_NE(r.Err.find("not-a-folder"), std::string::npos) << r.Err;
}

TEST(CommandLine, AUsageErrorIsOneLineWithAHintToHelpAndStatus2) {
    const std::vector<std::string> cases[] = {
        {"--no-such-option"},           {"--seed"}, {"--seed", "abc"}, {"--edit", "nothing"},
        {"--data-dir", "/no/such/dir"}, {"stray"},
    };
    for (const auto& args : cases) {
        Session s;
        SessionResult r = s.RunRaw(args);
        EXPECT_EQ(r.ExitCode, 2) << args[0] << "\n" << r.Err;
        EXPECT_EQ(r.Out, "") << args[0];
        ASSERT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << args[0] << "\n" << r.Err;
        EXPECT_TRUE(r.Err.starts_with("quilmare: ")) << r.Err;
        EXPECT_NE(r.Err.find("--help"), std::string::npos) << r.Err;
    }
}

TEST(CommandLine, HelpAndVersionAnswerOnStandardOutputWithStatus0) {
    Session s;
    SessionResult help = s.RunRaw({"--help"});
    EXPECT_EQ(help.ExitCode, 0) << help.Err;
    EXPECT_NE(help.Out.find("--data-dir"), std::string::npos) << help.Out;
    EXPECT_EQ(help.Err, "");
    SessionResult version = s.RunRaw({"--version"});
    EXPECT_EQ(version.ExitCode, 0) << version.Err;
    EXPECT_EQ(version.Out, "quilmare " QUILMARE_VERSION "\n");
}
