// A terminal without the table service's last pieces.

#include "core/format.h"
#include "screen/message_dialog.h"
#include "service/tables/mesa.h"

// Without bookings no product is a booking product and there is nothing to record.

#include "service/reservations/daily_reservations.h"

bool IsBookingProduct(int) { return false; }
int ResolveReservationClient(int, const ListaDetalhe&, int&) { return 0; }
double HandleReservationProduct(int, double&, ListaDetalhe&, int&, const Mesa&, int) { return 0; }
bool RecordDailyReservation(const ListaDetalhe&, int&) { return false; }
// No meal reservations are booked, so there are none to export.
void ExportDailyReservations() {}

#include "service/delivery.h"

// Without home delivery there is nothing to distribute.
void DeliveryDistributeScreen(int) { ShowWarningDialog("Not available"); }

// Without home delivery no client is chosen for a delivery and none is another site's.

std::optional<int> DeliveryOrderForTable(Mesa&) {
  ShowWarningDialog("Not available");
  return std::nullopt;
}
bool IsRemoteDeliveryClient(int) { return false; }
void SendDeliveryRequestRemotely(Mesa&, const ListaDetalhe&, int, int) {}

// Without home delivery there is no delivery order to fill and no order archive to keep.
#include "service/delivery_orders.h"

void UpdateDeliveryOrderRecord(DeliveryOrderRow&, const Mesa&, int) {}
void SaveClientOrderArchive(int, const ListaDetalhe&) {}
