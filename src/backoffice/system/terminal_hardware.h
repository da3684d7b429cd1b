#pragma once

// What the technician declares of one terminal: its row of the terminal table and its keys for the
// screen mode, rotation, monitor and power-off. Both are read from and written to the working
// copies of the caller's edit session.

#include <string>

#include "tabledb/dictionary/site.h"

// RES860: -1 picks the mode by itself, 0 to 6 are the modes in the order of the list.
inline constexpr int kAutomaticScreenMode = -1;
inline constexpr int kDefaultLayout = 1;

struct TerminalHardware {
  bool has_row = false;  // Without one, only a name creates the terminal.
  std::string name;
  TerminalRole role = TerminalRole::kImportant;
  int layout = kDefaultLayout;
  bool virtual_keyboard = false;
  int alternate_layout = 0;  // 0: none.
  int touch_screen = 0;      // 0 none, 2 relative, 3 absolute.
  bool mouse = false;
  bool power_off = false;
  int monitor = 0;   // 0 to 3.
  int rotation = 0;  // 0, 1, 2, 3 for 0, 90, 180 and 270 degrees.
  int screen_mode = kAutomaticScreenMode;
};

// mpos_ttec: a layout up to 50 is a keyboard; above it (or 0, for 100) the on-screen keyboard with
// layout 101 - n.
int StoredKeyboard(int layout, bool virtual_keyboard);
void ReadKeyboard(int mpos_ttec, int& layout, bool& virtual_keyboard);

TerminalHardware LoadTerminalHardware(int terminal);
// Writes the keys, and updates the row; a terminal without one is created only when it has a
// name, uncalibrated. False when it had to be left out.
bool StoreTerminalHardware(int terminal, const TerminalHardware& hardware);
