/*
 * Fetches the server's key state in one blocking round trip and unpacks it.
 */
#include "app/qt/XcbKeymap.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

std::optional<std::bitset<256>> XcbKeysDown(xcb_connection_t* connection) {
    if (!connection || xcb_connection_has_error(connection)) return std::nullopt;
    std::unique_ptr<xcb_query_keymap_reply_t, decltype(&std::free)> reply(
        xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr), &std::free);
    if (!reply) return std::nullopt;
    std::bitset<256> down;
    // Eight codes share a byte, lowest bit first: code 38 is bit 6 of keys[4].
    for (std::size_t code = 0; code < down.size(); ++code) down[code] = (reply->keys[code / 8] >> (code % 8)) & 1;
    return down;
}
