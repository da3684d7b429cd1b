// The report windows of the cashier menu: a day, a printer and the report's options, printed as
// often as wanted; the options are kept in a shared value when the window is left.

#include <cstdint>
#include <span>

#include "cash/cash_reports.h"
#include "cash/daily_records.h"
#include "cash/record_days_dialog.h"
#include "cash/reports/daily_report.h"
#include "core/country.h"
#include "core/format.h"
#include "core/translation.h"
#include "devices/device_lists_screen.h"
#include "printing/request_origins.h"
#include "printing/system_printer.h"
#include "screen/help.h"
#include "screen/keys.h"
#include "screen/message_dialog.h"
#include "screen/table_lists.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "shop/access_rights.h"
#include "shop/employee_identification.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/shared_values.h"

namespace {

// A list answers its own code, so that choosing an item is never taken for a button.
enum Command : CommandCode { kHelp = 1, kPrint = 2, kChoice = 4 };
constexpr int kShifts = 9;
constexpr int kCashierReportHelp = 5009;
constexpr int kShiftReportHelp = 5010;
constexpr int kSessionReportHelp = 5011;
constexpr int kDailyReportHelp = 5012;
// A level choice's code is the level passed to the report times 16.
constexpr int kLevelStep = 16;
// Divided by kLevelStep this gives level 8, clear of the levels 0 to 3 that the same list gets
// from AddLevels.
constexpr int kOnlyArticles = 128;
// Passed as the report's origin when no single origin is chosen, and also when the origin list is
// disabled.
constexpr int kAllOrigins = -1;
// The code of the "All" item in the employee list; choosing it switches the session window to the
// report of all sessions.
constexpr int kAllEmployees = 0;
constexpr int kEmployeeSessions = 98;
// Until someone chooses otherwise, the cashier report shows what the till took and gave in each
// pay method, and the pre-report every product sold under its family: a report of headers alone
// tells a new restaurant nothing.
constexpr int kFirstCashierOptions = 0b011;              // Partial totals and documents.
// This is 48 in the second byte, the code of "All" in the "Differentiate" list; the zero low byte
// leaves the areas at "Nothing".
constexpr int kFirstDailyOptions = 3 * kLevelStep << 8;  // Differentiate "All".

// The day and printer lists and the two buttons that every report window has.
class ReportWindow {
 public:
  // The height also places the buttons, which start 7 rows above the bottom; a dialog must keep
  // its own widgets between the lists, which end at row 13, and that row.
  ReportWindow(std::string_view title, int height)
      : window_({0, 0, 44, height}, title),
        days_(window_, {1, 1, 20, 12}, "Date", kChoice),
        printers_(window_, {23, 1, 20, 12}, "Printer", kChoice),
        help_(window_, {1, height - 7, 20, 6}, "Help", kHelp, {Icon::kHelp}, key::kF1),
        print_(window_, {23, height - 7, 20, 6}, "Print", kPrint, {}, key::kF2) {
    window_.Centre();
    FillRecordDaysList(days_, false);
    ListDevicePrinters(printers_, PrinterListing::kTicketPrinters);
    // Starts on the system printer, so that Print works without a choice being made first.
    printers_.SelectCode(GetSystemPrinter());
  }

  Window& window() { return window_; }
  bool has_days() const { return !days_.empty(); }
  DayNumber day() const { return static_cast<DayNumber>(days_.SelectedCode()); }
  int printer() const { return static_cast<int>(printers_.SelectedCode()); }

  // Runs until the window is left; gives each Print. A time-out closes this window only.
  // Any other press goes to `other`.
  template <typename Print, typename Other = void (*)(CommandCode)>
  void Run(
      int help_topic, Print print, Other other = [](CommandCode) {}) {
    for (;;) {
      const CommandCode pressed = window_.Run({.exitable = true});
      // Tested before the press is looked at, so leaving never prints. The request is cleared
      // because it would otherwise still stand for the window behind this one.
      if (ExitRequested()) {
        ClearEscape();
        return;
      }
      if (pressed == kHelp) {
        ShowHelp(help_topic);
      } else if (pressed == kPrint) {
        print();
      } else {
        // Choosing a day or a printer answers kChoice and ends up here, where the default does
        // nothing and the loop shows the window again.
        other(pressed);
      }
    }
  }

