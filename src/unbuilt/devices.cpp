// The devices without the coffee machine's driver.

// Without a coffee machine no dispenser takes a credit.
#include "devices/beverage_credits.h"

bool AddBeverageCredits(DeviceDriver&, int, double) { return false; }
