#include "xvfb/XSession.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "e2e/Session.h"

extern char** environ;

namespace {

bool OnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (::access((std::filesystem::path(dir) / name).c_str(), X_OK) == 0) return true;
    return false;
}

// The environment of a child on the test display.
std::vector<std::string> ChildEnvironment(const std::string& display) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string_view v(*e);
        if (v.starts_with("DISPLAY=") || v.starts_with("QT_QPA_PLATFORM=") || v.starts_with("SDL_AUDIODRIVER=") ||
            v.starts_with("XAUTHORITY=") || v.starts_with("LC_ALL="))
            continue;
        env.emplace_back(v);
    }
    env.push_back("DISPLAY=" + display);
    env.emplace_back("QT_QPA_PLATFORM=xcb");
    env.emplace_back("SDL_AUDIODRIVER=dummy");
    env.emplace_back("LC_ALL=C.UTF-8");  // window titles as UTF-8
    return env;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> p;
    for (auto& s : strings) p.push_back(s.data());
    p.push_back(nullptr);
    return p;
}

// Starts `args` with stdout into `outFd` (-1: /dev/null), in `dir` when given.
pid_t Spawn(std::vector<std::string> args, std::vector<std::string> env, int outFd, const std::string& dir = {},
            int errFd = -1) {
    std::vector<char*> argv = Pointers(args), envp = Pointers(env);
    pid_t pid = ::fork();
    if (pid == 0) {
        // A test program that dies without its destructors (an abort, a kill) takes its server
        // and its programs with it, rather than leaving them to run on.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(outFd >= 0 ? outFd : null, 1);
        ::dup2(errFd >= 0 ? errFd : null, 2);
        if (!dir.empty() && ::chdir(dir.c_str()) != 0) ::_exit(127);
        ::execvpe(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    return pid;
}

std::string CaptureOn(const std::string& display, const std::vector<std::string>& args, int* status);

void Stop(pid_t pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
}

}  // namespace

XServer& XServer::Instance() {
    static XServer server;
    return server;
}

XServer::XServer() {
    if (!OnPath("Xvfb") || !OnPath("xdotool")) {
        why_ = "Xvfb and xdotool are needed (apt-get install xvfb xdotool)";
        return;
    }
    // Other test programs start servers of their own at the same moment; a server that cannot
    // be reached once started is given up and another one started.
    for (int attempt = 0; attempt < 5 && !ready_; ++attempt) {
        Start();
        int status = -1;
        if (!display_.empty()) CaptureOn(display_, {"xdotool", "getmouselocation"}, &status);
        if (status == 0) {
            ready_ = true;
        } else {
            Stop(pid_);
            pid_ = -1;
            why_ = "Xvfb did not start, or could not be reached on " + display_;
            display_.clear();
        }
    }
}

void XServer::Start() {
    int fds[2];
    if (::pipe(fds) != 0) return;
    // -displayfd: the server takes the first free display number and writes it to the pipe.
    // -noreset: a server resets when its last client goes, and while it does it turns the next
    // program away; one test program runs several programs in turn.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    std::vector<std::string> args{"Xvfb", "-displayfd", std::to_string(fds[1])};
    const char* kScreens[] = {"1400x1100x24", "1366x768x24", "1920x1080x24", "1400x2000x24"};
    for (int n = 0; n < static_cast<int>(std::size(kScreens)); ++n)
        args.insert(args.end(), {"-screen", std::to_string(n), kScreens[n]});
    args.insert(args.end(), {"-nolisten", "tcp", "-noreset"});
    pid_ = Spawn(args, env, -1);
    ::close(fds[1]);
    std::string number;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
}

std::string XServer::Display() const {
    return display_.empty() || screen_ == 0 ? display_ : display_ + "." + std::to_string(screen_);
}

XServer::~XServer() {
    Stop(pid_);
}

std::string Capture(const std::vector<std::string>& args, int* status) {
    return CaptureOn(XServer::Instance().Display(), args, status);
}

namespace {
std::string CaptureOn(const std::string& display, const std::vector<std::string>& args, int* status) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    pid_t pid = Spawn(args, ChildEnvironment(display), fds[1]);
    ::close(fds[1]);
    std::string out;
    char buffer[512];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int st = 0;
    ::waitpid(pid, &st, 0);
    if (status) *status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return out;
}
}  // namespace

