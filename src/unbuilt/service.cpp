// A terminal without the table service's screens: its modes are not available and no table is
// closed.

#include "core/format.h"
#include "screen/message_dialog.h"
#include "service/closing/multiple_close_screen.h"
#include "service/request_screen.h"
#include "service/table_choice.h"
#include "service/tables/mesa.h"
#include "service/video_window.h"

void RequestsMode() { ShowWarningDialog("Not available"); }
int RunRequestScreen(int, int, int, const ListaDetalhe*, bool) { return 0; }

// No video window: the graphical customer display shows its content nowhere.
void ShowDisplayContentWindow() {}

// Tables are closed one at a time.
void MultipleCloseScreen(int) { ShowWarningDialog("Not available"); }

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
