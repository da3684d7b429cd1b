/*
 * Keeps a table locked for the life of a hold, and unlocks it only if the hold itself took the
 * lock.
 */
#include "service/closing/table_hold.h"

#include "core/settings.h"
#include "printing/request_origins.h"
#include "screen/message_dialog.h"
#include "service/tables/mesa.h"

int ThisTerminalOrigin() { return FindOriginForTerminal(false, POSTO); }

TableHold::TableHold(Mesa& table, bool already_locked) : table_(table) {
  if (already_locked) {
    held_ = true;
    return;
  }
  if (table.RetryLockWhileShort(0) != 0) {
    ShowErrorDialog(ErrorType::kTableInUse, "Table being used by another terminal.");
    return;
  }
  held_ = true;
  owned_ = true;
}

TableHold::~TableHold() { Release(true); }

void TableHold::Release(bool store) {
  if (owned_) table_.Unlock(store);
  // Cleared so that the destructor does not unlock again after an early Release.
  owned_ = false;
  held_ = false;
}
