#pragma once

// This terminal's screen, keyboard, card readers and input filters.
void TerminalHardwareScreen();
