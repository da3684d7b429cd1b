/*
 * Edits the cashiers' rows together with the settings that apply to all of them. An EditSession
 * spans both tables: the shown row is written after each command, the general settings only on OK,
 * and Commit then closes the edit. Cancel returns without Commit. ReportSetupDialog, reached from
 * a button here, has no OK of its own and stores its settings when it is left.
 */
#include "cash/cashiers_config_screen.h"

#include <array>

#include "cash/cashier_lists_screen.h"
#include "cash/screens_above.h"
#include "core/format.h"
#include "core/text.h"
#include "devices/device_lists_screen.h"
#include "screen/help.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/edit_session.h"

namespace {

constexpr int kCashiersHelp = 5052;
constexpr int kLastCashier = 99;
constexpr int kQuickChangeKeys = 8;
constexpr std::uint32_t kDrawerKind = 0x07010000;
constexpr std::size_t kNameWidth = 19;  // As wide as `dscr`.
constexpr const char* kNoOfferLimit = "999999999.00";
constexpr const char* kDefaultEuroFactor = "200.482";

// The keys that keep their value in the text store 0 as their number.
void StoreText(std::string_view key, std::string_view text) {
  static_cast<void>(SetConfigText(key, text) && SetConfigInt(key, 0));
}
// The counterpart of StoreText: the number holds the value and the text is emptied, so a key never
// keeps an old value in its other half.
void StoreInt(std::string_view key, int value) {
  static_cast<void>(SetConfigInt(key, value) && SetConfigText(key, ""));
}

}  // namespace

void CashiersConfigScreen() {
  enum Command : CommandCode {
    kOk = 1,
    kCancel = 2,
    kHelp = 4,
    kExclusions = 5,
    kAutomaticReports = 6,
    kReportSetup = 7,
    kAutomaticOpen = 8,
    kCode = 9
  };
  Window window({0, 0, 53, 56}, "Cashiers");
  window.Centre();
  Lista codes(window, {1, 1, 10, 6}, "Code", kCode);
  // Lists each possible code, whether or not a cashier exists for it; `write` creates the row once
  // a name is given.
  for (int code = 1; code <= kLastCashier; ++code) codes.AddItem(std::to_string(code), code);
  TextBox name(window, {12, 1, 29}, "Name", {.max_length = kNameWidth});
  Texto printers(window, {1, 8}, "Printers");
  Lista documents(window, {1, 10, 19, 6}, "Documents", kListPressed);
  Lista drawer(window, {21, 10, 20, 6}, "Drawer", kListPressed);
  CheckBox automatic(window, {1, 17, 19}, "Automatic Drawer");
  CheckBox single_user(window, {21, 17, 20}, "Allow a single user per shift");
  CheckBox keeps_employee(window, {1, 21, 40}, "Table transfer keeps requesting employee");
  CheckBox no_deletions(window, {1, 25, 40}, "Don't allow deletions after session end");
  TextBox offer(window, {1, 29, 24}, "Maximum offer value without VAT",
                {.format = FieldFormat::kAmount});
  TextBox euro(window, {26, 29, 15}, "EURO conversion factor",
               {.format = FieldFormat::kNumber, .max_length = 12, .decimals = 4});
  Texto quick(window, {1, 36}, "Values for quick change");
  Texto second(window, {21, 36}, "Euro");
  std::array<TextBox*, kQuickChangeKeys> troco{};
  std::array<TextBox*, kQuickChangeKeys> treco{};
  const auto place = [](int i, int column) {
    // Lays the fields out four to a row: index 5 with column 21 falls in the second row and gets x
    // = 21 + 5 = 26 and y = 38 + 6 = 44.
    return CellSpan{column + (i % 4) * 5, 38 + (i / 4) * 6, 5};
  };
  // The second currency's first, so that a caption finds the first currency's field.
  for (int i = 0; i < kQuickChangeKeys; ++i) {
    treco[i] = &window.Add<TextBox>(place(i, 21), std::to_string(i + 1),
                                    TextBoxOptions{.format = FieldFormat::kNumber, .decimals = 3});
  }
  for (int i = 0; i < kQuickChangeKeys; ++i) {
    troco[i] = &window.Add<TextBox>(place(i, 1), std::to_string(i + 1),
                                    TextBoxOptions{.format = FieldFormat::kNumber, .decimals = 3});
  }
  StandardButtons buttons(window, {42, 1}, kOk, kCancel, kHelp);
  Botao exclusions(window, {42, 22, 10, 6}, "Cashier\\Documents", kExclusions);
  Botao automatic_reports(window, {42, 29, 10, 6}, "Reports\\Automatic", kAutomaticReports);
  Botao automatic_open(window, {42, 36, 10, 6}, "Open\\Automatic", kAutomaticOpen);
  Botao report_setup(window, {42, 43, 10, 6}, "Reports\adoc", kReportSetup);
  ListDevicePrinters(documents, PrinterListing::kAll);
  // The blank entry with code 0 stands for no printer, and `show` falls back to it.
  documents.AddItem("", 0);
  ListDeviceInstances(kDrawerKind, drawer);
  drawer.AddItem("", 0);

  keeps_employee.SetChecked(GetConfigInt("TVAPRM") != 0);
  no_deletions.SetChecked(GetConfigInt("ESTSES") != 0);
  // A missing key only shows the default; it is stored when OK is pressed.
  offer.SetText(FindConfigText("MOFIVA").value_or(kNoOfferLimit));
  euro.SetText(FindConfigText("FCEURO").value_or(kDefaultEuroFactor));
  for (int i = 0; i < kQuickChangeKeys; ++i) {
    troco[i]->SetNumber(ParseDouble(GetConfigText(Format("TROCO%d", i + 1), "0")), 3);
    treco[i]->SetNumber(ParseDouble(GetConfigText(Format("TRECO%d", i + 1), "0")), 3);
  }

  EditSession edit(gtrlcaix, gtrlsc01);
  // A code without a row shows a blank name and cleared boxes. When the stored printer or drawer
  // is not in its list, the blank entry is selected instead.
  const auto show = [&] {
    const CashierDefinition row = gtrlcaix.RowOrEmpty(codes.SelectedCode());
    name.SetText(row.dscr);
    if (!documents.SelectCode(row.impr)) documents.SelectCode(0);
    if (!drawer.SelectCode(row.gaveta)) drawer.SelectCode(0);
    automatic.SetChecked(row.auto_ != 0);
    single_user.SetChecked(row.single_user != 0);
  };
  const auto write = [&](int code) {
    // Without this, browsing through unused codes would create a row for each. It also means that
    // blanking the name of an existing cashier leaves its row unchanged.
    if (StrTrim(name.text()).empty()) return;
    // Starts from the stored row, so that fields not shown here, such as the open state and the
    // shift, keep their values.
    CashierDefinition row = gtrlcaix.FindByKey(code).value_or(CashierDefinition{.codigo = code});
    row.dscr = name.text().substr(0, kNameWidth);
    // Only the low 16 bits are kept, so a list code of 0x07010002 would be stored as 2.
    row.impr = documents.SelectedCode() & 0xffff;
    row.gaveta = drawer.SelectedCode() & 0xffff;
    row.auto_ = automatic.checked() ? 1 : 0;
    row.single_user = single_user.checked() ? 1 : 0;
    static_cast<void>(gtrlcaix.InsertOrUpdate(row));
  };
  show();
  for (;;) {
    // Taken before the window runs, because after kCode the list already points to the newly
    // selected cashier.
    const int shown_code = codes.SelectedCode();
    const CommandCode pressed = window.Run();
    // The row of the code that was shown takes what was typed for it.
    write(shown_code);
    switch (pressed) {
      // Has to follow `write`, since loading the new cashier's values replaces what was typed for
      // the previous one.
      case kCode: show(); break;
      case kHelp: ShowHelp(kCashiersHelp); break;
      case kExclusions: OpenScreen(kTillDocumentExclusionsScreen); break;
      case kAutomaticReports: OpenScreen(kAutomaticReportsScreen); break;
      case kAutomaticOpen: OpenScreen(kCashierOptionsScreen); break;
      case kReportSetup: ReportSetupDialog(); break;
      case kCancel: return;
      case kOk:
        StoreInt("ESTSES", no_deletions.checked() ? 1 : 0);
        StoreInt("TVAPRM", keeps_employee.checked() ? 1 : 0);
        StoreText("MOFIVA", Format("%.2f", offer.GetNumber()));
        StoreText("FCEURO", euro.text());
        for (int i = 0; i < kQuickChangeKeys; ++i) {
          StoreText(Format("TROCO%d", i + 1), Format("%.3f", troco[i]->GetNumber()));
          StoreText(Format("TRECO%d", i + 1), Format("%.3f", treco[i]->GetNumber()));
        }
        // When the commit fails the window stays open with the entered values, so OK can be
        // pressed again.
        if (edit.Commit()) return;
        break;
      default: break;
    }
  }
}

