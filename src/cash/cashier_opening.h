#pragma once

// Opening a cashier on a shift with its opening values, and moving its money out at a close or a
// shift transfer. The windows that ask for these are in cashier_opening_dialog.h.

#include <optional>

#include "cash/cashier_date_dialog.h"
#include "shop/cashier_movements.h"

struct SafebagWithdrawal;

enum class OpenCashierResult { kOpened, kUnknown, kAlreadyOpen, kShiftUsed, kNotStored };
// Opens on the shift (kept within 1 to 9) with the amount in cash when one is given, else with the
// opening values. The error of a refusal has been shown. The first opening of the day warns of a
// clock that is not on the business date, as `warning` says.
OpenCashierResult OpenCashier(int employee, int cashier, int shift,
                              std::optional<double> cash_amount,
                              ClockWarning warning = ClockWarning::kWaitForOk);
// The employee's fixed fund in cash when he has one, else what the cashier's last close kept.
double GetCashierOpeningValues(int employee, int cashier, PayMethodAmounts* amounts);
// Who opened the cashier on its current shift; -1 when it is not open or nobody did.
int GetCashierOpeningEmployee(int cashier);

// What a close counted or put into a safebag before the money leaves the cashier.
struct CashierCloseCount {
  std::optional<PayMethodAmounts> counted;
  const SafebagWithdrawal* withdrawal = nullptr;
};
// Moves the cashier's balance out, keeping `transport` in cash for the next opening, and closes
// it; with a new shift it stays open on that shift with the transport moved back in. Every
// movement is booked for `employee`, whom the caller checked. False when the shift is below one
// already used today (the error is shown), or nothing could be stored.
[[nodiscard]] bool CloseCashierMoney(int cashier, double transport, std::optional<int> new_shift,
                                     int employee, const CashierCloseCount& count);

// The cashier's automatic reports, and the shift's when no other cashier is open on it.
void RunCashierCloseReports(const CashierDefinition& definition);
