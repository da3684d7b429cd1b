/*
 * Prints in one job the sessions that employees clocked in on a day, for all cashiers or from the
 * last opening of one. PrintAllSessionsReport reads the day's tables once, walks the clock-ins,
 * pairs each with its clock-out unless it is still running, and hands both to the block printers
 * through a SessionContext. A session that cannot be resolved queues an error and is skipped, so
 * the rest still prints.
 */
#include "cash/reports/all_sessions_report.h"

#include <algorithm>

#include "cash/reports/report_amounts.h"
#include "cash/reports/report_columns.h"
#include "cash/reports/sales_tree.h"
#include "cash/reports/session_commissions.h"
#include "core/error_queue.h"
#include "core/format.h"
#include "core/translation.h"
#include "printing/print_job.h"
#include "printing/system_printer.h"
#include "shop/access_rights.h"
#include "shop/business_day.h"

// The search runs on a copy sorted latest first, and its position is turned back into an index of
// rows, which holds when rows ascend by abs_number. With 5 rows and the opening at index 3, it is
// found at position 1, and 5 - 1 - 1 = 3. Without an opening, or without rows, the result is 0,
// the start.
int FindLastCashierOpening(const std::vector<SessionOperation>& rows) {
  std::vector<SessionOperation> latest_first = rows;
  std::ranges::stable_sort(latest_first, std::greater{}, &SessionOperation::abs_number);
  const auto opening = std::ranges::find(latest_first, SessionOperationType::kCashierOpened,
                                         &SessionOperation::operation_type);
  if (opening == latest_first.end()) return 0;
  return static_cast<int>(rows.size()) - 1 - static_cast<int>(opening - latest_first.begin());
}

void PrintAllSessionsReport(DayNumber day, const SessionReportBlocks& blocks, int printer,
                            int requesting_employee, bool all_cashiers, int cashier_code) {
  SetReportCurrencyMode(day);
  const DayTables tables = ReadDayTables(day);
  const PaperLanguage paper;
  PrintJob job;
  StartReport(job);
  job.AddDoubleCentredLine(TranslateText("ALL SESSIONS"));
  job.AddDoubleCentredLine(TranslateText("REPORT"));
  job.AddSeparatorLine(1);
  job.AddCentredLine(TranslateText("day %s", DateToText(day)));
  job.AddSeparatorLine(1);
  job.AddCentredLine(ReportTimeText("Report: day %s   hour %02d:%02d"));
  job.AddSeparatorLine(2);

  std::vector<SessionOperation> rows;
  std::size_t first = 0;
  if (all_cashiers) {
    rows = tables.sessions;
  } else {
    for (const SessionOperation& row : tables.sessions) {
      if (row.cashier_code == cashier_code) rows.push_back(row);
    }
    first = static_cast<std::size_t>(FindLastCashierOpening(rows));
  }
  const bool logic_date = day == GetLogicDate();
  for (std::size_t index = first; index < rows.size(); ++index) {
    const SessionOperation& clock_in = rows[index];
    if (clock_in.operation_type != SessionOperationType::kClockIn) continue;
    const std::optional<EmployeeRow> employee = gtrlmemp.FindByKey(clock_in.employee_code);
    if (!employee) {
      QueueErrorDialog(ErrorType::kInternal, TranslateText("Unknown employee"));
      continue;
    }
    const std::optional<ClockInRow> clocked = gtrlses.FindByKey(employee->code);
    // A session can be running only on the current business day, and only when the employee's
    // present clock-in carries the same shift number.
    const bool running = logic_date && clocked && clocked->numero == clock_in.shift_number;
    const SessionOperation* clock_out = nullptr;
    if (!running) {
      // Searches the whole day, not the rows of one cashier, so a clock-out made at another
      // cashier is found too.
      const auto found = std::ranges::find_if(tables.sessions, [&](const SessionOperation& row) {
        return row.shift_number == clock_in.shift_number && row.employee_code == employee->code &&
               row.operation_type == SessionOperationType::kClockOut;
      });
      if (found == tables.sessions.end()) {
        QueueErrorDialog(ErrorType::kDatabase, TranslateText("Clock-out not found."));
        continue;
      }
      clock_out = &*found;
    }
    // Drops just the requester's own sessions; other employees' are printed.
    if (employee->code == requesting_employee &&
        !EmployeeMay(employee->code, AccessOption::kReportSelfClockIn)) {
      continue;
    }
    job.AddDoubleLine(
        Format("%c%-17s%2d", running ? '*' : ' ', employee->internal_name, clock_in.shift_number));
    job.AddLine(clock_out ? TranslateText("Receipts: %s Outgoings: %s", clock_in.session_hour,
                                          clock_out->session_hour)
                          : TranslateText("Receipts: %s", clock_in.session_hour));
    // Holds on to the rows, the tables and the job, so none of the vectors may change while the
    // blocks print.
    const SessionContext session{clock_in, clock_out, tables, job, *employee};
    PrintSessionFunds(session, blocks.factor, SessionFundsVariant::kRemain);
    PrintSessionCancellations(session, blocks.cancellations);
    PrintSessionOffers(session, blocks.offers, {});
    PrintSessionConsumption(session, blocks.consumption, {});
    PrintSessionCommissions(session, blocks.commissions, {}, 0);
    if (blocks.family_levels > 0) {
      PrintMovementsPerFamily(job, tables, blocks.family_levels,
                              {.range = session.range(), .employee = employee->code});
    }
    job.AddCodeByte(PrintJobCode::kLineFeed);
  }
  // A printer of -1 stands for the system printer.
  EndAndSendReport(job, printer == -1 ? GetSystemPrinter() : printer);
}
