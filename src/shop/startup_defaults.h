#pragma once

// The configuration keys that are held in memory and applied at once: read again after every
// change of the configuration-key table, here or on another terminal.

#include <cstdint>
#include <string>
#include <vector>

struct StartupDefaultValues {
  bool suggestions = true;              // KEENPK
  bool focus_animation = false;         // CFOCUS: a moving dotted focus frame.
  int reservation_setup_product = 0;    // RESPAR: the product that opens "Setup Reservations".
  int reservation_use_product = 0;      // RESPAU: the product that opens "Use Reservation".
  int import_period_seconds = 0;        // TIMIMP; 0 is no periodic import.
  std::string main_language = "en-GB";  // MAINLG
  bool maintenance_open = false;        // MANUTC, on this terminal.
  int screen_saver_seconds = 0;         // SCRSVR, kept in minutes; 0 is never.
  bool video_screen_saver = false;      // VDSCRS
  // CARD<n> of this terminal: the card-reader formats in the order in which they are tried.
  std::vector<std::uint8_t> card_formats;
};

extern StartupDefaultValues StartupDefaults;

inline constexpr int kMaxCardFormats = 100;

// Copies the keys into memory with their defaults and applies what changed: money, colours,
// screen mode and language. Gives whether the language was set. Some keys keep their last value
// when their row is removed, until the program restarts.
bool LoadStartupDefaults();

// Runs LoadStartupDefaults now, and after every save or replication of the configuration keys.
void WatchStartupDefaults();
