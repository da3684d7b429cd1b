/*
 * Runs the window in which a technician edits the hardware settings of terminals 1 to 99, one at a
 * time. Each pass of the main loop loads the selected terminal into the widgets, waits for a
 * command, and stores the widgets back into the working copies before acting on it. Changing
 * terminal or opening a panel therefore keeps what was typed. One edit session spans the whole
 * visit, and only OK commits it.
 */
#include "backoffice/system/terminal_hardware_screen.h"

#include <array>

#include "backoffice/catalogue/selling_fields_screen.h"
#include "backoffice/editing/record_editor_screen.h"
#include "backoffice/system/remote_networks_screen.h"
#include "backoffice/system/terminal_hardware.h"
#include "backoffice/system/touch_calibration_screen.h"
#include "core/settings.h"
#include "core/translation.h"
#include "screen/help.h"
#include "screen/keyboard_map.h"
#include "screen/widgets.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/network.h"
#include "tabledb/dictionary/site.h"
#include "tabledb/edit_session.h"

namespace {

// The lists whose selection needs no immediate action share kOtherList, which the waiting loop
// ignores. The terminal list has its own code because a new selection must store one terminal and
// load another.
enum Command : CommandCode {
  kOk = 1,
  kCancel = 2,
  kHelp = 3,
  kFilters = 10,
  kColours = 11,
  kRemoteNetworks = 12,
  kCalibrate = 13,
  kDrivers = 14,
  kTerminal = 16,
  kOtherList = 17,
};

constexpr int kHelpTopic = 5056;
constexpr int kLastTerminal = 99;
constexpr int kNoAlternate = 0;

constexpr std::array<const char*, 4> kRoles = {"Fundamental", "Important", "Secondary",
                                               "Devices only"};
struct Choice {
  const char* caption;
  int value;
};
// Items are coded by the stored value and not by their position, since the values skip 1.
constexpr std::array<Choice, 3> kTouchScreens = {
    {{"None\atouch screen", 0}, {"Mouse Comp.(rel)", 2}, {"Mouse Comp.(abs)", 3}}};
// The order follows the stored number and not the size: 320x240 is 2 and so comes after 800x600.
constexpr std::array<Choice, 8> kScreenModes = {{{"AUTO", kAutomaticScreenMode},
                                                 {"640x480", 0},
                                                 {"800x600", 1},
                                                 {"320x240", 2},
                                                 {"1024x768", 3},
                                                 {"800x480", 4},
                                                 {"1024x600", 5},
                                                 {"1366x768", 6}}};
constexpr std::array<const char*, 4> kRotations = {"0", "90", "180", "270"};
constexpr int kMonitors = 4;

// The screen modes begin at -1, so each is listed one up.
CommandCode ValueCode(int value) { return ListItemCode(value + 1); }

// Refilled for each terminal shown, because terminal 1 is offered only the first two roles and the
// others all four. The item number is the role's numeric value, which read() casts back to
// TerminalRole.
void FillRoles(Lista& roles, int terminal) {
  roles.Clear();
  // The first terminal holds the site's tables: it is never secondary.
  const int offered = terminal == 1 ? 2 : static_cast<int>(kRoles.size());
  for (int role = 0; role < offered; ++role) {
    roles.AddItem(TranslateText(kRoles[role]), ListItemCode(role));
  }
}

}  // namespace

