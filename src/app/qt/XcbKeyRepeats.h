// A held key on an X server repeats: about 25 times a second the server sends a release and a
// press, which the toolkit turns into key events and a note to the window manager (the window's
// user time, one more request the server wakes for). The game reads a key as held or not and
// never looks at its repeats. So while the game's window has the keyboard, the server is asked to
// leave out the releases between repeats, as games on X usually ask, and the repeated presses of a
// key the game holds are dropped before the toolkit sees them: a frame of play with a key held
// costs no more than one without. Other keys, and every key in other windows, repeat as usual.
#pragma once

#include <QAbstractNativeEventFilter>
#include <cstdint>
#include <functional>
#include <vector>

struct xcb_connection_t;

class XcbKeyRepeats : public QAbstractNativeEventFilter {
public:
    // `ours` tells whether a key event sent to this native window is one for the game's window.
    // Nothing is asked of a server without the keyboard extension; repeats then reach the toolkit
    // as before.
    XcbKeyRepeats(xcb_connection_t* connection, std::function<bool(uintptr_t window)> ours);
    ~XcbKeyRepeats() override;

    // The game's window took the keyboard, or lost it.
    void HaveKeyboard(bool have);
    // The window took a press of this key (its native key code) for the game or for itself: from
    // now on its repeats are not wanted. (The toolkit hands the window a press only after the
    // server's next events have come in, its release among them for a tap, so what is held is
    // followed here, event by event, and not by the window.)
    void Taken(uint32_t keyCode);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    xcb_connection_t* connection_;
    std::function<bool(uintptr_t)> ours_;
    bool detectable_ = false;      // the server leaves out the releases between repeats
    uintptr_t ourWindow_ = 0;      // the last window found to be the game's
    std::vector<uint32_t> down_;   // pressed and not yet released, a handful at most
    std::vector<uint32_t> taken_;  // the keys the window takes, a dozen at most
};
