#pragma once

#include <functional>

#include "screen/keys.h"

// The keys that work from any window: Ctrl+Alt+Shift+C calibrates the touch screen,
// Ctrl+Alt+Shift+T tests the network, and the terminal's drawer key opens the cash-drawer panel.
void InstallGlobalKeys();

// What a key does before the window sees it, if anything.
std::function<void()> HandleGlobalInput(KeyEvent key);
