// Real windows on a private X server: Xvfb started on a free display for the test program, the
// real program shown on it, and xdotool's real pointer and key events sent to its windows.
//
//   XServer::Instance().Ready()                 // false when Xvfb or xdotool is missing: skip
//   WindowedProgram p(dir, {"--edit", "stage"});
//   std::string w = p.WaitForWindow("敵出現テーブルエディタ");
//   Xdo({"mousemove", "--window", w, "112", "204", "click", "1"});
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

class XServer {
public:
    // Started on first use, on a display number the server picks for itself; stopped at exit.
    static XServer& Instance();
    bool Ready() const { return ready_; }
    const std::string& Why() const { return why_; }  // why not, when not ready
    // The display name of the screen in use: the server has several, each its own size (see
    // kScreens in XSession.cpp); programs started and commands run from now on use that one.
    std::string Display() const;
    // 0: 1400 x 1100 (the usual), 1: 1366 x 768, 2: 1920 x 1080, 3: 1400 x 2000.
    void UseScreen(int screen) { screen_ = screen; }
    int Screen() const { return screen_; }
    ~XServer();

private:
    XServer();
    void Start();
    bool ready_ = false;
    std::string why_;
    std::string display_;
    int screen_ = 0;
    pid_t pid_ = -1;
};

// Runs a command to its end on the test display; its standard output.
std::string Capture(const std::vector<std::string>& args, int* status = nullptr);
// xdotool with these arguments; false when it failed.
bool Xdo(const std::vector<std::string>& args);

// Screen `n` of the server in use until the end of the scope, then screen 0 again.
struct OnScreen {
    explicit OnScreen(int n) { XServer::Instance().UseScreen(n); }
    ~OnScreen() { XServer::Instance().UseScreen(0); }
};

// The game window's title.
inline const std::string kTitle = "ＱＵＩＬＭＡＲＥ　Ｖｅｒｓｉｏｎ１．０";

// The real program on the test display (xcb, dummy audio), in `dir`.
class WindowedProgram {
public:
    WindowedProgram(const std::filesystem::path& dir, const std::vector<std::string>& args);
    ~WindowedProgram();  // ends the program if it is still running
    // The id of the program's window with exactly this title, once it is mapped; empty after the
    // time-out.
    std::string WaitForWindow(const std::string& title, int timeoutMs = 15000);
    // The ids of every window of the program with this title, newest last.
    std::vector<std::string> Windows(const std::string& title);
    // What the program wrote on stderr so far, and how it ended if it has.
    std::string Log() const;

private:
    pid_t pid_ = -1;
    std::filesystem::path log_;
};

// A window's top-left corner on the screen and its client area's size, as xdotool reads them.
struct WindowPlace {
    int X = 0, Y = 0;
    int Width = 0, Height = 0;
};
WindowPlace WindowGeometry(const std::string& window);
std::ostream& operator<<(std::ostream& out, const WindowPlace& at);

// Sleeps a little, so the program has handled what was sent.
void Settle(int ms = 150);
// Waits up to `timeoutMs` for the file to be there and not empty, as the program writes it; false
// when it was not in time.
bool WaitForFile(const std::filesystem::path& file, int timeoutMs = 20000);

// The file's bytes; waits up to `timeoutMs` for the file to be replaced since `since` (its inode
// number before the action), as a save replaces it. Empty when it was not replaced in time.
std::vector<uint8_t> BytesAfterReplace(const std::filesystem::path& file, ino_t since, int timeoutMs = 15000);
ino_t Inode(const std::filesystem::path& file);
