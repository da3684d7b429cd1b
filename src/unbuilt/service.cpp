// A terminal without the table service's screens: its modes are not available and no table is
// closed through the payment screens.

#include "core/format.h"
#include "screen/message_dialog.h"
#include "service/closing/cancel_lines_screen.h"
#include "service/closing/close_checks.h"
#include "service/closing/invoice_minimum.h"
#include "service/closing/multiple_close_screen.h"
#include "service/closing/offer_screen.h"
#include "service/closing/transfer_table_screen.h"
#include "service/keyboard_requests_screen.h"
#include "service/tables/mesa.h"
#include "service/video_window.h"

void KeyboardRequestsScreen(int) { ShowWarningDialog("Not available"); }

// No video window: the graphical customer display shows its content nowhere.
void ShowDisplayContentWindow() {}

// Tables are closed one at a time.
void MultipleCloseScreen(int) { ShowWarningDialog("Not available"); }

// Without the payment screens a table that should close stays open.
double Mesa::CloseWithPayment(const EmployeeRow&, bool, bool* cancelled, double* change) {
  if (cancelled != nullptr) *cancelled = true;
  if (change != nullptr) *change = 0;
  return opening.total;
}

// Without unique codes, a template's UID tag prints its DEFAULT.

#include "service/unique_codes.h"

std::optional<std::string> ComposeUidCode(const UidFields&, std::string_view) {
  return std::nullopt;
}

// Without the screens that move lines, none of them opens.
void TransferTableScreen(Mesa&, const EmployeeRow&) { ShowWarningDialog("Not available"); }
void CancelLinesScreen(Mesa&, int) { ShowWarningDialog("Not available"); }
void SelectiveSubtotalScreen(Mesa&, int) { ShowWarningDialog("Not available"); }
void OfferScreen(Mesa&, int) { ShowWarningDialog("Not available"); }

// Without the payment rules no refund can be checked against its purchase, and no fiscal data is
// taken, so nothing that needs them is closed.
int CheckRefundAgainstPurchase(const Mesa& table, const ListaDetalhe&, std::string&, std::string&,
                               int&) {
  if (!table.AreaFlags2().Has(AreaOption2::kRefund)) return 0;
  ShowWarningDialog("Not available");
  return -1;
}
bool AskFiscalDataForClose(Mesa&, FechoMesa&) { return false; }

// Without client discounts the lines keep their prices.
void Mesa::ApplyClientDiscounts(int) {}

// Without ticket campaigns no document prints a campaign ticket.
#include "service/ticket_campaigns.h"

void PrintCampaignTicket(PrintJob&, int, double) {}
