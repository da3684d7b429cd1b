/*
 * Finds the employee behind a card or a typed code, and holds the terminal's current employee. The
 * number's sign picks the search: a look-up by key when negative, a scan of card numbers when
 * positive. Identifying someone changes no session state; that takes a call of SetSessionEmployee.
 */
#include "shop/employee_identification.h"

#include <string>

#include "core/registry.h"
#include "core/text.h"
#include "core/translation.h"
#include "screen/card_read.h"
#include "shop/access_rights.h"
#include "shop/startup_defaults.h"

bool EmployeeIdentityConfirmed = false;

namespace {

int current_employee = kNoEmployee;

using Reactions = Registry<std::string, std::function<void(int employee)>>;

Reactions& EmployeeChangeReactions() {
  static Reactions reactions;
  return reactions;
}

}  // namespace

int IdentifyEmployee(EmployeeRow* employee) {
  return IdentifyEmployeeByNumber(CardReadNumber(), employee);
}

int IdentifyEmployeeByNumber(std::int64_t n, EmployeeRow* employee) {
  EmployeeRow local;
  EmployeeRow& found = employee ? *employee : local;
  // Only the code is cleared: when nobody matches, the other fields of the caller's row keep what
  // they held, so the code must be tested first.
  found.code = kNoEmployee;
  if (n == 0) return kNoEmployee;
  if (n < 0) {
    // Codes are the key: the only row that can match.
    if (const auto row = gtrlmemp.FindByKey(-n); row && !row->deleted) found = *row;
    return found.code;
  }
  for (const EmployeeRow& row : gtrlmemp) {
    if (row.deleted) continue;
    if (row.card_number == n) {
      found = row;
      break;
    }
  }
  return found.code;
}

void SetSessionEmployee(int employee, bool live) {
  // Stays in force for nobody, for an unknown code and for an employee whose dictionary is blank.
  std::string language = StartupDefaults.main_language;
  if (employee > 0) {
    if (const auto row = gtrlmemp.FindByKey(employee); row && !StrIsBlank(row->dictionary)) {
      language = StrTrim(row->dictionary);
    }
  }
  SetCurrentLanguage(language, live);
  // Set before the reactions run, so that CurrentEmployee already gives the new employee inside
  // them. With 0 or -1 the session is cleared and no reaction runs.
  current_employee = employee;
  if (employee <= 0) return;
  for (const auto& [name, react] : EmployeeChangeReactions().entries()) react(employee);
}

EmployeeChangeReaction::EmployeeChangeReaction(std::string_view name,
                                               std::function<void(int employee)> react) {
  EmployeeChangeReactions().Add(std::string(name), std::move(react), "Employee change reaction",
                                name);
}

int CurrentEmployee() { return current_employee; }
