/*
 * Turns a day's till openings and closings into one range of movement numbers per till, then
 * totals the movements that fall inside their own till's range. The session rows are scanned once
 * per till code. The resulting ranges give the title and the hours and, through a membership test,
 * choose the movements that PrintTillTotals adds up.
 */
#include "cash/reports/shift_report.h"

#include <array>
#include <string>

#include "cash/reports/day_tables.h"
#include "cash/reports/report_amounts.h"
#include "cash/reports/report_columns.h"
#include "core/error_queue.h"
#include "core/translation.h"
#include "printing/print_job.h"
#include "printing/system_printer.h"

namespace {

constexpr int kCashierCodes = 100;  // Cashiers 1 to 99.

const TillTotalsTexts kShiftTotalsTexts = {
    .heading = "TOTALS",
    .receipts = "RECEIPTS%12s",
    .outgoings = "OUTGNG  %12s",
    .others = "OTHERS %32s",
    .others_right_aligned = true,
    .on_till = "ON TILL %12s",
    .on_till_right_aligned = true,
    .invalid_method = "Invalid method %23s",
};

}  // namespace

void PrintShiftReport(DayNumber day, int shift, bool itemize, bool conversion_factor, bool closing,
                      int printer) {
  const DayTables tables = ReadDayTables(day);
  // Each till's own range on the shift; empty for a till not opened on it.
  std::array<AbsRange, kCashierCodes> ranges{};
  for (AbsRange& range : ranges) range = {0, 0};
  bool any_opened = false;
  // Both start outside the real movement numbers, so the first opened till replaces them.
  int earliest = kOpenRangeEnd;
  int latest = -1;
  std::string opening_time;
  std::string closing_time;
  for (int code = 1; code < kCashierCodes; ++code) {
    const SessionOperation* opening = nullptr;
    const SessionOperation* closing_row = nullptr;
    for (const SessionOperation& row : tables.sessions) {
      // The first opening and the first closing row of the till count, in table order; later ones
      // on the same shift are passed over.
      if (row.cashier_code != code || row.shift_number != shift) continue;
      if (row.operation_type == SessionOperationType::kCashierOpened && opening == nullptr) {
        opening = &row;
      }
      if (row.operation_type == SessionOperationType::kCashierClosed && closing_row == nullptr) {
        closing_row = &row;
      }
    }
    if (opening == nullptr) continue;
    any_opened = true;
    // A running till ends at kOpenRangeEnd, which then stands as the latest end. With till 1 from
    // 10 to 80 and till 2 opened at 40 and still running, the report is open and shows till 1's
    // opening hour and no closing hour.
    ranges[code] = {opening->abs_number, closing_row ? closing_row->abs_number : kOpenRangeEnd};
    if (opening->abs_number < earliest) {
      earliest = opening->abs_number;
      opening_time = opening->session_hour;
    }
    if (ranges[code].to > latest) {
      latest = ranges[code].to;
      if (closing_row) closing_time = closing_row->session_hour;
    }
  }
  if (!any_opened) {
    QueueErrorDialog(ErrorType::kDatabase,
                     TranslateText("Shift %d was not used on day %s.", shift, DateToText(day)));
    return;
  }
  const bool open = latest == kOpenRangeEnd;

  SetReportCurrencyMode(day);
  const PaperLanguage paper;
  PrintJob job;
  StartReport(job);
  // A running till gives the title SHIFT REPORT even when `closing` is set.
  PrintReportTitle(job, open ? "SHIFT REPORT" : closing ? "SHIFT CLOSURE" : "CLOSED SHIFT REPORT");
  job.AddCentredLine(TranslateText("Date %s    Shift %d", DateToText(day), shift));
  job.AddCentredLine(ReportTimeText("Report - date %s  hour %02d:%02d"));
  job.AddSeparatorLine(1);
  job.AddCentredLine(open ? TranslateText("Open %s", opening_time)
                          : TranslateText("Open %s   Close %s", opening_time, closing_time));
  const TillMembership member = [&ranges](int cashier, int abs_number) {
    // The code is checked before it indexes the array. With the tills above, movement 90 counts
    // for till 2 but not for till 1, which closed at 80.
    return cashier >= 1 && cashier < kCashierCodes && ranges[cashier].Holds(abs_number);
  };
  PrintTillTotals(job, tables.movements, member, kShiftTotalsTexts, false, itemize);
  if (conversion_factor) {
    PrintTillTotals(job, tables.movements, member, kShiftTotalsTexts, true, itemize);
  }
  EndAndSendReport(job, printer == -1 ? GetSystemPrinter() : printer);
}
