/*
 * Rebuilds the list from gtrlmfam in one pass; the position is saved before the clear and restored
 * after the last row.
 */
#include "backoffice/catalogue/family_list.h"

#include "screen/widgets/lista.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/catalogue.h"

void FillFamilyList(Lista& list, DeletedFamilies deleted) {
  const bool shows_deleted = deleted == DeletedFamilies::kAsConfigured
                                 ? IsConfigOn("GSFANU")
                                 : deleted == DeletedFamilies::kShown;
  const ListPosition position = list.SavePosition();
  list.Clear();
  for (const FamilyRow& family : gtrlmfam) {
    if (family.deleted && !shows_deleted) continue;
    // The code alone tells the level: 300 is a multiple of 100 and stands at the margin, 301 is
    // indented by one.
    list.AddIndented(family.code % 100 == 0 ? 0 : 1, family.short_name, family.code,
                     family.deleted ? colour::kCancelledRow : colour::kNormalRow);
  }
  list.RestorePosition(position);
}