 private:
  // Must stay the first member: members are built in this order, and the lists and buttons are
  // built on the window and destroyed before it.
  Window window_;
  Lista days_;
  Lista printers_;
  Botao help_;
  Botao print_;
};

// The codes are the shift numbers themselves, 1 to 9, so the selected code goes to the report
// unchanged.
void AddShifts(Lista& list) {
  for (int shift = 1; shift <= kShifts; ++shift) {
    list.AddItem(TranslateText("Shift %d", shift), shift);
  }
  list.SelectIndex(0);
}

int SelectedInt(const Lista& list) { return static_cast<int>(list.SelectedCode()); }
// Undoes the step in the codes: 48 gives level 3 and 0, "Nothing", gives level 0.
int SelectedLevel(const Lista& list) { return SelectedInt(list) / kLevelStep; }

// "Nothing", then the family depths, from the code of "Families".
void AddLevels(Lista& list, int families_code, bool totals_only) {
  list.AddItem(TranslateText("Nothing"), 0);
  // "Totals Only" takes the code kLevelStep, so a caller that asks for it must pass a
  // families_code of at least twice that. The codes are then 0, 16, 32, 48 and 64; without it, and
  // from kLevelStep, they are 0, 16, 32 and 48.
  if (totals_only) list.AddItem(TranslateText("Totals Only"), kLevelStep);
  list.AddItem(TranslateText("Families"), families_code);
  list.AddItem(TranslateText("Fam., Sub-Families"), families_code + kLevelStep);
  list.AddItem(TranslateText("All"), families_code + 2 * kLevelStep);
  list.SelectIndex(0);
}

// The shift binds tighter than the &, so this tests one bit: of 5, bits 0 and 2 are set and bit 1
// is not.
bool Bit(int value, int bit) { return (value >> bit & 1) != 0; }

// A report window's check boxes, kept from one report to the next in a shared option word: box n
// in bit n.
void CheckFromBits(std::span<CheckBox* const> boxes, int options) {
  // A box's place in the span is its bit in the kept word, so putting boxes in another order, or a
  // new one in the middle, changes what a word already kept means.
  for (int bit = 0; bit < std::ssize(boxes); ++bit) boxes[bit]->SetChecked(Bit(options, bit));
}
// The reverse of CheckFromBits, and it must be given the same boxes in the same order: the first
// and third checked give 5.
int BitsOfChecked(std::span<CheckBox* const> boxes) {
  int bits = 0;
  for (int bit = 0; bit < std::ssize(boxes); ++bit) bits |= boxes[bit]->checked() << bit;
  return bits;
}

}  // namespace

// Without recorded days there is nothing to report, and the dialog returns before it shows a
// window or touches the kept options.
void CashierReportDialog() {
  constexpr std::string_view kOptions = "ApuraCaixaDef";
  ReportWindow report("Cashier Report", 43);
  if (!report.has_days()) return;
  Window& window = report.window();
  Lista shifts(window, {1, 14, 20, 12}, "Shift", kChoice);
  AddShifts(shifts);
  Lista cashiers(window, {23, 14, 20, 12}, "Cashier", kChoice);
  for (const CashierDefinition& definition : gtrlcaix) {
    cashiers.AddItem(Format("%d\t%s", definition.codigo, definition.dscr), definition.codigo);
  }
  cashiers.SelectIndex(0);
  // The second argument serves while no options are kept: its value 3 checks the first two boxes
  // and leaves the conversion factor clear.
  const int options = GetSharedInt(kOptions, kFirstCashierOptions);
  CheckBox totals(window, {1, 27, 42}, "Differentiates Partial Totals");
  CheckBox documents(window, {1, 30, 42}, "Differentiates Documents");
  CheckBox factor(window, {1, 33, 42}, "Conversion Factor");
  CheckBox* const boxes[] = {&totals, &documents, &factor};
  CheckFromBits(boxes, options);

  // The lambda reads the widgets at each Print, so a change made between two prints counts in the
  // second. It may hold them by reference because Run returns before they are destroyed.
  report.Run(kCashierReportHelp, [&] {
    PrintCashierReport(report.day(), SelectedInt(shifts), SelectedInt(cashiers), totals.checked(),
                       documents.checked(), factor.checked(), false, report.printer());
  });
  // Reached on leaving, whether or not anything was printed. Only the boxes are kept; the day,
  // shift, cashier and printer start afresh next time.
  SetSharedInt(kOptions, BitsOfChecked(boxes), Broadcast::kYes);
}

// Follows the same course as the cashier report, but with a shift alone to choose and with two
// boxes, in bits 0 and 1.
void ShiftReportDialog() {
  constexpr std::string_view kOptions = "ApuraTurnoDef";
  ReportWindow report("Shift Report", 38);
  if (!report.has_days()) return;
  Window& window = report.window();
  Lista shifts(window, {1, 14, 20, 10}, "Shift", kChoice);
  AddShifts(shifts);
  const int options = GetSharedInt(kOptions);
  CheckBox movements(window, {1, 25, 42}, "Distinguishes movements");
  CheckBox factor(window, {1, 28, 42}, "Conversion Factor");
  CheckBox* const boxes[] = {&movements, &factor};
  CheckFromBits(boxes, options);

  report.Run(kShiftReportHelp, [&] {
    PrintShiftReport(report.day(), SelectedInt(shifts), movements.checked(), factor.checked(),
                     false, report.printer());
  });
  SetSharedInt(kOptions, BitsOfChecked(boxes), Broadcast::kYes);
}

