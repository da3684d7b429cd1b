// Closing a table from the screens: the checks, the lock, the area's closing products and the
// payment screens, then the close sent to the server.

#include "core/settings.h"
#include "network/dispatch.h"
#include "network/employees/clock_state.h"
#include "screen/message_dialog.h"
#include "service/closing/partial_payment_screen.h"
#include "service/closing/payment_rules.h"
#include "service/closing/payment_screen.h"
#include "service/closing/table_division_screen.h"
#include "service/closing/table_hold.h"
#include "service/tables/automatic_products.h"
#include "service/tables/mesa.h"
#include "shop/cashier_sessions.h"
#include "shop/fecho_mesa.h"
#include "tabledb/dictionary/cash.h"
#include "tabledb/dictionary/people.h"

namespace {

enum class Outcome { kCancelled, kClosed, kSentByPart };

// The payment screens and where they lead.
Outcome RunPaymentScreens(Mesa& table, const EmployeeRow& employee, FechoMesa& record) {
  const std::vector<MobilePayRow> wallet = TableWalletPayments(table);
  switch (PaymentScreen(table, employee, record, wallet)) {
    case PaymentResult::kClosed: return Outcome::kClosed;
    case PaymentResult::kCancelled: return Outcome::kCancelled;
    case PaymentResult::kAdvanced: break;
  }
  switch (SplitPaymentScreen(table, employee, record, wallet)) {
    case SplitPaymentResult::kClosed: return Outcome::kClosed;
    case SplitPaymentResult::kCancelled: return Outcome::kCancelled;
    case SplitPaymentResult::kMultiple:
      return AskDivisionParts(table, employee) != 0 ? Outcome::kSentByPart : Outcome::kCancelled;
    case SplitPaymentResult::kPartial:
      return PartialPaymentScreen(table, employee.code, false) != 0 ? Outcome::kSentByPart
                                                                    : Outcome::kCancelled;
  }
  return Outcome::kCancelled;
}

// A close is stored, or refused, before the source tables of its closing products give up their
// lines, so that a kill in between leaves the lines on both rather than on neither. Here on the
// server its message waits in the queue; another terminal's close reaches the server ahead of
// the source tables' store, on the same connection.
void LetTheCloseBeStored(const ListaTransf& transfers) {
  if (!transfers.transfers.empty() && IsServerTerminal()) WaitNetworkQueueClear();
}

}  // namespace

double Mesa::CloseWithPayment(const EmployeeRow& employee, bool already_locked, bool* cancelled,
                              double* change) {
  if (cancelled != nullptr) *cancelled = true;
  if (change != nullptr) *change = 0;
  if (!is_open()) {
    ShowErrorDialog(ErrorType::kAccess, "Table is closed.");
    return 0;
  }
  if (!IsEmployeeClockedIn(employee.code)) {
    ShowErrorDialog(ErrorType::kInternal, "Employee has not clocked-in.");
    return 0;
  }
  const int terminal = POSTO;
  if (!IsCashierAvailableToEmployee(employee.code, GetEmployeeCashier(employee.code, &terminal),
                                    true)) {
    return total();
  }
  TableHold hold(*this, already_locked);
  if (!hold.held()) return 0;

  // The closing products stay only if the table closes: a new attempt would charge them again.
  // The source tables that they come from stay held, unchanged, until the close is stored.
  const ListaDetalhe lines_before = lines;
  const double total_before = opening.total;
  ListaDetalhe closing_products;
  ListaTransf transfers;
  if (AddAutomaticProducts(TableEvent::kClosing, closing_products, area(), employee.code, *this,
                           transfers) == RequestResult::kOk &&
      !closing_products.empty() &&
      AddRequest(closing_products, employee.code, 0, ThisTerminalOrigin(), 0, true,
                 RequestStorage::kProvisional, &transfers) == RequestResult::kOk) {
    NotifyWatches();
  } else {
    ReleaseSourceTables(transfers);
  }
  const auto drain_sources = [&] {
    static_cast<void>(ApplySourceTableTransfers(*this, transfers, employee.code, false));
  };
  const auto take_closing_products_off = [&] {
    ReleaseSourceTables(transfers);
    lines = lines_before;
    opening.total = total_before;
    RecomputeTotal();
  };

  FechoMesa record;
  const Outcome outcome = RunPaymentScreens(*this, employee, record);
  const double value = total();
  if (outcome == Outcome::kCancelled) {
    take_closing_products_off();
    return value;
  }
  if (outcome == Outcome::kSentByPart) {
    // The division or the part sent its own close; what stays open is stored.
    LetTheCloseBeStored(transfers);
    drain_sources();
    hold.Release(is_open());
    if (cancelled != nullptr) *cancelled = false;
    return value;
  }
  if (change != nullptr) *change = record.change;
  if (!CloseAsPaymentTable(record, 0)) {
    take_closing_products_off();
    return value;
  }
  LetTheCloseBeStored(transfers);
  if (is_open()) {
    // The server refused the close: the bill is as stored, without its closing products.
    ReleaseSourceTables(transfers);
  } else {
    drain_sources();
    if (cancelled != nullptr) *cancelled = false;
  }
  hold.Release(false);
  return value;
}