// Runs until an exit is requested and then stores all the settings, changed or not; there is no
// way to leave without storing.
void ReportSetupDialog() {
  Window window({0, 0, 34, 23}, "Report Setup");
  window.Centre();
  struct Check {
    const char* key;
    const char* caption;
  };
  constexpr Check kChecks[] = {
      {"CMFEXO", "Comissions go to the closing employee"},
      {"CMSIVA", "Comissions are calculated without VAT"},
      {"ANULPD", "Cancelation goes to the requesting employee"},
      {"APURMA", "Include open tables in reports"},
  };
  std::vector<CheckBox*> boxes;
  int y = 1;
  for (const Check& check : kChecks) {
    CheckBox& box = window.Add<CheckBox>(CellSpan{1, y, 32}, check.caption);
    box.SetChecked(GetConfigInt(check.key) != 0);
    boxes.push_back(&box);
    // The four boxes stand at y = 1, 5, 9 and 13, which leaves 17 for the list below them.
    y += 4;
  }
  Lista total(window, {1, y, 32, 6}, "Calc session total using", kListPressed);
  total.AddItem("Closing Employee", 1);
  total.AddItem("Opening Employee", 2);
  total.AddItem("Requesting Employee", 3);
  // The setting counts from 0 and the list codes from 1: a stored 1 selects code 2, "Opening
  // Employee", and the last line of this function takes the 1 off again.
  total.SelectCode(GetConfigInt("ABREFX") + 1);
  while (!ExitRequested()) window.Run({.exitable = true});
  // Clears the request that ended the loop, so that it is not still pending when control returns
  // to the calling screen.
  ClearEscape();
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    StoreInt(kChecks[i].key, boxes[i]->checked() ? 1 : 0);
  }
  StoreInt("ABREFX", total.SelectedCode() - 1);
}
