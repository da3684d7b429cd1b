#pragma once

// The network test of the terminals, from any window with Ctrl+Alt+Shift+T.
void PingTestWindow();
