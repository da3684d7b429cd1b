/*
 * Checks whether an employee may take over a request, and switches to them once every check has
 * passed. The checks go from the clock to the employee's record, their rights and the table, and
 * the first to fail returns false before an output or the session is touched.
 */
#include "service/tables/request_employee.h"

#include "network/employees/clock_state.h"
#include "screen/message_dialog.h"
#include "service/tables/mesa.h"
#include "shop/access_rights.h"
#include "shop/employee_identification.h"
#include "tabledb/dictionary/people.h"

bool SwitchRequestEmployee(EmployeeRow* employee_out, int* code_out, int employee_code,
                           const Mesa& table) {
  if (!IsEmployeeClockedIn(employee_code)) {
    ShowErrorDialog(ErrorType::kAccess, "Must clock-in to make requests.");
    return false;
  }
  const std::optional<EmployeeRow> employee = gtrlmemp.FindByKey(employee_code);
  if (!employee) return false;
  if (!IsOptionAllowedForLevel(employee->category, AccessOption::kRequests)) {
    ShowErrorDialog(ErrorType::kAccess, "Permission not granted for this option");
    return false;
  }
  if (!table.EmployeeMayAccess(employee_code)) {
    ShowErrorDialog(ErrorType::kAccess, "Cannot access this table.");
    return false;
  }
  if (table.self_consumption) return false;
  // Either output may be null when the caller has no use for it.
  if (employee_out != nullptr) *employee_out = *employee;
  if (code_out != nullptr) *code_out = employee_code;
  SetSessionEmployee(employee_code, false);
  EmployeeIdentityConfirmed = true;
  return true;
}
