#include "service/reservations/meal_reservation_table.h"

#include "core/error_queue.h"
#include "core/translation.h"
#include "network/lock_client.h"
#include "tabledb/transaction.h"

bool ChangeMealReservations(const std::function<bool()>& change) {
  bool stored = false;
  const bool held = ChangeUnderLock(kMealReservationsLock, [&] {
    Transaction transaction;
    stored = change() && gtrltres.Save() && transaction.Commit();
  });
  if (!held) {
    QueueErrorDialog(ErrorType::kReservation,
                     TranslateText("The meal reservations were being changed on another "
                                   "terminal: this change of them was not stored."));
  }
  return stored;
}
