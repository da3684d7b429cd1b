/*
 * Decides whether a login may enter a mode and sets up the session for it. AdmitToMode stops at
 * the first check that fails; only when all have passed does Enter set the current employee and
 * the time-out, which LeaveMode resets. The main loop calls LeaveMode after each mode that it ran.
 */
#include "app/mode_admission.h"

#include "core/log.h"
#include "core/settings.h"
#include "core/text.h"
#include "network/employees/password_dialog.h"
#include "screen/message_dialog.h"
#include "service/rights/access_refusal.h"
#include "service/rights/confirm_access_level_dialog.h"
#include "service/rights/mode_access.h"
#include "shop/access_rights.h"
#include "shop/employee_identification.h"

namespace {

bool Refuse(ModeRefusal refusal) {
  ShowErrorDialog(ErrorType::kAccess, ModeRefusalText(refusal));
  return false;
}

void Enter(ToolbarChoice mode, int employee) {
  LogMessage(LogClass::kFlow, 1, "employee %d enters mode %d", employee, static_cast<int>(mode));
  SetSessionEmployee(employee, true);
  InactivityTimeout = ModeInactivityTimeout(mode);
}

}  // namespace

bool AdmitToMode(ToolbarChoice mode, const Login& login) {
  // The sign tells the lookup where the number came from: card 25 is looked up as 25, typed code
  // 25 as -25.
  const std::int64_t number = ParseInt64(login.code);
  EmployeeRow employee;
  // An employee kept off this terminal is not known here.
  if (IdentifyEmployeeByNumber(login.by_card ? number : -number, &employee) == kNoEmployee ||
      !HasNoExclusionRow(employee.code, POSTO)) {
    return Refuse(ModeRefusal::kUnknownEmployee);
  }
  // A card counts as proof of identity, so its holder is not asked for the PIN.
  EmployeeIdentityConfirmed = login.by_card;
  if (ModeAsksPassword(mode) && !EmployeeIdentityConfirmed) {
    const int typed = PasswordDialog(employee.code);
    // A negative result ends the admission without a message.
    if (typed < 0) return false;
    if (!PinMatches(employee.code, typed)) {
      ShowErrorDialog(ErrorType::kAccess, "Invalid password");
      return false;
    }
  }
  if (!ConfirmAccessLevel(employee.category)) return false;
  if (const ModeRefusal refusal = CheckModeAccess(employee.code, mode);
      refusal == ModeRefusal::kNotAllowed) {
    // Said with what is refused and why.
    ShowErrorDialog(ErrorType::kAccess,
                    AccessRefusalText(employee.code, ModeAccessOption(static_cast<int>(mode))));
    return false;
  } else if (refusal != ModeRefusal::kNone) {
    return Refuse(refusal);
  }
  Enter(mode, employee.code);
  return true;
}

bool AdmitWithoutLogin(ToolbarChoice mode) {
  // No refusal is shown here: the main loop goes on to the login screen instead.
  if (ModeAsksIdentification(mode) || CheckModeAccess(kNoEmployee, mode) != ModeRefusal::kNone) {
    return false;
  }
  Enter(mode, kNoEmployee);
  return true;
}

void LeaveMode() {
  InactivityTimeout = 0;
  EmployeeIdentityConfirmed = false;
  SetSessionEmployee(kNoEmployee, true);
}
