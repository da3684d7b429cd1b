/*
 * Runs the window that edits the per-terminal behaviour keys for the terminals declared in
 * gtrltpos. After each command that matters, the widgets are read and stored in the working copy
 * of gtrlsc01, then the selected terminal is loaded and shown afresh. That round trip also
 * refreshes which fields are enabled, so the check box and cashier handling need no code of their
 * own. Only OK commits the session.
 */
#include "backoffice/system/terminal_properties_screen.h"

#include <array>

#include "backoffice/system/terminal_properties.h"
#include "core/settings.h"
#include "core/translation.h"
#include "devices/device_lists_screen.h"
#include "devices/driver_type.h"
#include "screen/help.h"
#include "screen/message_dialog.h"
#include "screen/widgets.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/site.h"
#include "tabledb/edit_session.h"

namespace {

// Selections in the lists with kDeviceList change nothing else in the window and are ignored until
// a later command. kFixedCashier and kFirstEmployeeTable have codes of their own because they
// enable or disable another field.
enum Command : CommandCode {
  kOk = 6,
  kCancel = 7,
  kHelp = 8,
  kDeviceList = 12,
  kFixedCashier = 14,
  kFirstEmployeeTable = 15,
  kTerminal = 16,
};

constexpr int kHelpTopic = 5058;
constexpr std::uint32_t kDrawerKind = 0x07010000;
// The first six labels also name the choices of the default option, with codes 1 to 6, so their
// order must match the stored OPCDEF values and the OPC key numbers.
constexpr std::array<const char*, kToolbarRows> kRowLabels = {
    "Tables\achair", "Plug-in", "Requests", "Files", "Cashier", "System", "Toolbar"};
// Bits of an options value, in the order of the Active, User and Code columns: Active and Code
// ticked give 1 + 4 = 5.
constexpr std::array<int, 3> kFlags = {1, 2, 4};

// The terminal number sits above the low four bits, and dividing by 16 recovers it: terminal 3
// gives 61, and 61 / 16 is 3.
CommandCode TerminalCode(int terminal) { return terminal * 16 + 13; }

// Points to the widgets of one toolbar line, which the window creates. The time stays null in a
// line without a time-out, so it must be tested before use.
struct ToolbarRow {
  std::array<CheckBox*, 3> flags{};
  TextBox* time = nullptr;
};

}  // namespace

