#pragma once

// Corrections of a closed document of the business day: its opening employee, its closing
// employee, or the pay method of its single payment, keeping its cashier movements in step.

#include <optional>
#include <string>

// What a correction asks for; 0 leaves that part as it is.
struct ClosedProcessChange {
  int opening_employee = 0;
  int closing_employee = 0;
  int pay_method = 0;
};

// Why a correction is refused.
enum class ClosedProcessRefusal {
  kNone = 0,
  kProcessNotFound = 2527,
  kSessionClosed = 2528,
  kSeveralPayments = 2529,
  kClientAccount = 2530,
  kNoMovement = 2531,
  kNoSessionAtClose = 2566,
  kPurseMismatch,
  kCashierMismatch,
};

// The first check that refuses the change, without writing anything. The purse and cashier of
// the new closer are compared with the old one's only when `compare_tills` is set.
ClosedProcessRefusal CheckClosedProcessChange(int process, const ClosedProcessChange& change,
                                              bool compare_tills = false);
// The translated text of a refusal.
std::string ClosedProcessRefusalText(ClosedProcessRefusal refusal);
// Applies the change in one transaction; the translated refusal when a check refuses it, and
// then nothing is written.
std::optional<std::string> ChangeClosedProcess(int process, const ClosedProcessChange& change);
