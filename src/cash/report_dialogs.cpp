// The report windows of the cashier menu: a day, a printer and the report's options, printed as
// often as wanted; the options are kept in a shared value when the window is left.

#include <cstdint>

#include "cash/cash_reports.h"
#include "cash/daily_records.h"
#include "core/format.h"
#include "core/translation.h"
#include "devices/device_lists.h"
#include "screen/help.h"
#include "screen/keys.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "service/system_printer.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/shared_values.h"

namespace {

// The lists are given no code of their own, and Run ignores whatever is neither of these two.
enum Command : CommandCode { kHelp = 1, kPrint = 2 };
constexpr int kShifts = 9;
constexpr int kCashierReportHelp = 5009;
constexpr int kShiftReportHelp = 5010;

// The day and printer lists and the two buttons that every report window has.
class ReportWindow {
 public:
  // The lists fill the top, 12 rows from row 1, and the buttons hang 7 rows above the bottom, so a
  // window of height 40 has them from row 33 and one of 34 from row 27.
  ReportWindow(std::string_view title, int height)
      : window_({0, 0, 44, height}, title),
        days_(window_, {1, 1, 20, 12}, "Date"),
        printers_(window_, {23, 1, 20, 12}, "Printer"),
        help_(window_, {1, height - 7, 20, 6}, "Help", kHelp, {Icon::kHelp}, key::kF1),
        print_(window_, {23, height - 7, 20, 6}, "Print", kPrint, {}, key::kF2) {
    window_.Centre();
    FillRecordDaysList(days_, false);
    ListDevicePrinters(printers_, PrinterListing::kTicketPrinters);
    printers_.SelectCode(GetSystemPrinter());
  }

  Window& window() { return window_; }
  bool has_days() const { return !days_.empty(); }
  DayNumber day() const { return static_cast<DayNumber>(days_.SelectedCode()); }
  int printer() const { return static_cast<int>(printers_.SelectedCode()); }

  // Runs until the window is left; gives each Print. A time-out closes this window only.
  template <typename Print>
  void Run(int help_topic, Print print) {
    for (;;) {
      // Each pass handles one press and shows the window again, which is what allows several
      // prints in a row.
      const CommandCode pressed = window_.Run({.exitable = true});
      if (ExitRequested()) {
        // Without this the exit request would outlast the window and reach the one behind it.
        ClearEscape();
        return;
      }
      if (pressed == kHelp) ShowHelp(help_topic);
      if (pressed == kPrint) print();
    }
  }

 private:
  // Declared first so that it exists before the widgets built on it and outlives them.
  Window window_;
  Lista days_;
  Lista printers_;
  Botao help_;
  Botao print_;
};

// Item codes equal shift numbers, and the first shift is selected so that a Print always has one.
void AddShifts(Lista& list) {
  for (int shift = 1; shift <= kShifts; ++shift) {
    list.AddItem(TranslateText("Shift %d", shift), shift);
  }
  list.SelectIndex(0);
}

int SelectedInt(const Lista& list) { return static_cast<int>(list.SelectedCode()); }

// Reads one check box out of a kept word: with 6, bits 1 and 2 are set and bit 0 is clear.
bool Bit(int value, int bit) { return (value >> bit & 1) != 0; }

}  // namespace

// The options are read once before the window runs and written once after it; prints in between
// use the boxes as they stand and keep nothing.
void CashierReportDialog() {
  constexpr std::string_view kOptions = "ApuraCaixaDef";
  ReportWindow report("Cashier Report", 40);
  if (!report.has_days()) return;
  Window& window = report.window();
  Lista shifts(window, {1, 14, 20, 12}, "Shift");
  AddShifts(shifts);
  Lista cashiers(window, {23, 14, 20, 12}, "Cashier");
  // The cashier's code is both shown and used as the item's code, so the report receives the code
  // and not a position in the list.
  for (const CashierDefinition& definition : gtrlcaix) {
    cashiers.AddItem(Format("%d\t%s", definition.codigo, definition.dscr), definition.codigo);
  }
  cashiers.SelectIndex(0);
  const int options = GetSharedInt(kOptions);
  CheckBox totals(window, {1, 27, 42}, "Differentiates Partial Totals");
  CheckBox documents(window, {1, 29, 42}, "Differentiates Documents");
  CheckBox factor(window, {1, 31, 42}, "Conversion Factor");
  totals.SetChecked(Bit(options, 0));
  documents.SetChecked(Bit(options, 1));
  factor.SetChecked(Bit(options, 2));

  report.Run(kCashierReportHelp, [&] {
    PrintCashierReport(report.day(), SelectedInt(shifts), SelectedInt(cashiers), totals.checked(),
                       documents.checked(), factor.checked(), false, report.printer());
  });
  // The bits must match those read above. Totals and factor checked give 1 + 4 = 5, which checks
  // the same two boxes the next time.
  SetSharedInt(kOptions, totals.checked() | documents.checked() << 1 | factor.checked() << 2,
               Broadcast::kYes);
}

// Has its own shared value, so its bit 0 means the movements and does not mix with the cashier
// report's totals.
void ShiftReportDialog() {
  constexpr std::string_view kOptions = "ApuraTurnoDef";
  ReportWindow report("Shift Report", 34);
  if (!report.has_days()) return;
  Window& window = report.window();
  Lista shifts(window, {1, 14, 20, 10}, "Shift");
  AddShifts(shifts);
  const int options = GetSharedInt(kOptions);
  CheckBox movements(window, {1, 25, 42}, "Distinguishes movements");
  CheckBox factor(window, {1, 27, 42}, "Conversion Factor");
  movements.SetChecked(Bit(options, 0));
  factor.SetChecked(Bit(options, 1));

  report.Run(kShiftReportHelp, [&] {
    PrintShiftReport(report.day(), SelectedInt(shifts), movements.checked(), factor.checked(),
                     false, report.printer());
  });
  // The shift binds before the |, so both boxes checked give 3.
  SetSharedInt(kOptions, movements.checked() | factor.checked() << 1, Broadcast::kYes);
}
