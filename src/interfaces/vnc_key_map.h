#pragma once

// The keys of a remote-screen viewer, which it names by X keysym.

#include <cstdint>

#include "screen/keys.h"

// The key number (extended keys above 100) of the keysym, or 0 when the keyboard has none.
KeyCode KeysymToKeyNumber(std::uint32_t keysym);
