#pragma once

// The employees that may be chosen for an access option on this terminal.

#include <vector>

#include "shop/access_options.h"
#include "tabledb/dictionary/people.h"

struct EmployeeChoice {
  std::optional<AccessOption> option;  // None: any employee.
  bool clocked_in_only = false;
};

// Not deleted, not excluded from this terminal, allowed the option, and clocked in when asked.
bool EmployeeQualifies(const EmployeeRow& employee, const EmployeeChoice& choice);

// Clocked-in employees allowed the option and not excluded from this terminal.
int CountClockedInEmployeesWithOption(std::optional<AccessOption> option);
// Employees allowed the option, not deleted.
int CountEmployeesWithOption(std::optional<AccessOption> option);

// In table order.
std::vector<EmployeeRow> QualifyingEmployees(const EmployeeChoice& choice);
