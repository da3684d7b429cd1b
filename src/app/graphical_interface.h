#pragma once

// The screen of this terminal: the host window when there is a display, the splash while the
// start-up works, and the remote screen when VNCServer is set.

void StartGraphicalInterface();
void StopGraphicalInterface();

// The keyboard layout and the card readers that type like a keyboard.
void InitCardReadersAndKeyboard();
