// A terminal without the table service's screens: its modes are not available, no table can be
// chosen and no table closed.

#include "core/format.h"
#include "screen/message_dialog.h"
#include "service/request_screen.h"
#include "service/table_choice.h"
#include "service/table_map_screen.h"
#include "service/tables/mesa.h"
#include "service/video_window.h"

void TableMapMode() { ShowWarningDialog("Not available"); }
void RequestsMode() { ShowWarningDialog("Not available"); }
int RunRequestScreen(int, int, int, const ListaDetalhe*, bool) { return 0; }
// No table can be chosen.
int ChooseTable(int, bool, int* auto_pick, int*) {
  if (auto_pick != nullptr) *auto_pick = 0;
  return -1;
}

// No video window: the graphical customer display shows its content nowhere.
void ShowDisplayContentWindow() {}

// No minimum-charge products and no reservations to warn about.
double Mesa::MinimumChargeValue() const { return 0; }
std::optional<std::string> ReservationWarning(int) { return std::nullopt; }

// Without consultation printing and the closing of tables, nothing is printed and a table that
// should close stays open.
void Mesa::PrintConsultation(int, int, int, DayNumber, int, double, const ListaDetalhe*) {}
bool Mesa::CloseAsPaymentTable(const FechoMesa&, int) { return false; }
double Mesa::CloseWithPayment(const EmployeeRow&, bool, bool* cancelled, double* change) {
  if (cancelled != nullptr) *cancelled = true;
  if (change != nullptr) *change = 0;
  return opening.total;
}
void Mesa::PrintSubtotal(int, bool, int) {}

// Without unique codes, a template's UID tag prints its DEFAULT.

#include "service/unique_codes.h"

std::optional<std::string> ComposeUidCode(const UidFields&, std::string_view) {
  return std::nullopt;
}
