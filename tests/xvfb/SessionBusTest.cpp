// Before SDL and the toolkit look for the session bus, the program asks the X server what
// dbus-launch would find there, so that none is launched: a bus started on the display earlier is
// named outright, accessibility running on the display leaves everything as it was, and with
// neither the bus is one that refuses at once. A bus the environment already names is left alone.
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "app/qt/SessionBus.h"
#include "xvfb/XSession.h"

namespace {
std::optional<std::string> Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
}
void SetEnv(const char* name, const std::optional<std::string>& value) {
    if (value)
        setenv(name, value->c_str(), 1);
    else
        unsetenv(name);
}

std::string MachineId() {
    for (const char* file : {"/var/lib/dbus/machine-id", "/etc/machine-id"}) {
        std::ifstream in(file);
        std::string id;
        if (in >> id) return id;
    }
    return {};
}

// What a program of the display's session leaves there: dbus-launch's selection with the bus's
// address on the owner's window, or the accessibility bus on the root window. Both go when this
// does: the owner's window with its connection, the root window's property by hand.
class Display {
public:
    explicit Display(const std::string& name) : c_(xcb_connect(name.c_str(), nullptr)) {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    }
    ~Display() {
        if (accessibility_) {
            xcb_delete_property(c_, root_, Atom("AT_SPI_BUS"));
            Sync();
        }
        xcb_disconnect(c_);
    }
    bool Good() const { return !xcb_connection_has_error(c_); }
    void OwnLaunchSelection(const std::string& address) {
        const xcb_window_t w = xcb_generate_id(c_);
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, w, root_, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        SetText(w, Atom("_DBUS_SESSION_BUS_ADDRESS"), address);
        const std::string selection =
            std::string("_DBUS_SESSION_BUS_SELECTION_") + getpwuid(getuid())->pw_name + "_" + MachineId();
        xcb_set_selection_owner(c_, w, Atom(selection), XCB_CURRENT_TIME);
        Sync();
    }
    void ShowAccessibility() {
        SetText(root_, Atom("AT_SPI_BUS"), "unix:path=/tmp/at-spi-test-bus");
        accessibility_ = true;
        Sync();
    }

private:
    xcb_atom_t Atom(const std::string& name) {
        auto* r =
            xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, static_cast<uint16_t>(name.size()), name.data()), nullptr);
        const xcb_atom_t a = r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
        std::free(r);
        return a;
    }
    void SetText(xcb_window_t w, xcb_atom_t property, const std::string& text) {
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, property, XCB_ATOM_STRING, 8,
                            static_cast<uint32_t>(text.size()), text.data());
    }
    void Sync() { std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }
    xcb_connection_t* c_;
    xcb_window_t root_;
    bool accessibility_ = false;
};

// A listening socket where libdbus looks in the runtime folder.
void ListenAt(const std::filesystem::path& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    close(fd);
}

struct SessionBus : ::testing::Test {
    std::optional<std::string> display = Env("DISPLAY"), bus = Env("DBUS_SESSION_BUS_ADDRESS"),
                               runtime = Env("XDG_RUNTIME_DIR");
    std::filesystem::path dir;
    void SetUp() override {
        if (!XServer::Instance().Ready()) GTEST_SKIP() << XServer::Instance().Why();
        if (MachineId().empty()) GTEST_SKIP() << "this machine has no machine id";
        dir = std::filesystem::temp_directory_path() / ("quilmare-bus-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        setenv("DISPLAY", XServer::Instance().Display().c_str(), 1);
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    }
    void TearDown() override {
        SetEnv("DISPLAY", display);
        SetEnv("DBUS_SESSION_BUS_ADDRESS", bus);
        SetEnv("XDG_RUNTIME_DIR", runtime);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};
}  // namespace

// Each case cleans the display up after itself, so what one leaves there cannot answer for the next.
TEST_F(SessionBus, NamedAsDbusLaunchWouldFindItOrRefusedWhenThereIsNone) {
    enum Setup { Nothing, Launched, Accessibility, LaunchedAndAccessibility, Named, RuntimeSocket, NoDisplay };
    struct Case {
        Setup setup;
        std::optional<std::string> want;
    } cases[] = {
        {Nothing, "disabled:"},
        {Launched, "unix:abstract=/tmp/dbus-launched-here,guid=0123"},
        {Accessibility, std::nullopt},
        {LaunchedAndAccessibility, std::nullopt},
        {Named, "unix:path=/run/user/1000/bus"},
        {RuntimeSocket, std::nullopt},
        {NoDisplay, std::nullopt},
    };
    for (const Case& c : cases) {
        setenv("DISPLAY", XServer::Instance().Display().c_str(), 1);
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
        std::filesystem::remove(dir / "bus");
        Display x(XServer::Instance().Display());
        ASSERT_TRUE(x.Good());
        if (c.setup == Launched || c.setup == LaunchedAndAccessibility)
            x.OwnLaunchSelection("unix:abstract=/tmp/dbus-launched-here,guid=0123");
        if (c.setup == Accessibility || c.setup == LaunchedAndAccessibility) x.ShowAccessibility();
        if (c.setup == Named) setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/1000/bus", 1);
        if (c.setup == RuntimeSocket) ListenAt(dir / "bus");
        if (c.setup == NoDisplay) unsetenv("DISPLAY");
        xcb_connection_t* program = c.setup == NoDisplay ? nullptr : xcb_connect(nullptr, nullptr);
        AvoidSessionBusLaunch(program);
        if (program) xcb_disconnect(program);
        EXPECT_EQ(Env("DBUS_SESSION_BUS_ADDRESS"), c.want) << c.setup;
    }
}
