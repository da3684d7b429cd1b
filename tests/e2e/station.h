#pragma once

// A terminal of the site as a waiter meets it: the real program in a window on a display of its
// own, worked with the mouse and keys of that display.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/format.h"
#include "core/text.h"
#include "support/running_program.h"
#include "support/temporary_site.h"
#include "support/virtual_display.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/dictionary.h"
#include "tabledb/journal.h"

// The value of a key of a settings file's text; empty when it has none.
inline std::string SettingOf(const std::string& ini, const std::string& key) {
  for (const std::string& line : SplitLines(ini)) {
    if (line.starts_with(key + "=")) return StrTrim(line.substr(key.size() + 1));
  }
  return {};
}

// Runs the work with the folder as the working folder, as the program runs in its site.
template <typename Work>
void InFolder(const std::string& folder, Work work) {
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  work();
  std::filesystem::current_path(previous);
}

// The employee clocks in on the site before its terminals start.
inline void ClockIn(const std::string& site, int employee) {
  InFolder(site, [employee] {
    EXPECT_TRUE(gtrlses.Open());
    EXPECT_TRUE(gtrlses.InsertOrUpdate({.codigo = employee, .numero = 1}));
    EXPECT_TRUE(gtrlses.SaveWholeFile());
  });
}

// The till opens on the site with the employee clocked in on it, before its terminals start.
inline void OpenTill(const std::string& site, int cashier, int employee) {
  InFolder(site, [=] {
    EXPECT_TRUE(RegisterTableDictionary());
    EXPECT_TRUE(
        gtrlcaix.InsertOrUpdate({.codigo = cashier, .dscr = "Till", .aberta = 1, .turno = 1}));
    EXPECT_TRUE(gtrlses.InsertOrUpdate({.codigo = employee, .caixa = cashier, .numero = 1}));
    EXPECT_TRUE(gtrlcaix.Save() && gtrlses.Save());
    EXPECT_TRUE(CheckpointJournal());
  });
}

// Adds levels such as "CONTROL=2\n" to the console's section of the log settings of the site in
// the folder's "site".
inline void LogOnConsole(const TemporaryFolder& folder, std::string_view levels) {
  std::string log = folder.Read("site/log.ini");
  log.insert(log.find("[console]") + 10, levels);
  folder.Write("site/log.ini", log);
}

class Station {
 public:
  // On a 1024 x 768 display the automatic mode takes cells of 12 pixels.
  static constexpr int kCell = 12;
  static constexpr int kRequestAttempts = 20;

  Station() : display_("1024x768x24") {}

  // Whether this machine can show and work a window.
  static bool Possible() { return HasProgram("Xvfb") && HasProgram("xdotool"); }
  bool has_display() const { return !display_.name().empty(); }

  // Starts the program in the folder, on this station's display, with its remote screen on the
  // port when one is given.
  RunningProgram& Start(const std::string& folder, const std::vector<std::string>& arguments,
                        int remote_screen_port = 0) {
    setenv("DISPLAY", display_.name().c_str(), 1);
    if (remote_screen_port != 0) {
      setenv("VNCServer", std::to_string(remote_screen_port).c_str(), 1);
    } else {
      unsetenv("VNCServer");
    }
    program_.reset();
    program_ = std::make_unique<RunningProgram>(folder, arguments);
    unsetenv("DISPLAY");
    return *program_;
  }
  RunningProgram& program() { return *program_; }

  // Clicks the middle of a cell of the frame.
  bool ClickCell(int x, int y) const { return ClickPixel(Pixel(x), Pixel(y)); }
  bool ClickPixel(int x, int y) const {
    return Run(
        Format("timeout 20 xdotool search --sync --name '^Gastrel$' windowfocus --sync "
               "mousemove --window %%1 %d %d click 1",
               x, y));
  }
  // Types at a person's pace, so that the program does not take it for a card reader.
  bool Type(const std::string& text) const {
    return Run(Format("xdotool type --delay 150 %s", text));
  }
  bool Key(const std::string& names) const {
    return Run(Format("xdotool key --delay 150 %s", names));
  }

  // Clicks the pixel of the frame and waits until the program logs the text after it, such as
  // "window shown: Payment" for the window that the click opens.
  bool ClickAndWait(int x, int y, const std::string& text) {
    const std::size_t from = program_->output().size();
    return ClickPixel(x, y) && program_->WaitForOneOf({text}, from) == 0;
  }
  bool KeyAndWait(const std::string& names, const std::string& text) {
    const std::size_t from = program_->output().size();
    return Key(names) && program_->WaitForOneOf({text}, from) == 0;
  }

  // The toolbar's "Requests", then the waiter's code; true once the request mode is entered.
  bool EnterRequests(int waiter) {
    return ClickCell(76, 17) && Type(std::to_string(waiter)) && Key("Return") &&
           program_->WaitForLine("login by code for mode 3");
  }
  // The waiter's code on the login that the terminal starts with, into the table map.
  bool EnterTableMap(int waiter) {
    return Type(std::to_string(waiter)) && Key("Return") &&
           program_->WaitForLine("login by code for mode 1");
  }
  // On the request screen: the table from the number grid of the first area (four buttons a
  // row, table 1 at pixel 358, 141 and the next ones 128 to the right or 77 lower), then products
  // by their request codes, each through the code window whose Enter takes the code and then
  // presses OK.
  bool Order(int table, const std::vector<std::string>& codes) const {
    return OrderAt(table - 1, codes);
  }
  // The same, with the table at that place of the grid's first area, counted from 0.
  bool OrderAt(int place, const std::vector<std::string>& codes) const {
    if (!ClickPlace(place)) return false;
    for (const std::string& code : codes) {
      if (!Type(code) || !Key("Return Return")) return false;
    }
    return true;
  }
  // The table's button on the number grid of the first area, as a table or a transfer's
  // destination is chosen.
  bool ClickTable(int table) const { return ClickPlace(table - 1); }
  bool ClickPlace(int place) const {
    return ClickPixel(358 + 128 * (place % 4), 141 + 77 * (place / 4));
  }
  // The "Request" button below the grid, pressed again after the message that another terminal
  // is using the table, as a waiter would; true once the request is on the table.
  bool Request(int table) {
    const std::string refused = Format("table %d in use on another terminal", table);
    const std::string taken = Format("request on table %d:", table);
    for (int attempt = 0; attempt < kRequestAttempts; ++attempt) {
      const std::size_t from = program_->output().size();
      if (!ClickCell(29, 45)) return false;
      const int answer = program_->WaitForOneOf({taken, refused}, from);
      if (answer != 1) return answer == 0;
      if (!Key("Return")) return false;
    }
    return false;
  }

 private:
  static int Pixel(int cell) { return cell * kCell + kCell / 2; }
  bool Run(const std::string& command) const {
    return std::system(("DISPLAY=" + display_.name() + " " + command).c_str()) == 0;
  }

  VirtualDisplay display_;
  std::unique_ptr<RunningProgram> program_;
};
