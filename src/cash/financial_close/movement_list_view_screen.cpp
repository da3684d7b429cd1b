#include "cash/financial_close/movement_list_view_screen.h"

void ShowMovementEntries(Lista& list, const std::vector<MovementEntry>& entries) {
  const int selected = list.selected_index();
  list.Clear();
  list.SetStyle(ListStyle::kAmounts);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    list.AddItem({.text = entries[i].text,
                  .code = static_cast<CommandCode>(i + 1),
                  .amount = entries[i].amount});
  }
  if (!list.SelectIndex(selected)) list.SelectIndex(list.size() - 1);
}