bool Xdo(const std::vector<std::string>& args) {
    std::vector<std::string> full{"xdotool"};
    full.insert(full.end(), args.begin(), args.end());
    int status = -1;
    Capture(full, &status);
    return status == 0;
}

void Settle(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool WaitForFile(const std::filesystem::path& file, int timeoutMs) {
    for (int waited = 0; waited < timeoutMs; waited += 20) {
        std::error_code ec;
        const auto size = std::filesystem::file_size(file, ec);
        if (!ec && size > 0) return true;
        Settle(20);
    }
    return false;
}

WindowedProgram::WindowedProgram(const std::filesystem::path& dir, const std::vector<std::string>& args) {
    std::vector<std::string> full{ProgramPath().string(), "--data-dir", dir.string()};
    full.insert(full.end(), args.begin(), args.end());
    log_ = dir / "program.err";
    int err = ::open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_ = Spawn(full, ChildEnvironment(XServer::Instance().Display()), -1, dir.string(), err);
    if (err >= 0) ::close(err);
}

std::string WindowedProgram::Log() const {
    std::ifstream in(log_);
    std::stringstream s;
    s << in.rdbuf();
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_)
        s << "[the program has ended: " << (WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status)) << "]";
    return s.str();
}

WindowedProgram::~WindowedProgram() {
    Stop(pid_);
}

std::vector<std::string> WindowedProgram::Windows(const std::string& title) {
    // Every visible window of the program, each name compared whole: xdotool's own name search is
    // a pattern over bytes that may convert a title on the way.
    std::istringstream ids(
        Capture({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(pid_), "--name", ""}));
    std::vector<std::string> found;
    for (std::string id; ids >> id;) {
        std::string name = Capture({"xdotool", "getwindowname", id});
        if (!name.empty() && name.back() == '\n') name.pop_back();
        if (name == title) found.push_back(id);
    }
    return found;
}

std::string WindowedProgram::WaitForWindow(const std::string& title, int timeoutMs) {
    for (int waited = 0; waited < timeoutMs; waited += 50) {
        std::vector<std::string> found = Windows(title);
        if (!found.empty()) {
            // Mapped is not yet in place: the window is centred once shown, and a click computed
            // from where it stood before would land beside it. Wait until it stays put.
            std::string id = found.back(), last;
            for (int still = 0; still < 3 && waited < timeoutMs; waited += 100) {
                std::string now = Capture({"xdotool", "getwindowgeometry", id});
                still = now == last ? still + 1 : 0;
                last = now;
                Settle(100);
            }
            return id;
        }
        Settle(50);
    }
    return {};
}

ino_t Inode(const std::filesystem::path& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 ? st.st_ino : 0;
}

std::vector<uint8_t> BytesAfterReplace(const std::filesystem::path& file, ino_t since, int timeoutMs) {
    for (int waited = 0; waited < timeoutMs; waited += 20) {
        if (Inode(file) != since && Inode(file) != 0) {
            std::ifstream in(file, std::ios::binary);
            return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        }
        Settle(20);
    }
    return {};
}

WindowPlace WindowGeometry(const std::string& window) {
    std::istringstream geometry(Capture({"xdotool", "getwindowgeometry", "--shell", window}));
    WindowPlace at;
    for (std::string line; std::getline(geometry, line);) {
        if (line.rfind("X=", 0) == 0) at.X = std::stoi(line.substr(2));
        if (line.rfind("Y=", 0) == 0) at.Y = std::stoi(line.substr(2));
        if (line.rfind("WIDTH=", 0) == 0) at.Width = std::stoi(line.substr(6));
        if (line.rfind("HEIGHT=", 0) == 0) at.Height = std::stoi(line.substr(7));
    }
    return at;
}

std::ostream& operator<<(std::ostream& out, const WindowPlace& at) {
    return out << at.Width << " x " << at.Height << " at " << at.X << ", " << at.Y;
}
