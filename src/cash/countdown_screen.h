#pragma once

// The countdown of an unattended step, in a window that the caller has laid out with OK (1),
// Cancel (2) and Help (3).

class TextBox;
class Window;

// Counts down in `seconds` until OK or the end, true then; false for Cancel. Help shows the
// topic and starts the count again.
bool RunCountdown(Window& window, TextBox& seconds, int total_seconds);
