#include "core/format.h"
#include "core/log.h"
#include "core/program_end.h"
#include "network/lock_client.h"
#include "service/tables/mesa.h"
#include "service/tables/table_image.h"

std::string TableLockName(int table_number) { return Format("MESA%d", table_number); }

int Mesa::RetryLockWhileShort(int hold_value) {
  if (detached) return 0;
  const std::string lock = TableLockName(number());
  LogMessage(LogClass::kDebug, 4, "Mesa::RetryLockWhileShort  locking %s", lock);
  if (::RetryLockWhileShort(lock, hold_value) != 0) return 1;
  if (lock_count == 1) {
    LogMessage(LogClass::kDebug, 4, "Table double locked %d", number());
    FatalError(Format("Table double locked %d", number()));
  }
  lock_count = 1;
  close_pending = false;  // The server has stored the last close: the holder stores again.
  // What the last holder stored, and so what a store that fails during this hold puts back.
  held_image = Pack();
  held_image_written = false;
  return 0;
}

bool Mesa::Unlock(bool store) {
  if (detached) return true;
  const bool stored = SaveAndNotify(store);
  NetReleaseLock(TableLockName(number()));
  lock_count = 0;
  held_image.reset();
  held_image_written = false;
  return stored;
}

int Mesa::LockStatus() const { return GetLockStatus(TableLockName(number())); }
