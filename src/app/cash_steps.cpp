// The cash side's part of the start-up: the automatic opening of cashiers and sessions.

#include "app/startup_steps.h"
#include "cash/cashier_startup.h"

void CheckAutomaticStartup() { CashierStartupStep(); }
