// The tables still open at the day close are closed in cash, each by the employee who opened it,
// unless it is kept open: with AUTFOR or a forced close, a table of an area that keeps its tables
// open at the day close, opened by an employee who clocks in at start. By hand each table is asked
// first; unattended, or in an area that imports its invoices by hand, an open table refuses the
// close.

#include "cash/cashier_startup.h"
#include "core/settings.h"
#include "core/translation.h"
#include "printing/request_origins.h"
#include "screen/message_dialog.h"
#include "service/tables/mesa.h"
#include "shop/area_options.h"
#include "shop/cashier_movements.h"
#include "shop/day_close_participants.h"
#include "shop/document_types.h"
#include "shop/fecho_mesa.h"
#include "tabledb/config_keys.h"

namespace {

bool CloseOpenTables(const DayClose& close) {
  const CloseMode mode = close.mode;
  const bool keep_automatic = IsConfigOn("AUTFOR") || mode == CloseMode::kForced;
  for (bool closed_one = true; closed_one;) {
    closed_one = false;
    std::vector<int> open;
    ForEachMesa([&](Mesa& table) {
      if (table.is_open() && !table.self_consumption) open.push_back(table.number());
    });
    for (const int number : open) {
      // Every wait may change the list, so the table is looked up again after each.
      Mesa* table = FindMesa(number);
      if (table == nullptr || !table->is_open()) continue;
      if (keep_automatic && table->AreaFlags2().Has(AreaOption2::kOpenTablesAtDayClose) &&
          FindConfigInt("EMPAUT", table->opening.opening_emp) == kOpensAtStartup) {
        continue;
      }
      if (mode == CloseMode::kAutomatic ||
          GetAreaOptionValue(table->area(), AreaSetting::kManualInvoiceImport, 0) != 0) {
        // One text, as sites' dictionaries translate it.
        QueueWarningDialog(TranslateText("Day can't be auto closed due to:\nOpened tables"));
        return false;
      }
      if (mode == CloseMode::kManual &&
          !AskOkCancel(TranslateText("Table %d is open. Do you want to close it?", number))) {
        return false;
      }
      table = FindMesa(number);
      if (table == nullptr || !table->is_open()) continue;
      if (table->RetryLockWhileShort(0) != 0) {
        CollectAutoCloseRefusal(ErrorType::kTableInUse, "Table being used by another terminal.",
                                mode);
        return false;
      }
      table = FindMesa(number);
      const FechoMesa record{.closing_emp = table->opening.opening_emp,
                             .origin = FindOriginForTerminal(false, POSTO),
                             .doc_type = static_cast<int>(DocumentType::kSaleTicket)};
      const bool closed = table->CloseAsPaymentTable(record, kCashPayMethod);
      if (Mesa* locked = FindMesa(number); locked != nullptr && locked->lock_count > 0) {
        locked->Unlock(true);
      }
      if (!closed) return false;
      closed_one = true;
    }
  }
  return true;
}

const DayCloseParticipant kOpenTables{DayCloseStage::kCloseOpenWork, "Open tables",
                                      CloseOpenTables};

}  // namespace
