/*
 * Checks the employee and the cashier, then writes the clock-in as one row of `gtrlses` and
 * answers by whether the save succeeded.
 */
#include "network/employees/clock_in_record.h"

#include "core/error_queue.h"
#include "network/remote_terminal_list.h"
#include "platform/clock.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/people.h"

// One instance for the whole process, empty at the first call; callers share it by reference.
PendingRemoteClockIn& PendingRemoteClockInState() {
  static PendingRemoteClockIn pending;
  return pending;
}

RecordClockInResult RecordClockIn(int employee, int cashier_code, int handheld, bool with_purse,
                                  double, int shift) {
  if (!gtrlmemp.ExistsByKey(employee)) return RecordClockInResult::kRefused;
  const std::optional<CashierDefinition> definition = gtrlcaix.FindByKey(cashier_code);
  if (!definition || definition->aberta != 1) {
    QueueErrorDialog(ErrorType::kInternal, "Clock-in on a closed cashier.");
    return RecordClockInResult::kRefused;
  }
  // A shift of 0 becomes 1 because IsEmployeeClockedIn and EmployeeUsingHandheld take a numero of
  // 0 as not clocked in.
  ClockInRow row{.codigo = employee,
                 .hora = platform::CurrentClock().LocalSeconds(),
                 .comando = handheld,
                 .caixa = cashier_code,
                 .bolsa = with_purse,
                 .numero = shift == 0 ? 1 : shift};
  // This result cannot tell a failure from an unchanged row, so Save below decides the answer.
  static_cast<void>(gtrlses.InsertOrUpdate(row));  // False too for a row left as it was.
  ShowRemoteTerminalList();
  if (!gtrlses.Save()) return RecordClockInResult::kRefused;
  return RecordClockInResult::kRecorded;
}
