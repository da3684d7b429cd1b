#pragma once

#include <functional>

#include "screen/keys.h"

// The maintenance keys that work from any window: Ctrl+Alt+Shift+C calibrates the touch screen and
// Ctrl+Alt+Shift+T tests the network.
void InstallGlobalKeys();

// What a key does before the window sees it, if anything.
std::function<void()> HandleGlobalInput(KeyEvent key);
