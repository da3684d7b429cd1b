#pragma once

// The maintenance keys that work from any window: Ctrl+Alt+Shift+C calibrates the touch screen and
// Ctrl+Alt+Shift+T tests the network.
void InstallGlobalKeys();