void TerminalHardwareScreen() {
  Window window({8, 3, 48, 49}, "Terminal Hardware");
  Lista& terminals = window.Add<Lista>({1, 1, 12, 19}, "Terminal", kTerminal);
  for (int n = 1; n <= kLastTerminal; ++n) terminals.AddItem(Format("%d", n), ListItemCode(n));
  TextBox& name = window.Add<TextBox>({14, 1, 16}, "Name", TextBoxOptions{.max_length = 18});
  Lista& roles = window.Add<Lista>({31, 1, 16, 6}, "Type\atype", kOtherList);
  Lista& keyboard = window.Add<Lista>({14, 7, 16, 17}, "Keyboard", kOtherList);
  Lista& alternate = window.Add<Lista>({31, 7, 16, 6}, "Alternate Keyboard", kOtherList);
  Lista& touch = window.Add<Lista>({31, 14, 16, 13}, "Touch Screen", kOtherList);
  CheckBox& virtual_keyboard = window.Add<CheckBox>({14, 25, 16}, "Virtual Keyboard");
  Lista& monitor = window.Add<Lista>({14, 29, 16, 6}, "Monitor", kOtherList);
  CheckBox& mouse = window.Add<CheckBox>({31, 28, 16}, "Use Mouse");
  CheckBox& power_off = window.Add<CheckBox>({31, 32, 16}, "Auto-Poweroff");
  Lista& rotation = window.Add<Lista>({14, 36, 16, 6}, "Screen rotation", kOtherList);
  Lista& resolution = window.Add<Lista>({31, 36, 16, 6}, "Resolution", kOtherList);
  Botao& drivers = window.Add<Botao>({1, 21, 12, 5}, "Drivers", kDrivers, ButtonFace{}, key::kF3);
  window.Add<Botao>({1, 26, 12, 5}, "Filters", kFilters);
  window.Add<Botao>({1, 31, 12, 6}, "Choose\\Colors", kColours);
  window.Add<Botao>({1, 37, 12, 6}, "Remote\\Networks", kRemoteNetworks);
  Botao& calibrate = window.Add<Botao>({1, 43, 12, 5}, "Calibrate", kCalibrate);
  StandardButtons buttons(window, {15, 43}, kOk, kCancel, kHelp, ButtonLayout::kRow);

  for (const LayoutFile& file : LoadKeyboardLayouts()) {
    keyboard.AddItem(file.layout.name(), ListItemCode(file.number));
    alternate.AddItem(file.layout.name(), ListItemCode(file.number));
  }
  // Both lists are sorted before "(none)" is added, so that this entry is not sorted in among the
  // layout names.
  keyboard.SortByText();
  alternate.SortByText();
  alternate.AddItem(TranslateText("(none)\akeyboard"), ListItemCode(kNoAlternate));
  for (const Choice& choice : kTouchScreens) {
    touch.AddItem(TranslateText(choice.caption), ListItemCode(choice.value));
  }
  // Monitors are captioned from 1 but stored from 0: the item "2" stands for the value 1.
  for (int n = 0; n < kMonitors; ++n) monitor.AddItem(Format("%d", n + 1), ListItemCode(n));
  for (std::size_t n = 0; n < kRotations.size(); ++n) {
    rotation.AddItem(kRotations[n], ListItemCode(static_cast<int>(n)));
  }
  for (const Choice& choice : kScreenModes) {
    resolution.AddItem(choice.caption, ValueCode(choice.value));
  }

  // Opened before the first load, so that the loads, the stores and the panels called below work
  // within the same session.
  EditSession edit(gtrltwan, gtrlsc01, gtrltpos);
  // A POSTO outside 1 to 99 has no entry in the list, so the window then starts at terminal 1.
  int terminal = POSTO >= 1 && POSTO <= kLastTerminal ? POSTO : 1;
  terminals.SelectCode(ListItemCode(terminal));
  TerminalHardware shown;
  // Loads the current terminal and fills the widgets from it. The roles must be refilled before
  // one is selected, and the loaded copy stays in shown, where read() finds its starting values.
  const auto show = [&] {
    shown = LoadTerminalHardware(terminal);
    FillRoles(roles, terminal);
    name.SetText(shown.name);
    ShowListCode(roles, ListItemCode(static_cast<int>(shown.role)));
    ShowListCode(alternate, ListItemCode(shown.alternate_layout));
    ShowListCode(touch, ListItemCode(shown.touch_screen));
    mouse.SetChecked(shown.mouse);
    power_off.SetChecked(shown.power_off);
    ShowListCode(monitor, ListItemCode(shown.monitor));
    ShowListCode(resolution, ValueCode(shown.screen_mode));
    // A terminal not declared yet keeps the keyboard and rotation of the one shown before.
    if (shown.has_row) {
      // read() takes these three widgets as they stand, so naming an undeclared terminal gives it
      // the keyboard and rotation still on display.
      ShowListCode(keyboard, ListItemCode(shown.layout));
      virtual_keyboard.SetChecked(shown.virtual_keyboard);
      ShowListCode(rotation, ListItemCode(shown.rotation));
    }
    drivers.SetEnabled(shown.has_row);
    // TouchCalibrationScreen takes no terminal number, so it is offered only when the terminal
    // shown is the one this program runs on, and only once that has a row.
    calibrate.SetEnabled(shown.has_row && terminal == POSTO);
  };
  // Builds the settings from the widgets on top of the loaded copy. For the lists, the loaded
  // value is passed along as the fallback of ChosenNumber.
  const auto read = [&] {
    TerminalHardware hardware = shown;
    hardware.name = name.text();
    hardware.role = static_cast<TerminalRole>(ChosenNumber(roles, static_cast<int>(hardware.role)));
    hardware.layout = ChosenNumber(keyboard, hardware.layout);
    hardware.virtual_keyboard = virtual_keyboard.checked();
    hardware.alternate_layout = ChosenNumber(alternate, hardware.alternate_layout);
    hardware.touch_screen = ChosenNumber(touch, hardware.touch_screen);
    hardware.mouse = mouse.checked();
    hardware.power_off = power_off.checked();
    hardware.monitor = ChosenNumber(monitor, hardware.monitor);
    hardware.rotation = ChosenNumber(rotation, hardware.rotation);
    // Reverses the shift of ValueCode: AUTO is stored as -1, listed as item 0, and becomes -1
    // again here.
    hardware.screen_mode = ChosenNumber(resolution, hardware.screen_mode + 1) - 1;
    return hardware;
  };

  for (;;) {
    show();
    CommandCode answer = kNoCommand;
    // Help and the selections of the other lists are dealt with here without leaving the loop, so
    // the widgets are not reloaded and nothing is stored for them.
    for (;;) {
      answer = window.Run();
      if (answer == kHelp) {
        ShowHelp(kHelpTopic);
      } else if (answer != kNoCommand && answer != kOtherList) {
        break;
      }
    }
    (void)StoreTerminalHardware(terminal, read());
    // The fields are already in the working copy at this point, so a panel that writes its own
    // keys for this terminal does so after them, and the next show() reloads the result. Cancel
    // has stored them as well, but returns without a commit.
    switch (answer) {
      case kColours: TexturesScreen(terminal); break;
      case kFilters: InputFiltersScreen(terminal); break;
      case kDrivers: DriversScreen(terminal); break;
      case kCalibrate: TouchCalibrationScreen(); break;
      case kRemoteNetworks: RemoteNetworksScreen(); break;
      case kOk: (void)edit.Commit(); return;
      case kCancel: return;
      default: break;
    }
    // Read only after the store above, which must still use the old number; otherwise the fields
    // of one terminal would be written to another. After a panel the selection is unchanged and
    // the same terminal is shown again.
    terminal = ListItemNumber(terminals.SelectedCode());
  }
}
