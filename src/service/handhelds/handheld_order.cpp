// An order from a hand-held.

#include "core/money.h"
#include "service/handhelds/handheld_command.h"
#include "service/handhelds/handheld_operation.h"
#include "service/tables/mesa.h"
#include "shop/access_rights.h"
#include "shop/document_types.h"
#include "shop/fecho_mesa.h"
#include "tabledb/config_keys.h"
#include "tabledb/dictionary/people.h"

// Refuses whatever can be judged without the lock first, then holds the table, builds the lines
// and places them as one request. In an area with mloc_fcom set, the table is closed as a cash
// sale straight after. Once the table is held, each way out unlocks it, unless it can no longer be
// found.
void HandheldOrderRequest(Mesa& table, const RadioRequest& request, std::vector<RadioPair> items,
                          int employee) {
  // Kept apart from the table because the table is looked up again by number after the request.
  const int number = table.number();
  if (!HandheldEmployeeMay(employee, AccessOption::kMakeRequests)) {
    RefuseHandheld(" Not allowed to   make request\aCOM");
    return;
  }
  if (table.State() == TableStatus::kSubtotalPrinted &&
      !HandheldEmployeeMay(employee, AccessOption::kRequestWithSubtotalPrinted)) {
    RefuseHandheld("  Table %3d is      blocked.\aCOM", number);
    return;
  }
  const AreaRow area = table.Area();
  if (area.mloc_autf.Has(AreaOption::kDeliveryArea)) {
    RefuseHandheld("Can't order delivery on remote.\aCOM");
    return;
  }
  // Where the order names its employee, its aux is no people count.
  const bool names_employee = IsConfigOn(kOrderNamesEmployeeKey);
  const int people = names_employee ? 0 : request.aux;
  // In such an area the people count must come with the order that opens the table and with no
  // other: an aux of 4 is refused on an open table, and an aux of 0 on a closed one.
  if (!names_employee && area.mloc_autf.Has(AreaOption::kPeopleOnlyWhenOpening)) {
    if (table.is_open() && people != 0) {
      RefuseHandheld("  Already open\aCOM");
      return;
    }
    if (!table.is_open() && people == 0) {
      RefuseHandheld(" You must input    # persons.\aCOM");
      return;
    }
  }
  Mesa* held = HoldForHandheld(table);
  if (held == nullptr) return;
  ListaDetalhe lines;
  const int invalid = HandheldItemsToLines(std::move(items), lines, employee, *held);
  // One invalid item refuses the whole order, so nothing is requested in part.
  if (invalid != 0) {
    RefuseHandheld("%2d invalid arts.on request\aCOM", invalid);
    held->Unlock(true);
    return;
  }
  const int origin = HandheldOrigin(request);
  // Without lines there is nothing to request, and the lock is released without an answer.
  if (!lines.empty()) {
    const RequestResult result =
        held->AddRequestRedirect(lines, employee, kHandheldDevice, origin, people, true);
    // The pointer from before the request is not used again; if the table is gone there is nothing
    // left to unlock.
    held = FindMesa(number);
    if (held == nullptr) return;
    if (result != RequestResult::kOk) {
      AnswerHandheldText(RequestResultHandheldText(static_cast<int>(result)),
                         RadioResult::kRefused);
    } else if (area.mloc_fcom && held->is_open()) {
      // Sent before the close, while the total is still that of the open table. If the close
      // fails, the refusal below follows as a second answer.
      InformHandheld("Bill table %-3d  %16s\aCOM", number, FormatMoney(held->total()));
      const FechoMesa record{.closing_emp = employee,
                             .origin = origin,
                             .device = kHandheldDevice,
                             .doc_type = static_cast<int>(DocumentType::kCashSale),
                             .doc_imp = static_cast<int>(DocPrint::kPrinted),
                             .change = 0};
      // A close that could not be sent leaves the table open: the hand-held must not take the
      // bill for paid.
      if (!held->CloseAsPaymentTable(record, 1)) {
        RefuseHandheld("Bill error      %16s\aCOM", FormatMoney(held->total()));
      }
    }
  }
  held->Unlock(true);
}
