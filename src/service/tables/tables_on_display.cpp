#include "service/customer_display.h"
#include "service/tables/mesa.h"

void ShowTablesOnCustomerDisplay(std::span<const Mesa* const> tables,
                                 const ListaDetalhe* extra_lines, bool clear_totals,
                                 bool keep_total) {
  CustomerDisplayClearList(clear_totals);
  double total = extra_lines != nullptr ? extra_lines->TotalValue() : 0;
  for (const Mesa* table : tables) {
    table->lines.CopyToDisplayList();
    if (table->is_open()) total += table->total();
  }
  if (extra_lines != nullptr) extra_lines->CopyToDisplayList();
  if (!keep_total) CustomerDisplaySetTotal(total);
  CustomerDisplaySendList();
}

void Mesa::ShowOnCustomerDisplay(const ListaDetalhe* extra_lines, bool clear_totals,
                                 bool keep_total) const {
  const Mesa* self = this;
  ShowTablesOnCustomerDisplay({&self, 1}, extra_lines, clear_totals, keep_total);
}
