#pragma once

// Mode 5: the cashier's menu.
void CashierMode();

// The window "Cashier operations" for the employee, until the screen is asked to close.
void CashierOperationsMenu(int employee);

// The menu's buttons, by their command codes.
enum class CashierMenuCommand {
  kOpenCashier = 1,
  kOpenSession = 2,
  kFund = 3,
  kLoan = 4,
  kAccountPayment = 5,
  kWithdrawal = 6,
  kShopping = 7,
  kCoupon = 8,
  kProductTransfer = 9,
  kShiftTransfer = 10,
  kCloseSession = 11,
  kCloseCashier = 12,
  kCloseDay = 13,
  kSessionReport = 14,
  kCashierReport = 15,
  kShiftReport = 16,
  kDailyReport = 17,
  kViewRegisters = 18,
  kStatistics = 19,
  kOtherReports = 20,
  kModule = 21,
  kTimeClock = 22,
  kDirectReport = 1000,
};

// Whether the employee may press the button now: by his access options, his clock-in for the
// sessions' buttons, and the terminal for the day's close. A direct report button is any code from
// kDirectReport.
bool CashierMenuAllows(int employee, CashierMenuCommand command);
