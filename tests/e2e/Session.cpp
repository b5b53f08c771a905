/*
 * Runs the built program as a child process in a session folder and reads back what it left there.
 * A run goes from script file to argument list to fork and exec; the parent then polls until the
 * child ends or the time-out passes, and gathers exit status, output and peak memory. Run and
 * Verify both pass through RunRaw, which numbers each run's output files. The readers at the end
 * turn pictures, states and plain files in the folder into values a test can compare, so they are
 * called after a run.
 */
#include "e2e/Session.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "core/StbImage.h"
#include "support/Fakes.h"

extern char** environ;

std::filesystem::path ProgramDirectory() {
    return QUILMARE_PROGRAM_DIR;
}
std::filesystem::path ProgramPath() {
    return ProgramDirectory() / "quilmare";
}

Session::Session() : Dir(MakeTempDir("e2e")), ownDir_(true) {
    namespace fs = std::filesystem;
    for (const auto& entry : fs::directory_iterator(ProgramDirectory())) {
        // The executable stays where it was built: RunRaw starts it by the path in Program, and
        // only the data beside it is copied.
        if (entry.path().filename() == "quilmare") continue;
        fs::copy(entry.path(), Dir / entry.path().filename(), fs::copy_options::recursive);
    }
}

// ownDir_ stays false here, so the destructor leaves the build directory in place.
Session::Session(RealDirTag) : Dir(ProgramDirectory()) {}

Session::~Session() {
    if (ownDir_) {
        std::error_code ec;
        // The error_code overload reports failure without throwing, which a destructor must not
        // do.
        std::filesystem::remove_all(Dir, ec);
    }
}

SessionResult Session::Run(const std::string& script, const std::vector<std::string>& extraArgs) {
    // RunRaw advances runs_ only after this name is made, so session0.script belongs with
    // session0.out and session0.err.
    auto scriptFile = Dir / ("session" + std::to_string(runs_) + ".script");
    std::ofstream(scriptFile) << script;
    std::vector<std::string> args{"--data-dir",         Dir.string(), "--virtual-clock",  "--seed",
                                  std::to_string(Seed), "--script",   scriptFile.string()};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    return RunRaw(args);
}

SessionResult Session::RunRaw(const std::vector<std::string>& args) {
    const int run = runs_++;
    const auto outFile = Dir / ("session" + std::to_string(run) + ".out");
    const auto errFile = Dir / ("session" + std::to_string(run) + ".err");

    // Everything the child needs is built before fork: after it, only plain system calls.
    const std::string program = Program.string();
    std::vector<std::string> argStore{program};
    argStore.insert(argStore.end(), args.begin(), args.end());
    // These pointers reach into argStore's strings, so argStore must not change from here until
    // execve; envp leans on envStore in the same way.
    std::vector<char*> argv;
    for (auto& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    // Changes to the inherited environment, a later one winning: the session's own defaults (the
    // window's display choices kept in the session's own folder, never the user's), then Env.
    std::vector<std::string> changes{"XDG_CONFIG_HOME=" + (Dir / "config").string()};
    if (NoDisplay)
        changes.insert(changes.end(), {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "SDL_AUDIODRIVER"});
    else
        changes.insert(changes.end(), {"QT_QPA_PLATFORM=" + LargeOffscreenPlatform(), "SDL_AUDIODRIVER=dummy"});
    changes.insert(changes.end(), Env.begin(), Env.end());
    // A bare name has no '=', so find gives npos and substr keeps it whole: "DISPLAY" matches
    // "DISPLAY=:0" but not "WAYLAND_DISPLAY=wayland-0".
    auto nameOf = [](std::string_view v) { return v.substr(0, v.find('=')); };
    std::vector<std::string> envStore;
    for (char** e = environ; *e; ++e) envStore.emplace_back(*e);
    for (const std::string& c : changes) {
        // The old entry goes first even when a new value follows, so a name changed twice ends up
        // in the environment once, with its last value.
        std::erase_if(envStore, [&](const std::string& v) { return nameOf(v) == nameOf(c); });
        if (c.find('=') != std::string::npos) envStore.push_back(c);
    }
    std::vector<char*> envp;
    for (auto& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);
    const std::string dir = Dir.string(), out = outFile.string(), err = errFile.string();

    SessionResult result;
    pid_t pid = ::fork();
    if (pid < 0) {
        result.Err = std::string("fork failed: ") + std::strerror(errno);
        return result;
    }
    if (pid == 0) {
        int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int in = ::open("/dev/null", O_RDONLY);
        // _exit skips the exit handlers and stdio buffers copied from the parent. A failed setup
        // or execve thus shows up as ExitCode 127.
        if (o < 0 || e < 0 || in < 0 || ::chdir(dir.c_str()) != 0) ::_exit(127);
        ::dup2(in, 0);
        ::dup2(o, 1);
        ::dup2(e, 2);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(TimeoutSeconds);
    int status = 0;
    bool timedOut = false;
    for (;;) {
        struct rusage usage {};
        // wait4 gives the resource usage of this one child, and WNOHANG returns at once so that
        // the deadline can be checked.
        pid_t done = ::wait4(pid, &status, WNOHANG, &usage);
        if (done == pid) {
            result.PeakKilobytes = usage.ru_maxrss;
            break;
        }
        if (done < 0 && errno != EINTR) break;
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    result.Out = ReadFile(outFile.filename().string());
    result.Err = ReadFile(errFile.filename().string());
    // A killed session, or one ended by a signal, keeps the default ExitCode of -1.
    if (timedOut)
        result.Err += "\n[session killed after " + std::to_string(TimeoutSeconds) + " s]\n";
    else if (WIFEXITED(status))
        result.ExitCode = WEXITSTATUS(status);
    return result;
}

SessionResult Session::Verify(const std::string& file) {
    const bool noDisplay = NoDisplay;
    NoDisplay = true;
    SessionResult result = RunRaw({"--data-dir", Dir.string(), "--replay", file, "--verify"});
    NoDisplay = noDisplay;
    return result;
}

Image Session::Shot(const std::string& name) const {
    Image image;
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(File(name).string().c_str(), &w, &h, &n, 3);
    if (!data) return image;
    image.Width = w;
    image.Height = h;
    image.Pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    // Red goes into the lowest byte: the bytes FF 00 00 become 0x0000FF, and 10 20 30 become
    // 0x302010.
    for (std::size_t i = 0; i < image.Pixels.size(); ++i)
        image.Pixels[i] = static_cast<Color>(data[3 * i]) | (static_cast<Color>(data[3 * i + 1]) << 8) |
                          (static_cast<Color>(data[3 * i + 2]) << 16);
    stbi_image_free(data);
    return image;
}

nlohmann::json Session::State(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    if (!in) return nullptr;
    // Read whole, then parsed: a file the running program rewrites every servicing is caught far
    // less often half written than while parsing from the file itself.
    std::stringstream text;
    text << in.rdbuf();
    // The false turns exceptions off: text that does not parse yields a discarded value, for which
    // is_null() is false, unlike the null for a missing file.
    return nlohmann::json::parse(text.str(), nullptr, false);
}

std::string Session::ReadFile(const std::string& name) const {
    std::ifstream in(File(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
