// Which keys of the keyboard are down this moment, as the X server knows them: what the game's
// window reads when it gets the keyboard back, for the presses and releases it could not hear.
#pragma once

#include <bitset>
#include <optional>

struct xcb_connection_t;

// Bit k for the key with native code k; nothing when the server does not answer.
std::optional<std::bitset<256>> XcbKeysDown(xcb_connection_t* connection);
