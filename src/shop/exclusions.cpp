/*
 * Answers whether an area or a terminal forbids something, by testing whether an exclusion row
 * exists under the exact key. A match on either place is enough to forbid.
 */
#include "shop/exclusions.h"

#include "tabledb/dictionary/catalogue.h"

namespace {

bool HasExclusion(int place, ExclusionKind kind, int entity, ExcludedEntity entity_type) {
  return gtrlexcl.ExistsByKey(place, kind, entity, entity_type);
}

// Tries the product, its family code, and that code rounded down to the hundred, so a product of
// family 1234 is also barred by a row for 1200.
bool ExcludesProduct(int place, ExclusionKind kind, int product_code, int family_code) {
  return HasExclusion(place, kind, product_code, ExcludedEntity::kProduct) ||
         HasExclusion(place, kind, family_code, ExcludedEntity::kFamily) ||
         HasExclusion(place, kind, family_code / 100 * 100, ExcludedEntity::kFamily);
}

}  // namespace

// Only products and families are tested here, no employee.
bool IsEmployeeOrProductExcluded(int product_code, int family_code, int area, int terminal) {
  return ExcludesProduct(area, ExclusionKind::kArea, product_code, family_code) ||
         ExcludesProduct(terminal, ExclusionKind::kTerminal, product_code, family_code);
}

// Tests the exact code alone: a row for 1200 does not bar 1234 here.
bool IsFamilyExcluded(int family_code, int area, int terminal) {
  return HasExclusion(area, ExclusionKind::kArea, family_code, ExcludedEntity::kFamily) ||
         HasExclusion(terminal, ExclusionKind::kTerminal, family_code, ExcludedEntity::kFamily);
}

bool IsAccessExcluded(ExcludedAccess access, int area, int terminal) {
  const int option = static_cast<int>(access);
  // Place 0 is skipped, so a row stored under 0 forbids no operation.
  return (area != 0 &&
          HasExclusion(area, ExclusionKind::kArea, option, ExcludedEntity::kAccessOption)) ||
         (terminal != 0 &&
          HasExclusion(terminal, ExclusionKind::kTerminal, option, ExcludedEntity::kAccessOption));
}
