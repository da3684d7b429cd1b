/*
 * Switches an employee between clocked in and clocked out and logs each switch as a session event.
 * ClockInOutDialog settles who is meant, derives the direction from the stored state and asks for
 * confirmation; RecordAttendance then stores the new state and the event in one transaction.
 * SelectEmployeeFromList comes in only for those who may clock others.
 */
#include "cash/attendance_clock_dialog.h"

#include "cash/cashier_lists_screen.h"
#include "core/clock.h"
#include "core/translation.h"
#include "screen/help.h"
#include "screen/message_dialog.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "shop/access_rights.h"
#include "shop/day_stamp.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/network.h"
#include "tabledb/dictionary/people.h"
#include "tabledb/transaction.h"

namespace {
constexpr int kEmployeesHelp = 5008;
}  // namespace

int SelectEmployeeFromList(int employee) {
  enum Command : CommandCode { kOk = 1, kHelp = 2 };
  Window window({0, 0, 34, 40}, "Employees");
  window.Centre();
  Lista employees(window, {1, 1, 32, 31}, "Employees", kListPressed);
  for (const EmployeeRow& row : gtrlmemp) employees.InsertSorted(row.internal_name, row.code);
  employees.SelectCode(employee);
  HelpButton help(window, {1, 33}, kHelp);
  OkButton ok(window, {23, 33}, kOk);
  for (;;) {
    const CommandCode pressed = window.Run({.exitable = true});
    if (ExitRequested()) {
      // Cleared before leaving, so that the request ends this window and is not found again by the
      // caller.
      ClearEscape();
      // ClockInOutDialog turns this away with its test for codes of zero or less.
      return -1;
    }
    if (pressed == kHelp) ShowHelp(kEmployeesHelp);
    if (pressed == kOk) return employees.SelectedCode();
  }
}

bool RecordAttendance(int employee, bool clocking_in) {
  const DayNumber today = GetNowSplit().day;
  AttendanceRow row = gtrltclk.FindByKey(employee).value_or(AttendanceRow{.code = employee});
  if (clocking_in) {
    // Counts the arrivals of one day: the first is 1, a return after lunch is 2, and a new date
    // starts at 1 again.
    row.number = row.date == today ? row.number + 1 : 1;
    row.date = today;
    row.state = 1;
  } else {
    // Date and number stay those of the arrival, so that both events match. Someone who arrives on
    // day 100 and leaves after midnight has the departure logged under day 100.
    row.state = 0;
  }
  // Drawn before the transaction opens; without a number neither table is touched.
  const std::optional<std::int64_t> number = CashCounter(kSessionCounter, 1);
  if (!number) return false;
  Transaction transaction;
  // The state and its event belong together: each early return from here on leaves the transaction
  // uncommitted.
  if (!gtrltclk.InsertOrUpdate(row) || !gtrltclk.Save()) return false;
  const SessionOperation event{.abs_number = static_cast<int>(*number),
                               .session_date = row.date,
                               .session_hour = ClockHourText(),
                               .cashier_code = 0,
                               .shift_number = row.number,
                               .operation_type = clocking_in ? SessionOperationType::kAttendanceIn
                                                             : SessionOperationType::kAttendanceOut,
                               .employee_code = employee};
  if (!session.Insert(event) || !session.Save()) return false;
  return transaction.Commit();
}

void ClockInOutDialog(int employee) {
  if (EmployeeMay(employee, AccessOption::kTimeClockRegistersAnyone)) {
    employee = SelectEmployeeFromList(employee);
  }
  const std::optional<EmployeeRow> row = gtrlmemp.FindByKey(employee);
  if (employee <= 0 || !row) return;
  // Any state but 1 counts as being out, so the question offers to clock in.
  const bool clocking_in = gtrltclk.RowOrEmpty(employee).state != 1;
  if (!AskOkCancel(
          row->name + "\n" +
          TranslateText(clocking_in ? "Do you want to clock in?" : "Do you want to clock out?"))) {
    return;
  }
  if (!RecordAttendance(employee, clocking_in)) return;
  ShowWarningDialog(clocking_in ? "Clock in recorded." : "Clock out recorded.");
}
