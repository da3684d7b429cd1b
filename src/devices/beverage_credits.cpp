#include "devices/beverage_credits.h"

bool AddBeverageCredits(DeviceDriver& dispenser, int product_class, double amount) {
  auto* const credited = dynamic_cast<BeverageDispenser*>(&dispenser);
  return credited != nullptr && credited->AddCredits(product_class, amount) != 0;
}
