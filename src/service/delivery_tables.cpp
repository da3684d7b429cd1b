// The free table that a delivery area hands out next.

#include "core/set.h"
#include "service/delivery.h"
#include "service/tables/mesa.h"

// Prefers the first closed table that is kUnused, then the first closed one, then the number
// passed in. If 5 is open, 6 closed but in another state and 7 kUnused, the answer is 7, even
// though 6 came earlier.
int PickFreeTableOfArea(int table_number) {
  const Mesa* table = FindMesa(table_number);
  if (table == nullptr) return table_number;
  const auto area = gtrltloc.FindByKey(table->area());
  if (!area) return table_number;
  int first_free = 0;
  for (const int member : Set(area->tables)) {
    const Mesa* candidate = FindMesa(member);
    if (candidate == nullptr || candidate->is_open()) continue;
    if (candidate->State() == TableStatus::kUnused) return member;
    if (first_free == 0) first_free = member;
  }
  return first_free != 0 ? first_free : table_number;
}

bool AnyDeliveryArea() {
  for (const AreaRow& area : gtrltloc) {
    if (area.mloc_autf.Has(AreaOption::kDeliveryArea)) return true;
  }
  return false;
}
