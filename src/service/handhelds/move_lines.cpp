#include <vector>

#include "core/log.h"
#include "service/closing/line_transfer.h"
#include "service/handhelds/handheld_command.h"
#include "service/handhelds/handheld_operation.h"
#include "service/tables/mesa.h"
#include "shop/fecho_mesa.h"

namespace {

// The table again after a wait: one in the table list is looked up by its number, a detached
// copy is the caller's own.
Mesa* Again(Mesa& table, int number) { return table.detached ? &table : FindMesa(number); }

}  // namespace

MoveLinesResult MoveHandheldItems(Mesa& from, Mesa& to, RadioPairs items, int employee) {
  const bool destination_had_lines = !to.lines.empty();
  int not_found = 0;
  if (!items.empty() && items.front().code == kEveryLineCode) {
    TransferSelection left;
    TransferSelection right;
    MoveAllLines(to, left, right, from);
  } else {
    ListaDetalhe wanted;
    // An item of no product moves nothing, and is one not found.
    not_found = HandheldItemsToLines({items.begin(), items.end()}, wanted, employee, to);
    if (not_found == 0) not_found = from.lines.TakeMatchingLines(wanted, false, false);
    to.lines.AppendListAndRecompute(wanted);
    to.lines.MergeEqualLines(MergeFlags{});
  }
  // A part for a payment is a working copy of its table: it too opens, with a process of its own.
  if (!destination_had_lines && !to.lines.empty() && !to.Open(employee, 0, 0)) {
    // Without a process number the destination cannot take the lines: both stay as stored.
    LogMessage(LogClass::kData, 1, "Table %d could not open for a transfer", to.number());
    from.PutBackAsStored();
    to.PutBackAsStored();
    RefuseHandheld(kTableInUseText, to.number());
    return MoveLinesResult::kRefused;
  }
  from.NumberSecondListLines();
  to.NumberSecondListLines();
  from.RecomputeTotal();
  to.RecomputeTotal();

  return not_found != 0 ? MoveLinesResult::kSomeNotFound : MoveLinesResult::kDone;
}

MoveLinesResult Mesa::MoveLines(Mesa& source, Mesa& destination, RadioPairs items, int employee,
                                int origin, int device) {
  const int source_number = source.number();
  const int destination_number = destination.number();
  if (destination.is_open() && destination.opening.opening_emp != employee &&
      !HandheldEmployeeMay(employee, AccessOption::kOtherEmployeesTables)) {
    RefuseHandheld("Tbl %3d occupiedby employee %d\aCOM", destination_number,
                   destination.opening.opening_emp);
    return MoveLinesResult::kRefused;
  }
  if (!LockForHandheld(source)) {
    RefuseHandheld(kTableInUseText, source_number);
    return MoveLinesResult::kRefused;
  }
  Mesa* to = Again(destination, destination_number);
  if (to == nullptr || !LockForHandheld(*to)) {
    RefuseHandheld(kTableInUseText, destination_number);
    if (Mesa* from = Again(source, source_number)) from->Unlock(false);
    return MoveLinesResult::kRefused;
  }
  Mesa* from = Again(source, source_number);
  to = Again(destination, destination_number);
  if (from == nullptr || to == nullptr) return MoveLinesResult::kRefused;

  const bool source_had_lines = !from->lines.empty();
  const bool destination_had_lines = !to->lines.empty();
  const MoveLinesResult result = MoveHandheldItems(*from, *to, items, employee);
  if (result == MoveLinesResult::kRefused) {
    to->Unlock(false);
    from->Unlock(false);
    return result;
  }

  // Both tables are stored together before either is let go: a disk that cannot take them leaves
  // both as they were stored, and no line is lost between them nor told moved. The store may
  // wait, so each table is found again after it.
  const auto again = [&](bool from_source) {
    return from_source ? Again(source, source_number) : Again(destination, destination_number);
  };
  std::vector<Mesa*> held;
  for (Mesa* table : {from, to}) {
    if (!table->detached) held.push_back(table);
  }
  if (!StoreTables(held)) {
    TellHandheldNotStored();
    for (const bool from_source : {false, true}) {
      if (Mesa* table = again(from_source)) table->Unlock(false);
    }
    return MoveLinesResult::kRefused;
  }
  const FechoMesa record{.closing_emp = employee, .origin = origin, .device = device};
  for (const bool from_source : {true, false}) {
    Mesa* table = again(from_source);
    if (table == nullptr || table->detached) continue;
    const bool had_lines = from_source ? source_had_lines : destination_had_lines;
    if (had_lines && table->lines.empty()) {
      static_cast<void>(table->CloseAsPaymentTable(record, 0));
      table->Unlock(false);
    } else {
      table->Unlock(true);
    }
  }
  return result;
}
