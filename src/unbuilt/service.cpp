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
