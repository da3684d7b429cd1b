// A terminal without the table service's last pieces: no video window, no unique codes and no
// ticket campaigns.

#include "core/format.h"
#include "service/tables/mesa.h"
#include "service/video_window.h"

// No video window: the graphical customer display shows its content nowhere.
void ShowDisplayContentWindow() {}

// Without unique codes, a template's UID tag prints its DEFAULT.

#include "service/unique_codes.h"

std::optional<std::string> ComposeUidCode(const UidFields&, std::string_view) {
  return std::nullopt;
}

// Without ticket campaigns no document prints a campaign ticket.
#include "service/ticket_campaigns.h"

void PrintCampaignTicket(PrintJob&, int, double) {}
// Without ticket campaigns there is nothing to report.

#include "service/ticket_campaign_report.h"

void WriteTicketCampaignReport(DayNumber) {}

#include "shop/day_close_participants.h"

namespace {
const DayCloseParticipant kCampaignReport{DayCloseStage::kTerminalsTold, "Ticket campaign report",
                                          [](const DayClose& close) {
                                            WriteTicketCampaignReport(close.day);
                                            return true;
                                          }};
}  // namespace

// Without bookings no product is a booking product and there is nothing to record.

#include "service/reservations/daily_reservations.h"

bool IsBookingProduct(int) { return false; }
int ResolveReservationClient(int, const ListaDetalhe&, int&) { return 0; }
double HandleReservationProduct(int, double&, ListaDetalhe&, int&, const Mesa&, int) { return 0; }
bool RecordDailyReservation(const ListaDetalhe&, int&) { return false; }
// No meal reservations are booked, so there are none to export.
void ExportDailyReservations() {}
