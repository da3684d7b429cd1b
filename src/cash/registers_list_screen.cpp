/*
 * Refills the consult screen's list from the filtered documents and puts the selection back.
 */
#include "cash/registers_list_screen.h"

#include "screen/colour.h"
#include "screen/widgets/lista.h"
#include "tabledb/dictionary/documents.h"

void FillRegistersList(const DailyRecords& records, Lista& list, const RegistersFilter& filter,
                       bool select_last) {
  // The selection follows its document: a refill can list others above it.
  const int selected = list.selected_index();
  const CommandCode document = list.SelectedCode();
  list.Clear();
  for (const DocumentHeaderRow& row : FilterRegisters(records, filter)) {
    ListItem item{
        .text = RegisterItemText(row),
        .code = row.process + kRegisterCodeBase,
        .amount = row.total,
        .colour = row.canceled ? colour::kCancelledRow : colour::kNormalRow,
    };
    list.AddItem(std::move(item));
  }
  // The document is tried first, then its old position; if both fail, the last row is taken.
  if (select_last || selected < 0 || (!list.SelectCode(document) && !list.SelectIndex(selected))) {
    list.SelectIndex(list.size() - 1);
  }
}
