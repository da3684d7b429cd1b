// A discount on every line of a table from a hand-held.

#include <algorithm>

#include "service/handhelds/handheld_command.h"
#include "service/handhelds/handheld_operation.h"
#include "service/tables/mesa.h"

void HandheldDiscountRequest(Mesa& table, const RadioRequest& request, int employee) {
  if (!gtrlmemp.ExistsByKey(employee)) return;
  if (!HandheldEmployeeMay(employee, AccessOption::kMakeDiscounts)) {
    RefuseHandheld("Discount not    allowed.\aCOM");
    return;
  }
  Mesa* held = HoldForHandheld(table);
  if (held == nullptr) return;
  const int percentage = std::min(request.aux, 100);
  held->lines.SetOfferShare(percentage * 0.01);
  held->RecomputeTotal();
  // Nothing is answered once the discount is stored.
  if (!held->Unlock(true)) TellHandheldNotStored();
}
