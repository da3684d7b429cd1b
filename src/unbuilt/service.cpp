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

// Without the closing runs no delivered order is recorded.
#include "service/delivery_orders.h"

void UpdateDeliveryOrderRecord(int, int, int) {}
