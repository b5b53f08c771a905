// Where the game looks for its files and keeps the player's: the build folder, --data-dir, and an
// installed tree with the XDG folders.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "app/GamePaths.h"
#include "support/Fakes.h"

namespace fs = std::filesystem;

namespace {
struct FakeEnv {
    std::map<std::string, std::string> vars;
    EnvLookup Lookup() const {
        return [this](const char* name) -> const char* {
            auto it = vars.find(name);
            return it == vars.end() ? nullptr : it->second.c_str();
        };
    }
};

// prefix/games/ for the program and prefix/share/games/quilmare/ for its files, as installed.
struct InstalledTree {
    fs::path Prefix = MakeTempDir("paths");
    fs::path Games = Prefix / "games";
    fs::path Data = Prefix / "share/games/quilmare";
    InstalledTree() {
        fs::create_directories(Games);
        fs::create_directories(Data);
    }
    ~InstalledTree() {
        std::error_code ec;
        fs::remove_all(Prefix, ec);
    }
};
const fs::path kInstalledData = "../share/games/quilmare";
}  // namespace

TEST(GamePaths, AnInstalledGameReadsItsShareFolderAndKeepsThePlayersFilesInTheXdgFolders) {
    InstalledTree tree;
    struct Case {
        std::map<std::string, std::string> env;
        fs::path user, config;
    } cases[] = {
        {{{"HOME", "/home/p"}}, "/home/p/.local/share/quilmare", "/home/p/.config/quilmare"},
        {{{"HOME", "/home/p"}, {"XDG_DATA_HOME", "/d"}, {"XDG_CONFIG_HOME", "/c"}}, "/d/quilmare", "/c/quilmare"},
        // Relative XDG values count as unset.
        {{{"HOME", "/home/p"}, {"XDG_DATA_HOME", "d"}, {"XDG_CONFIG_HOME", ""}},
         "/home/p/.local/share/quilmare",
         "/home/p/.config/quilmare"},
    };
    for (const auto& c : cases) {
        FakeEnv env{c.env};
        GamePaths p = FindGamePaths(tree.Games, {}, kInstalledData, env.Lookup());
        EXPECT_EQ(p.ProgramDir, fs::canonical(tree.Data));
        EXPECT_EQ(p.UserDir, c.user);
        EXPECT_EQ(p.ConfigDir, c.config);
    }
}

TEST(GamePaths, TheBuildFolderAndDataDirKeepEverythingInOneFolder) {
    InstalledTree tree;
    FakeEnv env{{{"HOME", "/home/p"}, {"XDG_DATA_HOME", "/d"}}};
    // No share folder beside the program: the build layout, everything beside the executable.
    fs::path bin = tree.Prefix / "build/bin";
    fs::create_directories(bin);
    GamePaths build = FindGamePaths(bin, {}, kInstalledData, env.Lookup());
    EXPECT_EQ(build.ProgramDir, fs::canonical(bin));
    EXPECT_EQ(build.UserDir, build.ProgramDir);
    EXPECT_EQ(build.ConfigDir, build.ProgramDir);
    // --data-dir wins over an installed tree, and its folder takes the player's files too.
    fs::path dir = tree.Prefix / "mine";
    fs::create_directories(dir);
    GamePaths given = FindGamePaths(tree.Games, tree.Prefix / "games/../mine/.", kInstalledData, env.Lookup());
    EXPECT_EQ(given.ProgramDir, fs::canonical(dir));
    EXPECT_EQ(given.UserDir, given.ProgramDir);
    EXPECT_EQ(given.ConfigDir, given.ProgramDir);
}

TEST(GamePaths, AMissingUserFolderIsMadeOneThatCannotBeIsReportedAndDropped) {
    InstalledTree tree;
    fs::path made = tree.Prefix / "home/.local/share/quilmare";
    PrepareUserDir(made);
    EXPECT_EQ(made, tree.Prefix / "home/.local/share/quilmare");
    EXPECT_TRUE(fs::is_directory(made));

    // A file where a folder should be stops even root.
    std::ofstream(tree.Prefix / "file") << "x";
    fs::path blocked = tree.Prefix / "file/quilmare";
    testing::internal::CaptureStderr();
    PrepareUserDir(blocked);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(blocked.empty());
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("file/quilmare"), std::string::npos) << err;
}
