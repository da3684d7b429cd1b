#include "service/reservations/meal_reservation_table.h"

#include "network/lock_client.h"
#include "tabledb/transaction.h"

bool ChangeMealReservations(const std::function<bool()>& change) {
  bool stored = false;
  // A reservation's request is registered already: it waits for another terminal's change to end
  // rather than go unrecorded.
  const bool held = ChangeUnderLock(
      kMealReservationsLock,
      [&] {
        Transaction transaction;
        stored = change() && gtrltres.Save() && transaction.Commit();
      },
      HolderWait::kUntilReleased);
  return held && stored;
}
