#pragma once

// The beverage dispensers: what is paid at the till is credited by beverage class on the
// dispenser, which the cups served draw on.

#include "devices/device_driver.h"

// A dispenser that a reader may credit as well as an order.
class BeverageDispenser : public DeviceDriver {
 public:
  // Adds the amount (negative takes away) to the class's credits; 1.
  virtual int AddCredits(int beverage_class, double amount) = 0;
};

// Prints the beverage dispensers' credits; true when some credit is negative.
bool PrintBeverageCredits();

// Credits the product class on a running dispenser (its AddCredits); false when the driver is not
// one.
bool AddBeverageCredits(DeviceDriver& dispenser, int product_class, double amount);
