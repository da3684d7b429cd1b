// A sub-total asked from a hand-held.

#include <optional>

#include "core/log.h"
#include "core/money.h"
#include "printing/current_date_time.h"
#include "service/closing/document_writer.h"
#include "service/handhelds/handheld_command.h"
#include "service/handhelds/handheld_operation.h"
#include "service/tables/mesa.h"
#include "shop/business_day.h"
#include "tabledb/dictionary/site.h"
#include "tabledb/transaction.h"

// Sends the refusal text itself, so a false result comes with the answer already given.
bool HandheldSubtotalAllowed(const Mesa& table, const RadioRequest&, int employee) {
  if (!IsOptionAllowedForEmployee(employee, AccessOption::kPrintSubtotals)) {
    RefuseHandheld(" Not authorized  to req. bills\aCOM");
    return false;
  }
  if (!table.is_open()) {
    InformHandheld("   Closed tbl\aCOM");
    return false;
  }
  return true;
}

void HandheldSubtotalRequest(Mesa& table, const RadioRequest& request, int employee) {
  const int number = table.number();
  const std::optional<AreaRow> area = gtrltloc.FindByKey(table.area());
  // An area that is not in the file counts as one that does not print.
  const bool print = area && area->mloc_cmco;
  const bool signed_documents = print && AreDocumentsSigned();
  // A sub-total printed before is only printed again, unless each print is a signed document.
  const bool locked = !table.state.subtotal_printed || signed_documents;
  // The first sub-total sets a flag on the table, and a signed one writes a document, so both need
  // the hold. A plain repeat changes nothing and works on the caller's table directly.
  Mesa* held = locked ? HoldForHandheld(table, RadioResult::kDone) : &table;
  if (held == nullptr) return;
  // Read before the Unlock, so the answer at the end needs only this value and the number.
  const double total = held->total();
  std::optional<Transaction> transaction;
  if (print) {
    RefreshCurrentDateTime();
    if (signed_documents) transaction.emplace();
    held->PrintConsultation(employee, HandheldOrigin(request), held->opening.client_code,
                            GetLogicDate(), held->AreaPrintMode(), 0, nullptr);
  }
  if (locked) {
    held->state.subtotal_printed = true;
    // The order matters: the table is stored first, and a signed document's transaction is
    // committed only if that succeeded.
    const bool stored = held->Unlock(true) && (!transaction || transaction->Commit());
    if (!stored) {
      LogMessage(LogClass::kData, 1, "The sub-total of table %d was not stored", number);
      // The table is back as it was stored, its sub-total not printed.
      TellHandheldNotStored();
      return;
    }
  }
  // Both forms fill 16 characters before the amount, which puts the amount on the second half of
  // the 32-character text: "SubTotal Tbl. 7 " for table 7, "SubTotal T.123  " for table 123.
  if (number < 100) {
    InformHandheld("SubTotal Tbl. %-2d%16s\aCOM", number, FormatMoney(total));
  } else {
    InformHandheld("SubTotal T.%-4d %16s\aCOM", number, FormatMoney(total));
  }
}
