// The desktop's session bus as SDL and the toolkit will look for it at start-up.
#pragma once

// With no session bus in the environment (DBUS_SESSION_BUS_ADDRESS) or in the user's runtime
// folder, libdbus "autolaunches" one under X: it forks and runs dbus-launch, which looks for a bus
// started that way on this display and otherwise starts a bus daemon that outlives the game. SDL's
// start, the menu bar and the accessibility bridge each ask, each a fork of the whole program before
// the window can show. This asks the X server once, beforehand, what dbus-launch would find:
//   - accessibility running on this display (AT_SPI_BUS on the root window): nothing is changed, so
//     the bridge finds its way exactly as before;
//   - a bus autolaunched earlier on this display (the owner of dbus-launch's selection): its
//     address is put in the environment, the very bus autolaunch would have handed out;
//   - neither: the address is one no transport answers ("disabled:"), so every connection fails at
//     once, quietly. Nothing on a bus started now could be of use to the game: no desktop session,
//     no global menu, no input method and no screen reader are listening on it.
// With a bus already named, or no X display, it does nothing. `display` is the toolkit's own
// connection (nullptr when the window is not on X); call it on the main thread, before SDL starts
// and before the window is shown, while no other thread reads the environment.
struct xcb_connection_t;
void AvoidSessionBusLaunch(xcb_connection_t* display);
