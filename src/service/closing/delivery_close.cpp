/*
 * Finishes the delivery order found under the table's process, or does nothing when there is none.
 * The order either gets a run number or is locked, and the client's archive follows after the
 * commit.
 */
#include "service/closing/delivery_close.h"

#include "core/log.h"
#include "network/document_counters.h"
#include "service/delivery_orders.h"
#include "service/tables/mesa.h"
#include "tabledb/transaction.h"

void CloseDeliveryOrder(const Mesa& table, bool closes_on_terminal) {
  std::optional<DeliveryOrderRow> order = gtrldlvr.FindByKey(table.opening.process);
  if (!order) return;
  if (closes_on_terminal) {
    const std::optional<std::int64_t> distribution =
        GetCounterForCurrentSeries(kDeliveryRunCounter, 1);
    if (distribution) {
      UpdateDeliveryOrderRecord(table.opening.process, static_cast<int>(*distribution), 1);
    } else {
      LogMessage(LogClass::kDeliv, 1, "The delivery order of process %d got no number",
                 table.opening.process);
    }
  } else {
    // In this branch the order takes no run number.
    order->lock = true;
    if (!gtrldlvr.Update(*order) || !gtrldlvr.Save()) {
      LogMessage(LogClass::kDeliv, 1, "The delivery order of process %d could not be stored",
                 table.opening.process);
    }
  }
  // The table's client goes first, and the order's stands in when the table has none. The client
  // and lines are captured by value, because the archive runs later.
  const int client =
      table.opening.client_code != kNoClient ? table.opening.client_code : order->ccli;
  // Counted once the close is stored: a close that is dropped and made again counts once.
  AfterCommit([client, lines = table.lines] { SaveClientOrderArchive(client, lines); });
}
