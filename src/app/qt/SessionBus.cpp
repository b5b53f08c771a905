#include "app/qt/SessionBus.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {
bool Named(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// libdbus takes $XDG_RUNTIME_DIR/bus by itself when it is there.
bool RuntimeBus() {
    const char* dir = std::getenv("XDG_RUNTIME_DIR");
    if (!dir || !*dir) return false;
    struct stat st {};
    return stat((std::string(dir) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

// The machine's id as libdbus reads it (and hands it to dbus-launch): D-Bus's own file first.
std::string MachineId() {
    for (const char* file : {"/var/lib/dbus/machine-id", "/etc/machine-id"}) {
        std::ifstream in(file);
        std::string id;
        if (in >> id && id.size() == 32) return id;
    }
    return {};
}

template <typename Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply>
Owned<Reply> Own(Reply* reply) {
    return Owned<Reply>(reply, &std::free);
}

// An atom that already exists on the server, or none: only a selection somebody has named can
// have an owner, and only a named property can be set.
xcb_intern_atom_cookie_t AskAtom(xcb_connection_t* c, const std::string& name) {
    return xcb_intern_atom(c, 1, static_cast<uint16_t>(name.size()), name.data());
}
xcb_atom_t Atom(xcb_connection_t* c, xcb_intern_atom_cookie_t cookie) {
    auto reply = Own(xcb_intern_atom_reply(c, cookie, nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

xcb_get_property_cookie_t AskText(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property) {
    return xcb_get_property(c, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024);
}
std::string Text(xcb_connection_t* c, xcb_get_property_cookie_t cookie) {
    auto reply = Own(xcb_get_property_reply(c, cookie, nullptr));
    if (!reply || reply->format != 8) return {};
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(reply.get())));
}

// What dbus-launch --autolaunch would find on the display: the accessibility bus's presence, and
// the address of a bus it started there earlier (empty when there is none).
struct DisplayBuses {
    bool Accessibility = false;
    std::string Launched;
};

bool AskDisplay(xcb_connection_t* c, DisplayBuses& found) {
    const passwd* user = getpwuid(getuid());
    const std::string machine = MachineId();
    if (!user || machine.empty() || xcb_connection_has_error(c)) return false;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen) return false;
    auto selectionCookie = AskAtom(c, std::string("_DBUS_SESSION_BUS_SELECTION_") + user->pw_name + "_" + machine);
    auto addressCookie = AskAtom(c, "_DBUS_SESSION_BUS_ADDRESS");
    auto accessibilityCookie = AskAtom(c, "AT_SPI_BUS");
    const xcb_atom_t selection = Atom(c, selectionCookie);
    const xcb_atom_t address = Atom(c, addressCookie);
    const xcb_atom_t accessibility = Atom(c, accessibilityCookie);
    if (accessibility != XCB_ATOM_NONE) found.Accessibility = !Text(c, AskText(c, screen->root, accessibility)).empty();
    if (selection == XCB_ATOM_NONE) return !xcb_connection_has_error(c);
    auto owner = Own(xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr));
    if (!owner) return false;
    if (owner->owner != XCB_WINDOW_NONE) {
        if (address == XCB_ATOM_NONE) return false;
        found.Launched = Text(c, AskText(c, owner->owner, address));
        if (found.Launched.empty()) return false;  // a bus is there, but not where we can read it
    }
    return !xcb_connection_has_error(c);
}
}  // namespace

void AvoidSessionBusLaunch(xcb_connection_t* display) {
    if (!display || Named("DBUS_SESSION_BUS_ADDRESS") || !Named("DISPLAY") || RuntimeBus()) return;
    DisplayBuses found;
    if (!AskDisplay(display, found) || found.Accessibility) return;  // when in doubt, as before
    setenv("DBUS_SESSION_BUS_ADDRESS", found.Launched.empty() ? "disabled:" : found.Launched.c_str(), 1);
}
