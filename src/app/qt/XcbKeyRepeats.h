// A held key on an X server repeats: about 25 times a second the server sends a release and a
// press, which the toolkit turns into key events and a note to the window manager (the window's
// user time, one more request the server wakes for). The game reads a key as held or not and
// never looks at its repeats. So while the game's window has the keyboard, the server is asked to
// leave out the releases between repeats, as games on X usually ask, and the repeated presses of a
// key the game holds are dropped before the toolkit sees them: a frame of play with a key held
// costs no more than one without. Other keys still repeat (while the game's window has the
// keyboard, as presses alone, which the toolkit cannot tell from new ones: nothing there reads a
// repeat as such), and in the editors and message boxes every key repeats as usual.
#pragma once

#include <QAbstractNativeEventFilter>
#include <cstdint>
#include <vector>

class QWidget;
struct xcb_connection_t;

class XcbKeyRepeats : public QAbstractNativeEventFilter {
public:
    // For the keys `game` takes while it has the focus (not while its menu bar has it, or a popup
    // menu). Nothing is asked of a server without the keyboard extension; repeats then reach the
    // toolkit as before.
    XcbKeyRepeats(xcb_connection_t* connection, const QWidget& game);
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
    bool Ours(uintptr_t window);

    xcb_connection_t* connection_;
    const QWidget& game_;
    bool detectable_ = false;      // the server leaves out the releases between repeats
    uintptr_t ourWindow_ = 0;      // the last window found to be the game's
    std::vector<uint32_t> down_;   // pressed and not yet released, a handful at most
    std::vector<uint32_t> taken_;  // the keys the window takes, a dozen at most
};
