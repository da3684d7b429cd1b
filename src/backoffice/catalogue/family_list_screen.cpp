/*
 * Fills family lists from gtrlmfam and answers questions about the family tree. The code carries
 * the hierarchy: multiples of 100 are families, and the 99 codes after each are its sub-families.
 */
#include "backoffice/catalogue/family_list_screen.h"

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
    list.AddIndented(family.code % 100 == 0 ? 0 : 1, family.short_name, family.code,
                     family.deleted ? colour::kCancelledRow : colour::kNormalRow);
  }
  list.RestorePosition(position);
}

void FillTopFamilyList(Lista& list, int offset) {
  for (const FamilyRow& family : gtrlmfam) {
    if (!family.deleted && family.code % 100 == 0) {
      // The list is not cleared first, so items the caller has put in stay and are sorted with the
      // families. Family 300 with offset 5 gets the code 4805.
      list.AddItem(family.short_name, 16 * CommandCode{family.code} + offset);
    }
  }
  list.SortByText();
}

bool FamilyCodeChecks(int family_code) {
  // Integer division finds the upper family: 305 / 100 * 100 is 300.
  return family_code % 100 != 0 && !gtrlmfam.ExistsByKey(family_code / 100 * 100);
}

bool HasLiveSubFamilies(int family_code) {
  if (family_code % 100 != 0) return false;
  // For family 300 this looks up 301 to 399.
  for (int sub = family_code + 1; sub < family_code + 100; ++sub) {
    const auto family = gtrlmfam.FindByKey(sub);
    if (family && !family->deleted) return true;
  }
  return false;
}