void DailyReportDialog() {
  constexpr std::string_view kOptions = "ApuraDiaDef";
  // In such a country the window offers less: no article-only level, no area levels, no origins,
  // and none of the three check boxes.
  const bool simple = HasCountryFeature(CountryFeature::kNoAutomaticDailyReport);
  std::vector<ConfigKeyRow> named_origins;
  for (const ConfigKeyRow& row : gtrlsc01) {
    if (row.tipo == "ORIGNM") named_origins.push_back(row);
  }
  // Without named origins every origin is reported, and the list has no room.
  const bool origin_choice = !named_origins.empty() && !simple;
  // The six extra rows make room for the origin list at row 30. The buttons start at row 36 with
  // it and at row 30, in its place, without it.
  ReportWindow report("Daily Report", origin_choice ? 43 : 37);
  if (!report.has_days()) return;
  Window& window = report.window();
  Lista levels(window, {1, 14, 20, 5}, "Differentiate", kChoice);
  AddLevels(levels, kLevelStep, false);
  if (!simple) levels.AddItem(TranslateText("Only articles"), kOnlyArticles);
  Lista area_levels(window, {23, 14, 20, 5}, "Descriminate areas", kChoice);
  // Starts the families at 32 because "Totals Only" holds 16, so the same words give one level
  // more here than in the list beside it.
  AddLevels(area_levels, 2 * kLevelStep, true);
  CheckBox discounts(window, {1, 20, 42}, "Discounts Detailed");
  CheckBox separate(window, {1, 23, 42}, "Separate discounts from sales");
  CheckBox per_hour(window, {1, 26, 42}, "Print sales per hour");
  Lista origins(window, {1, 30, 42, 5}, "Origin", kChoice);
  for (const ConfigKeyRow& row : named_origins) origins.AddItem(row.dscr, row.codigo);
  origins.AddItem(TranslateText("Others"), kOthersOrigin);
  origins.AddItem(TranslateText("All"), kAllOrigins);
  origins.SelectCode(kAllOrigins);
  // The list is still built and stays on "All". Disabling matters as much as hiding, since Print
  // asks whether the list is enabled.
  if (!origin_choice) {
    origins.SetVisible(false);
    origins.Disable();
  }
  if (simple) {
    // The casts to the common base let one loop treat a list and check boxes alike.
    for (Grob* hidden : {static_cast<Grob*>(&area_levels), static_cast<Grob*>(&discounts),
                         static_cast<Grob*>(&separate), static_cast<Grob*>(&per_hour)}) {
      hidden->SetVisible(false);
      hidden->Disable();
    }
  }
  // The word holds the area level's code in its low byte, the other level's code in the next, the
  // detailed discounts in bit 16 and the hourly sales from bit 24. So 0x01013020 selects
  // "Families" for the areas and "All" for the levels, and checks both boxes.
  const int options = GetSharedInt(kOptions, kFirstDailyOptions);
  area_levels.SelectCode(options & 0xff);
  levels.SelectCode(options >> 8 & 0xff);
  discounts.SetChecked(Bit(options, 16));
  per_hour.SetChecked((options >> 24) != 0);

  // A choice that the country hides is not applied from what was once kept for it.
  report.Run(kDailyReportHelp, [&] {
    PrintDailyReport(report.day(),
                     {.levels = SelectedLevel(levels),
                      .area_levels = area_levels.enabled() ? SelectedLevel(area_levels) : 0,
                      .origin = origins.enabled() ? SelectedInt(origins) : kAllOrigins,
                      .discounts_detailed = discounts.enabled() && discounts.checked(),
                      .zero_value = separate.enabled() && separate.checked(),
                      .sales_per_hour = per_hour.enabled() && per_hour.checked()},
                     false, report.printer());
  });
  // Must pack the fields exactly where they are unpacked above. The level codes go up to 128, so
  // each fits its byte. Hidden check boxes are written with the state they were loaded with, so
  // their kept choice survives.
  SetSharedInt(kOptions,
               SelectedInt(area_levels) | SelectedInt(levels) << 8 | discounts.checked() << 16 |
                   per_hour.checked() << 24,
               Broadcast::kYes);
}

