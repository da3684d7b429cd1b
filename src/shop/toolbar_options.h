#pragma once

// How each mode of the main loop, and the cash drawer, is offered on this terminal: the keys
// OPC1 to OPC7. Their flags are the values 1, 2 and 4.

enum class ToolbarOptionFlag : int {
  kEnabled = 1,
  kAsksIdentification = 2,
  kAsksPassword = 4,
};

inline constexpr int kDrawerToolbarOption = 7;
// What a terminal without the key does: everything.
inline constexpr int kAllToolbarFlags = 7;

// The flags of option n, 1 to 7, on this terminal: 0 on a terminal for devices only, else the
// value of its key OPC<n>, 7 when there is none.
int GetTerminalToolbarOption(int option);
inline bool ToolbarOptionHas(int option, ToolbarOptionFlag flag) {
  return (GetTerminalToolbarOption(option) & static_cast<int>(flag)) != 0;
}
