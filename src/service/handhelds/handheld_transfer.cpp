// A transfer of lines to another table from a hand-held.

#include "core/settings.h"
#include "service/handhelds/handheld_command.h"
#include "service/handhelds/handheld_operation.h"
#include "service/tables/mesa.h"
#include "shop/exclusions.h"

void HandheldTransferRequest(Mesa& table, const RadioRequest& request, std::vector<RadioPair> items,
                             int employee) {
  // For a transfer the aux is the number of the destination table. Naming the source itself ends
  // the request before any lock is asked for.
  const int destination_number = request.aux;
  if (destination_number == table.number()) return;
  Mesa* destination = FindMesa(destination_number);
  if (destination == nullptr) {
    RefuseHandheld("Tbl %3d does notexist.\aCOM", destination_number);
    return;
  }
  // One excluded area is enough to refuse, whether it is that of the source or of the destination.
  if (!HandheldEmployeeMay(employee, AccessOption::kTransfers) ||
      IsAccessExcluded(ExcludedAccess::kTransferProducts, table.area(), POSTO) ||
      IsAccessExcluded(ExcludedAccess::kTransferProducts, destination->area(), POSTO)) {
    RefuseHandheld(" You can't make    transfers.\aCOM");
    return;
  }
  if (!destination->EmployeeMayAccess(employee)) {
    RefuseHandheld("Cannot access   table %d.\aCOM", destination_number);
    return;
  }
  if (destination->self_consumption) {
    RefuseHandheld("Consump. table: Only requests.\aCOM");
    return;
  }
  // Kept as a number because MoveLines may wait and then looks the tables up again, so the text
  // after it does not rely on the reference.
  const int source_number = table.number();
  switch (Mesa::MoveLines(table, *destination, items, employee, HandheldOrigin(request),
                          kHandheldDevice)) {
    // This text does not mean that nothing changed: for this result too, MoveLines has stored both
    // tables.
    case MoveLinesResult::kSomeNotFound: RefuseHandheld("Invalid article in transfer.\aCOM"); break;
    // MoveLines itself tells the hand-held about an occupied, locked or unstored table, so no text
    // is added here.
    case MoveLinesResult::kRefused: break;
    case MoveLinesResult::kDone:
      InformHandheld("Transfer OK of  Tbl  %d > %d\aCOM", source_number, destination_number);
      break;
  }
}
