/*
 * Keeps account of how much of each document line has been credited, keyed by the line's process
 * and sequence number. Reading subtracts the stored rows from loaded lines; recording adds up the
 * credited parts and writes them under the credit note's process.
 */
#include "cash/credited_quantities.h"

#include <map>
#include <utility>

#include "service/closing/line_transfer.h"
#include "service/lines/lista_detalhe.h"
#include "service/tables/mesa.h"

bool DocumentHasCreditedQuantities(const Mesa& context) {
  return refundedquantity.ExistsByKey(context.opening.process);
}

void SubtractCreditedQuantity(LineData& line) {
  double credited = 0;
  for (const RefundedQuantityRow& row :
       refundedquantity.RowsWithKey(line.process, line.seq_number)) {
    credited += row.qnt;
  }
  line.qnt -= credited;
}

void RemoveCreditedQuantities(ListaDetalhe& lines) {
  // Of 3 sold with rows of 1 and 2 credited, 0 is left and the line goes, its add-ons with it. The
  // epsilon absorbs rounding in the sums of doubles.
  std::erase_if(lines.lines, [](LinhaDetalhe& line) {
    SubtractCreditedQuantity(line);
    if (line.qnt < kQuantityEpsilon) return true;
    std::erase_if(line.addons, [](LineData& addon) {
      SubtractCreditedQuantity(addon);
      return addon.qnt < kQuantityEpsilon;
    });
    return false;
  });
  lines.Recompute();
}

void RecordCreditedQuantities(int credit_note_process, const ListaDetalhe& credited,
                              Table<RefundedQuantityRow>& edit) {
  // Summed first, so that pieces of 1 and 2 from one line are written once as 3.
  std::map<std::pair<int, int>, double> quantities;
  for (const LinhaDetalhe& line : credited.lines) {
    line.ForEachPart([&](const LineData& part) {
      quantities[{part.process, part.seq_number}] += part.qnt;
    });
  }
  for (const auto& [line, quantity] : quantities) {
    static_cast<void>(edit.InsertOrUpdate({.process = line.first,
                                           .seq_number = line.second,
                                           .qnt = quantity,
                                           .credit_note = credit_note_process}));
  }
}
