#include "app/GamePaths.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <system_error>

namespace fs = std::filesystem;

namespace {
// The folder as a plain absolute path ("/games/q", not "/games/q/." or "q/../q"): the music's open
// command is built from it.
fs::path PlainAbsolute(const fs::path& dir) {
    std::error_code ec;
    auto path = fs::weakly_canonical(dir, ec);
    if (ec) path = fs::absolute(dir, ec).lexically_normal();
    return path;
}

fs::path HomeDir(const EnvLookup& env) {
    if (const char* home = env("HOME"); home && *home) return home;
    // A session started without HOME (a service, env -i) still belongs to someone.
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return {};
}
}  // namespace

fs::path XdgBaseDir(const EnvLookup& env, const char* variable, const char* underHome) {
    // A relative value is to be ignored, as if it were unset.
    if (const char* value = env(variable); value && fs::path(value).is_absolute()) return value;
    fs::path home = HomeDir(env);
    return home.empty() ? fs::path() : home / underHome;
}

GamePaths FindGamePaths(const fs::path& exeDir, const fs::path& dataDirOption, const fs::path& installedData,
                        const EnvLookup& env) {
    if (!dataDirOption.empty()) {
        return OneFolder(PlainAbsolute(dataDirOption));
    }
    std::error_code ec;
    if (!installedData.empty() && fs::is_directory(exeDir / installedData, ec)) {
        GamePaths paths{PlainAbsolute(exeDir / installedData), {}, {}};
        if (fs::path data = XdgBaseDir(env, "XDG_DATA_HOME", ".local/share"); !data.empty())
            paths.UserDir = data / "quilmare";
        if (fs::path config = XdgBaseDir(env, "XDG_CONFIG_HOME", ".config"); !config.empty())
            paths.ConfigDir = config / "quilmare";
        return paths;
    }
    return OneFolder(PlainAbsolute(exeDir));
}

void PrepareUserDir(fs::path& dir) {
    if (dir.empty()) {
        std::cerr << "quilmare: no home folder to keep the high scores in; they last until the game is closed\n";
        return;
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!ec && ::access(dir.c_str(), W_OK | X_OK) != 0) {
        ec = std::error_code(errno, std::generic_category());
        // A folder the player may read but not write still holds the scores made before: they are
        // shown, and the saves that fail are kept for the run.
        if (::access(dir.c_str(), R_OK | X_OK) == 0) {
            std::cerr << "quilmare: " << dir.string() << " is read-only (" << ec.message()
                      << "); the high scores kept there are shown, new ones last until the game is closed\n";
            return;
        }
    }
    if (ec) {
        std::cerr << "quilmare: cannot use " << dir.string() << " (" << ec.message()
                  << "); the high scores last until the game is closed\n";
        dir.clear();
    }
}
