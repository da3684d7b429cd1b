// The windows that identify an employee and check his rights.

#include "backoffice/people/access_control_screen.h"
#include "backoffice/people/employee_file_screen.h"
#include "network/employees/password_dialog.h"
#include "network/employees/select_employee_dialog.h"
#include "screenshot.h"
#include "service/rights/confirm_access_level_dialog.h"
#include "tabledb/dictionary/params.h"
#include "tabledb/dictionary/people.h"

namespace {

// Puts a small staff into the tables and opens the windows that identify an employee or deal with
// access rights. AddStaff inserts the two access levels and then five employees, and each picture
// calls it before its window, so that the codes the windows work with exist. One picture adds an
// access rule on top of that.
void AddStaff() {
  gtrltprm.Insert({.param_type = "NACS", .code = "1", .description = "Manager"});
  gtrltprm.Insert({.param_type = "NACS", .code = "2", .description = "Waiter"});
  const struct {
    int code;
    const char* name;
    int colour;
  } staff[] = {{1, "Marta Rocha", 4}, {2, "Rui Costa", 6},  {3, "Ines Lopes", 9},
               {4, "Tiago", 11},      {5, "Sara Mendes", 3}};
  // Employee 1 gets category 1 and the other four get 2, the same numbers as the Manager and
  // Waiter rows above. One name fills both name columns.
  for (const auto& person : staff) {
    gtrlmemp.Insert({.code = person.code,
                     .name = person.name,
                     .internal_name = person.name,
                     .category = person.code == 1 ? 1 : 2,
                     .button_color = person.colour});
  }
}

const Screenshot kEmployeeFile("employee-file", [] {
  AddStaff();
  (void)EmployeeFileScreen();
});
const Screenshot kNewEmployee("new-employee", [] {
  AddStaff();
  (void)NewEmployeeDialog();
});
const Screenshot kAccessControl("access-control", [] {
  AddStaff();
  AccessControlScreen();
});
const Screenshot kPassword("password", [] {
  AddStaff();
  PasswordDialog(2);
});
const Screenshot kChangePassword("change-password", [] {
  AddStaff();
  ChangePasswordDialog(2);
});
const Screenshot kSelectEmployee("select-employee", [] {
  AddStaff();
  // The argument is the right that the chosen employee is to have; no access rule is inserted for
  // it here.
  SelectEmployeeWithAccess(AccessOption::kWithdrawal);
});
const Screenshot kConfirmAccessLevel("confirm-access-level", [] {
  AddStaff();
  // Makes access 1 conditioned for group 2, the level of the waiters. It is stored before the
  // dialog opens, so that the rule is already in place.
  gtrlaccs.Insert({.group_code = 2, .access_id = 1, .allow = kConditionedAccess});
  ConfirmAccessLevel(2);
});

}  // namespace
