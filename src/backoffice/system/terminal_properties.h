#pragma once

// How one terminal behaves, as its per-terminal configuration keys hold it: the toolbar modes
// (OPC1 to OPC7) and their time-outs, the default mode and table, the devices and the cashier.

#include <array>
#include <optional>
#include <string>

inline constexpr int kToolbarRows = 7;
inline constexpr int kTimedModes = 6;

struct TerminalProperties {
  std::array<int, kToolbarRows> options{};  // Active 1, User 2, Code 4.
  std::array<int, kTimedModes> timeouts{};  // Seconds; 0 is none.
  int default_option = 3;                   // 0 stays at the login.
  bool keyboard_requests = false;
  int default_table = 0;
  bool first_employee_table = false;  // MDEF -1.
  std::string tables = "1:99999";
  std::optional<int> system_printer;  // A missing one leaves the list as it is.
  int drawer = 0;                     // 0 is none.
  int display = 0;
  int screen_saver_minutes = 0;
  bool video_screen_saver = false;
  std::string reservation_warning = "0";
  int fixed_cashier = 0;
  bool fixed_cashier_movements = false;
};

// From the working copy of the configuration keys, with the defaults of missing rows.
TerminalProperties LoadTerminalProperties(int terminal);
// Writes every key of the terminal into the working copy.
void StoreTerminalProperties(int terminal, const TerminalProperties& properties);
