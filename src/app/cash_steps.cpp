// The cash side's part of the start-up: the automatic opening of cashiers and sessions, and the
// checker of the automatic day close.

#include "app/startup_steps.h"
#include "cash/auto_day_close.h"
#include "cash/cashier_startup.h"

namespace {
constexpr int kAutoDayCloseCheckMs = 1000;
}  // namespace

void CheckAutomaticStartup() { CashierStartupStep(); }

void StartAutomaticDayClose() { StartAutoDayCloseChecker(kAutoDayCloseCheckMs); }