// The requesting employee decides whose sessions can be chosen; kNoEmployee stands for a request
// without one and is not limited.
void SessionReportDialog(int requesting_employee) {
  constexpr std::string_view kOptions = "ApuraSessaoDef";
  constexpr std::string_view kLastEmployee = "ApuraSesDefLE";
  // The value differs from those of the shared commands, so that Run hands it on and the dialog
  // can tell a change of employee from any other choice.
  enum Command : CommandCode { kEmployeeChosen = 3 };  // Beside those of every report window.
  ReportWindow report("Session Report", 52);
  if (!report.has_days()) return;
  Window& window = report.window();
  Lista employees(window, {1, 14, 20, 12}, "Employee", kEmployeeChosen);
  const bool anyone = requesting_employee == kNoEmployee ||
                      EmployeeMay(requesting_employee, AccessOption::kReportAnyClockIn);
  // Someone who may report others but not themselves sees the list without their own name. Someone
  // without the right to report others gets a list of at most their own row.
  if (anyone) {
    FillListaCodeName(employees, gtrlmemp, "internal_name", false);
    if (requesting_employee != kNoEmployee &&
        !EmployeeMay(requesting_employee, AccessOption::kReportSelfClockIn)) {
      employees.RemoveByCode(requesting_employee);
    }
    employees.AddItem(TranslateText("All"), kAllEmployees);
  } else if (const std::optional<EmployeeRow> self = gtrlmemp.FindByKey(requesting_employee)) {
    employees.AddItem(self->internal_name, self->code);
  }
  // Happens when the requester may not report others and is not in the employee table: there is no
  // one to choose, so the window is left before it runs.
  if (employees.empty()) return;
  employees.SelectCode(GetSharedInt(kLastEmployee));
  Lista sessions(window, {23, 14, 20, 5}, "Shift", kChoice);
  for (int number = 1; number <= kEmployeeSessions; ++number) {
    sessions.AddItem(Format("%d", number), number);
  }
  sessions.SelectIndex(0);
  Relevo frame(window, {1, 27, 42, 17});
  // The five boxes take bits 0 to 4 and the level's code starts at bit 8. A word of 8197 is 32
  // times 256 plus 5: "Fam., Sub-Families", with cancellations and consumption checked.
  const int options = GetSharedInt(kOptions);
  CheckBox cancellations(window, {2, 28, 40}, "Cancelations");
  CheckBox offers(window, {2, 31, 40}, "Offers");
  CheckBox consumption(window, {2, 34, 40}, "Consumption");
  CheckBox commissions(window, {2, 37, 40}, "Comissions");
  CheckBox factor(window, {2, 40, 40}, "Conversion Factor");
  Lista results(window, {23, 20, 20, 5}, "Descriminate results", kChoice);
  AddLevels(results, kLevelStep, false);
  CheckBox* const boxes[] = {&cancellations, &offers, &consumption, &commissions, &factor};
  CheckFromBits(boxes, options);
  results.SelectCode(options >> 8);
  const auto single = [&] { return employees.SelectedCode() != kAllEmployees; };
  // The number picks one session of one employee, so it is disabled while "All" is chosen.
  const auto follow_choice = [&] { sessions.SetEnabled(single()); };
  // Needed once by hand, because selecting the last employee above is not a press that Run would
  // report.
  follow_choice();

  report.Run(
      kSessionReportHelp,
      [&] {
        // Asked again at each Print while the box is checked. A refusal leaves just this lambda,
        // and the window stays open with its choices.
        if (commissions.checked() &&
            !AskOkCancel(TranslateText("Are you sure you want to descriminate comissions?"))) {
          return;
        }
        const SessionReportBlocks blocks{.cancellations = cancellations.checked(),
                                         .offers = offers.checked(),
                                         .consumption = consumption.checked(),
                                         .factor = factor.checked(),
                                         .commissions = commissions.checked(),
                                         .family_levels = SelectedLevel(results)};
        if (single()) {
          PrintEmployeeSessionReport(report.day(), SelectedInt(employees), SelectedInt(sessions),
                                     true, blocks, nullptr, false, false, report.printer(), 0);
        } else {
          // The requester goes along because that report leaves out their own sessions when they
          // may not see them; the removal from the list above does not cover "All".
          PrintAllSessionsReport(report.day(), blocks, report.printer(), requesting_employee, true,
                                 0);
        }
      },
      [&](CommandCode pressed) {
        if (pressed == kEmployeeChosen) follow_choice();
      });
  SetSharedInt(kOptions, SelectedInt(results) << 8 | BitsOfChecked(boxes), Broadcast::kYes);
  // Kept apart from the options, since an employee code has no fixed width to share their word
  // with.
  SetSharedInt(kLastEmployee, SelectedInt(employees), Broadcast::kYes);
}
