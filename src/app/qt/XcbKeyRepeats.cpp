#include "app/qt/XcbKeyRepeats.h"

#include <xcb/xcb.h>
// The extension's header names a member `explicit`, a word C++ keeps for itself.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include <QApplication>
#include <QWidget>
#include <algorithm>

XcbKeyRepeats::XcbKeyRepeats(xcb_connection_t* connection, const QWidget& game) : connection_(connection), game_(game) {
    // The toolkit has set the extension up on this connection already, so its presence is known.
    if (connection_) {
        const xcb_query_extension_reply_t* xkb = xcb_get_extension_data(connection_, &xcb_xkb_id);
        if (!xkb || !xkb->present) connection_ = nullptr;
    }
    QCoreApplication::instance()->installNativeEventFilter(this);
}

XcbKeyRepeats::~XcbKeyRepeats() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeNativeEventFilter(this);
}

namespace {
bool Has(const std::vector<uint32_t>& codes, uint32_t code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}
}  // namespace

void XcbKeyRepeats::HaveKeyboard(bool have) {
    // Presses and releases may have gone to other programs meanwhile.
    down_.clear();
    ourWindow_ = 0;
    if (!connection_ || have == detectable_ || xcb_connection_has_error(connection_)) return;
    // Only the game's window wants it: the editors' boxes and fields see their repeats as before.
    const uint32_t flag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    xcb_discard_reply(
        connection_,
        xcb_xkb_per_client_flags(connection_, XCB_XKB_ID_USE_CORE_KBD, flag, have ? flag : 0, 0, 0, 0).sequence);
    xcb_flush(connection_);
    detectable_ = have;
}

void XcbKeyRepeats::Taken(uint32_t keyCode) {
    if (keyCode != 0 && !Has(taken_, keyCode)) taken_.push_back(keyCode);
}

bool XcbKeyRepeats::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const uint8_t type = event->response_type & 0x7F;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) return false;
    // Presses and releases have the same layout.
    const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
    const bool down = Has(down_, key->detail);
    if (type == XCB_KEY_RELEASE) {
        // Up, whichever window hears of it (or a repeat where the server still sends the releases
        // between: the toolkit then tells the repeat by itself).
        if (down) down_.erase(std::find(down_.begin(), down_.end(), key->detail));
        return false;
    }
    if (!down) {
        down_.push_back(key->detail);
        return false;
    }
    // A press with no release since is the server's repeat.
    return Has(taken_, key->detail) && Ours(key->event);
}

// A popup menu's presses are its own, and so are the menu bar's while it has the focus.
bool XcbKeyRepeats::Ours(uintptr_t window) {
    if (QApplication::focusWidget() != &game_) return false;
    if (window == ourWindow_) return true;
    // The window the server reports a key to may be the canvas's own, inside the game's.
    const QWidget* widget = QWidget::find(static_cast<WId>(window));
    if (!widget || widget->window() != &game_) return false;
    ourWindow_ = window;
    return true;
}
