// Where the game's files are. Run from its build folder, or with --data-dir DIR, one folder holds
// everything and takes the player's files too; installed, the read-only files lie in the share
// folder beside the program's own (found from where the executable is, so a moved prefix works)
// and the player's files go to the XDG folders, so the installation is never written to.
#pragma once

#include <filesystem>
#include <functional>

// Reads one environment variable (nullptr when unset); tests pass their own.
using EnvLookup = std::function<const char*(const char*)>;

struct GamePaths {
    std::filesystem::path ProgramDir;  // the game's read-only files
    std::filesystem::path UserDir;     // the player's files: scores, saved tables, replays
    std::filesystem::path ConfigDir;   // the player's settings
};

// The player's settings file in ConfigDir.
inline constexpr const char* kSettingsFile = "quilmare.conf";

// One folder for everything, as in the build folder and with --data-dir.
inline GamePaths OneFolder(const std::filesystem::path& dir) {
    return {dir, dir, dir};
}

// dataDirOption: --data-dir, empty when not given. installedData: where the installed files lie
// relative to the executable's folder (../share/games/quilmare for the standard layout).
GamePaths FindGamePaths(const std::filesystem::path& exeDir, const std::filesystem::path& dataDirOption,
                        const std::filesystem::path& installedData, const EnvLookup& env);

// An XDG base folder: $variable when it is an absolute path, else $HOME/underHome; empty when
// neither can be had.
std::filesystem::path XdgBaseDir(const EnvLookup& env, const char* variable, const char* underHome);

// Makes the player's folder when it is missing. When it cannot be made or read, says so in one
// line on stderr and empties `dir`: play goes on with the scores kept in memory. A folder that can
// be read but not written is kept, and said once: the scores in it are shown, and new ones are
// kept in memory for the run.
void PrepareUserDir(std::filesystem::path& dir);
