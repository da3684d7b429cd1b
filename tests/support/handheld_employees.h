#pragma once

// The cash side of a small restaurant whose employees also work on radio hand-helds: cashier 1
// open, Eva's and Rui's PINs set, and the employee commands of hand-held 7 at hand.

#include <optional>
#include <vector>

#include "cash/handhelds/employee_command.h"
#include "shop/access_rights.h"
#include "support/cash_site.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/people.h"

class HandheldEmployees : public CashSite {
 protected:
  static constexpr int kHandheld = 7;
  static constexpr int kEvaPin = 4321;
  static constexpr int kRuiPin = 1111;

  HandheldEmployees() {
    Open(1, kAna);
    SetPin(kEva, kEvaPin);
    SetPin(kRui, kRuiPin);
  }

  static void SetPin(int employee, int pin) {
    EmployeeRow row = *gtrlmemp.FindByKey(employee);
    row.passwfo = EncodeEmployeePin(pin);
    EXPECT_TRUE(gtrlmemp.Update(row));
  }

  // The employee command with that sub-command and those pairs, from the hand-held.
  static std::optional<RadioAnswer> Command(EmployeeSubCommand command,
                                            std::vector<RadioPair> pairs,
                                            int handheld = kHandheld) {
    const RadioRequest request{.letter = 'O',
                               .handheld = handheld,
                               .pair_count = static_cast<int>(pairs.size()),
                               .aux = static_cast<int>(command)};
    return RunEmployeeCommand(request, pairs);
  }

  // Product 30, "Coffee", of that request code, one hand-held unit a unit.
  static void AddCoffee(int order_code) {
    ProductRow coffee;
    coffee.code = 30;
    coffee.order_code = order_code;
    coffee.short_name = coffee.name = "Coffee";
    coffee.radio_conversion = 1;
    EXPECT_TRUE(gtrlmart.Insert(coffee));
  }
};
