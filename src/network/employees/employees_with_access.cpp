/*
 * Filters employee rows by level, exclusion on this terminal and clock-in state. EmployeeQualifies
 * is the full test, which QualifyingEmployees applies to each row of `gtrlmemp`; the two counts
 * scan for themselves, with the checks stated at their declarations.
 */
#include "network/employees/employees_with_access.h"

#include "core/settings.h"
#include "network/employees/clock_state.h"
#include "shop/access_rights.h"
#include "tabledb/dictionary/cash.h"

namespace {

// Without an option there is no level to check, so every category passes.
bool LevelAllows(const EmployeeRow& employee, std::optional<AccessOption> option) {
  return !option || IsOptionAllowedForLevel(employee.category, *option);
}

}  // namespace

bool EmployeeQualifies(const EmployeeRow& employee, const EmployeeChoice& choice) {
  if (employee.deleted || !HasNoExclusionRow(employee.code, POSTO)) return false;
  if (choice.clocked_in_only && !IsEmployeeClockedIn(employee.code)) return false;
  return LevelAllows(employee, choice.option);
}

int CountClockedInEmployeesWithOption(std::optional<AccessOption> option) {
  int count = 0;
  for (const ClockInRow& session : gtrlses) {
    // A row can stay in the table with numero 0, which is no clock-in.
    if (session.numero == 0) continue;
    const auto employee = gtrlmemp.FindByKey(session.codigo);
    // A session whose employee has no row in `gtrlmemp` is passed over, not counted.
    if (employee && LevelAllows(*employee, option) && HasNoExclusionRow(employee->code, POSTO)) {
      ++count;
    }
  }
  return count;
}

int CountEmployeesWithOption(std::optional<AccessOption> option) {
  int count = 0;
  for (const EmployeeRow& employee : gtrlmemp) {
    if (!employee.deleted && LevelAllows(employee, option)) ++count;
  }
  return count;
}

std::vector<EmployeeRow> QualifyingEmployees(const EmployeeChoice& choice) {
  std::vector<EmployeeRow> found;
  for (const EmployeeRow& employee : gtrlmemp) {
    if (EmployeeQualifies(employee, choice)) found.push_back(employee);
  }
  return found;
}
