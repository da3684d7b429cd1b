/*
 * Turns the rows of a parameter type that are not deleted into list items whose codes carry the
 * row's number.
 */
#include "backoffice/params/param_lists_screen.h"

#include <string>

#include "backoffice/editing/record_editor_screen.h"
#include "core/text.h"
#include "screen/widgets/lista.h"
#include "shop/param_table.h"

void FillParamList(Lista& list, std::string_view type, int offset) {
  const CommandCode selected = list.SelectedCode();
  list.Clear();
  for (const ParamRow& row : gtrltprm.RowsWithKey(std::string(type))) {
    if (!row.deleted) list.AddItem(row.description, ListItemCode(ParseInt(row.code), offset));
  }
  // If the earlier item is gone, the first one is selected.
  if (!list.SelectCode(selected)) list.SelectIndex(0);
}

void FillClientDiscountGroups(Lista& list) {
  list.Clear();
  for (const ParamRow& row : gtrltprm.RowsWithKey(std::string(param::kClientDiscountGroup))) {
    // A text of "1" is the flag EditParamCodeNameTable writes for a deferred group.
    if (!row.deleted && StrTrim(row.text) != "1") {
      list.AddItem(row.description, ListItemCode(ParseInt(row.code)));
    }
  }
  list.SortByText();
}