void TerminalPropertiesScreen() {
  // The list of terminals is built from this table, so with no rows there would be nothing to
  // edit.
  if (gtrltpos.Rows().empty()) {
    ShowErrorDialog(ErrorType::kDatabase, "Must introduce terminals first.");
    return;
  }
  EditSession edit(gtrlsc01);

  Window window({6, 0, 52, 55}, "Terminal Properties");
  Lista& terminals = window.Add<Lista>(CellRect{1, 1, 17, 12}, "Terminal", kTerminal);
  for (const TerminalRow& row : gtrltpos)
    terminals.AddItem(row.mpos_nome, TerminalCode(row.mpos_codg));
  Lista& default_option = window.Add<Lista>(CellRect{1, 14, 17, 6}, "Default Option", kDeviceList);
  default_option.AddItem(TranslateText("None\aoption"), 0);
  for (int mode = 1; mode <= kTimedModes; ++mode)
    default_option.AddItem(TranslateText(kRowLabels[mode - 1]), mode);
  TextBox& default_table =
      window.Add<TextBox>(CellSpan{1, 20, 17}, "Default Table",
                          TextBoxOptions{.format = FieldFormat::kInteger, .max_length = 4});
  CheckBox& first_employee_table =
      window.Add<CheckBox>(CellSpan{1, 26, 17}, "1st emplyee's table", kFirstEmployeeTable);
  TextBox& tables =
      window.Add<TextBox>(CellSpan{1, 30, 17}, "Tables\achair", TextBoxOptions{.max_length = 20});
  CheckBox& keyboard_requests = window.Add<CheckBox>(CellSpan{1, 36, 17}, "Keyboard Requests");
  TextBox& screen_saver =
      window.Add<TextBox>(CellSpan{1, 41, 11}, "Screen Saver (min)",
                          TextBoxOptions{.format = FieldFormat::kInteger, .max_length = 2});
  CheckBox& video = window.Add<CheckBox>(CellSpan{13, 43, 6}, "Video");
  TextBox& reservation_warning =
      window.Add<TextBox>(CellSpan{1, 48, 17}, "Reservation Warning",
                          TextBoxOptions{.format = FieldFormat::kInteger, .max_length = 7});

  // The toolbar: a row for each mode and one for the drawer, with its flags and time-out.
  window.Add<Texto>(CellPoint{30, 1}, "Active");
  window.Add<Texto>(CellPoint{36, 1}, "User");
  window.Add<Texto>(CellPoint{41, 1}, "Code");
  window.Add<Texto>(CellPoint{46, 1}, "Time");
  std::array<ToolbarRow, kToolbarRows> toolbar{};
  for (int i = 0; i < kToolbarRows; ++i) {
    const int top = 4 + 4 * i;
    window.Add<Texto>(CellPoint{20, top + 1}, kRowLabels[i]);
    for (int flag = 0; flag < 3; ++flag) {
      // The extra column after the first box puts the three at 30, 36 and 41, under their
      // headings.
      toolbar[i].flags[flag] =
          &window.Add<CheckBox>(CellSpan{30 + flag * 5 + (flag > 0), top, 4}, "");
    }
    // There are seven toolbar rows but only six time-outs, so the last row gets no time box.
    if (i < kTimedModes) {
      toolbar[i].time =
          &window.Add<TextBox>(CellSpan{45, top, 6}, "",
                               TextBoxOptions{.format = FieldFormat::kInteger, .max_length = 4});
    }
  }

  Lista& system_printer = window.Add<Lista>(CellRect{20, 33, 15, 6}, "System Printer", kDeviceList);
  ListDevicePrinters(system_printer, PrinterListing::kTicketPrinters);
  Lista& drawer = window.Add<Lista>(CellRect{36, 33, 15, 6}, "Drawer Printer", kDeviceList);
  ListDeviceInstances(kDrawerKind, drawer);
  // Code 0 is added after the devices, to give show() an entry to fall back on when the stored one
  // is not listed.
  drawer.AddItem(TranslateText("None\aprinter"), 0);
  Lista& display = window.Add<Lista>(CellRect{20, 39, 15, 6}, "LCD Display", kDeviceList);
  ListDeviceInstances(kCustomerDisplayKind, display);
  display.AddItem(TranslateText("None\adisplay"), 0);
  Lista& fixed_cashier = window.Add<Lista>(CellRect{36, 39, 15, 6}, "Fixed Cashier", kFixedCashier);
  for (const CashierDefinition& cashier : gtrlcaix)
    fixed_cashier.AddItem(cashier.dscr, cashier.codigo);
  fixed_cashier.AddItem(TranslateText("None\acashier"), 0);
  CheckBox& fixed_movements =
      window.Add<CheckBox>(CellSpan{20, 45, 31}, "Use fixed cashier for cashier movements");
  StandardButtons buttons(window, {20, 49}, kOk, kCancel, kHelp, ButtonLayout::kRow);

  int terminal = POSTO;
  terminals.SelectCode(TerminalCode(terminal));
  // Fills every widget from the given properties, and sets the enabled state of the two fields
  // that depend on another one.
  const auto show = [&](const TerminalProperties& p) {
    for (int i = 0; i < kToolbarRows; ++i) {
      for (int flag = 0; flag < 3; ++flag)
        toolbar[i].flags[flag]->SetChecked(p.options[i] & kFlags[flag]);
      if (toolbar[i].time) toolbar[i].time->SetInt(p.timeouts[i]);
    }
    // Values outside 1 to 6 are shown as None, and the next store then writes 0.
    default_option.SelectCode(p.default_option >= 1 && p.default_option <= 6 ? p.default_option
                                                                             : 0);
    keyboard_requests.SetChecked(p.keyboard_requests);
    first_employee_table.SetChecked(p.first_employee_table);
    default_table.SetInt(p.default_table);
    default_table.SetEnabled(!p.first_employee_table);
    tables.SetText(p.tables);
    if (p.system_printer) system_printer.SelectCode(*p.system_printer);
    // If the stored code is not in the list, None is selected instead. The display and the fixed
    // cashier follow the same rule.
    if (!drawer.SelectCode(p.drawer)) drawer.SelectCode(0);
    if (!display.SelectCode(p.display)) display.SelectCode(0);
    screen_saver.SetInt(p.screen_saver_minutes);
    video.SetChecked(p.video_screen_saver);
    reservation_warning.SetText(p.reservation_warning);
    if (!fixed_cashier.SelectCode(p.fixed_cashier)) fixed_cashier.SelectCode(0);
    fixed_movements.SetChecked(p.fixed_cashier_movements);
    // Must come after the cashier is selected, since it asks the list and not the stored value: a
    // cashier no longer listed also disables the box.
    fixed_movements.SetEnabled(fixed_cashier.SelectedCode() != 0);
  };
  // Builds a fresh structure from the widgets, without reference to the one that was loaded.
  const auto read = [&] {
    TerminalProperties p;
    for (int i = 0; i < kToolbarRows; ++i) {
      // Starting from 0 means that only the three flags shown are kept; any other bit in a stored
      // value is dropped.
      p.options[i] = 0;
      for (int flag = 0; flag < 3; ++flag) {
        if (toolbar[i].flags[flag]->checked()) p.options[i] |= kFlags[flag];
      }
      if (toolbar[i].time) p.timeouts[i] = toolbar[i].time->GetInt();
    }
    p.default_option = static_cast<int>(default_option.SelectedCode());
    p.keyboard_requests = keyboard_requests.checked();
    p.first_employee_table = first_employee_table.checked();
    p.default_table = p.first_employee_table ? 0 : default_table.GetInt();
    p.tables = tables.text();
    // With no printers listed there is nothing to choose, so the value stays unset and the stored
    // IMPSIS key is left alone.
    if (!system_printer.empty()) p.system_printer = static_cast<int>(system_printer.SelectedCode());
    p.drawer = static_cast<int>(drawer.SelectedCode());
    p.display = static_cast<int>(display.SelectedCode());
    p.screen_saver_minutes = screen_saver.GetInt();
    p.video_screen_saver = video.checked();
    p.reservation_warning = reservation_warning.text();
    p.fixed_cashier = static_cast<int>(fixed_cashier.SelectedCode());
    // Without a fixed cashier the flag is stored as off, even if the disabled box still has its
    // tick.
    p.fixed_cashier_movements = p.fixed_cashier != 0 && fixed_movements.checked();
    return p;
  };

  // Loading on every pass shows the effect of the last store. Ticking the first employee's table,
  // for example, stores "-1", and the reload shows table 0 in a disabled box.
  for (;;) {
    show(LoadTerminalProperties(terminal));
    CommandCode answer = kNoCommand;
    do {
      answer = window.Run();
    } while (answer == kNoCommand || answer == kDeviceList);
    // Stores under the number still being shown, before the selection is read below; the other
    // order would copy these values to the newly chosen terminal. Cancel passes here too, but
    // leaves without a commit.
    StoreTerminalProperties(terminal, read());
    if (answer == kOk) {
      (void)edit.Commit();
      return;
    }
    if (answer == kCancel) return;
    if (answer == kHelp) ShowHelp(kHelpTopic);
    terminal = static_cast<int>(terminals.SelectedCode() / 16);
  }
}
