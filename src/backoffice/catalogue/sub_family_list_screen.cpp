#include "backoffice/catalogue/sub_family_list_screen.h"

#include "screen/widgets/lista.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/transaction.h"

namespace {

// A family whose code is a multiple of 100 heads a group of families.
bool IsFamilyGroup(int family_code) { return family_code % 100 == 0; }

}  // namespace

void FillSubFamilyList(Lista& list) {
  const IndependentWork saved;
  for (const FamilyRow& family : gtrlmfam) {
    if (!IsFamilyGroup(family.code) && !family.deleted)
      list.AddItem(family.short_name, family.code);
  }
  list.SortByText();
}
