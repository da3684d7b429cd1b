// The bill and the partial payment of a table from a hand-held.

#include <optional>

#include "core/log.h"
#include "core/money.h"
#include "printing/current_date_time.h"
#include "service/closing/line_transfer.h"
#include "service/handhelds/handheld_command.h"
#include "service/handhelds/handheld_operation.h"
#include "service/tables/mesa.h"
#include "shop/business_day.h"
#include "shop/document_types.h"
#include "shop/exclusions.h"
#include "shop/fecho_mesa.h"
#include "tabledb/dictionary/cash.h"

namespace {

// The aux of a bill or a partial payment: the payment method, whether to print, and for a bill
// the people count.
constexpr int kMethodBits = 0x7f;
// The low seven bits hold the method, the next bit asks for print, and the eight bits above it
// hold the people. An aux of 0x0482 therefore reads as method 2, print, 4 people.
constexpr int kPrintBit = 0x80;
constexpr int kPeopleShift = 8;
constexpr int kPeopleBits = 0xff;
constexpr int kDefaultMethod = 1;

// The closing record of a close from the hand-held: printed as a cash sale, or a sale ticket.
FechoMesa HandheldClosing(int employee, int origin, bool printed) {
  return {
      .closing_emp = employee,
      .origin = origin,
      .device = kHandheldDevice,
      .doc_type = static_cast<int>(printed ? DocumentType::kCashSale : DocumentType::kSaleTicket),
      .doc_imp = static_cast<int>(printed ? DocPrint::kPrinted : DocPrint::kNotPrinted)};
}

// How a partial payment prints: nothing, a receipt, or a consultation of the part.
enum class PartPrint { kNone = 0, kReceipt = 1, kConsultation = 2 };

}  // namespace

// Until HoldForHandheld has given the table, a refusal simply returns and leaves the table as it
// was. After that the work goes through the held pointer, and the path must reach the Unlock at
// the end.
void HandheldBillRequest(Mesa& table, const RadioRequest& request, int employee) {
  const int number = table.number();
  if (!table.is_open()) {
    InformHandheld(" Table %d free\aCOM", number);
    return;
  }
  int method = request.aux & kMethodBits;
  // A method that is not in the file falls back to method 1. That one may be absent too, so the
  // row is still checked further down before it is used.
  if (!paymentmethod.ExistsByKey(method)) method = kDefaultMethod;
  const bool print = (request.aux & kPrintBit) != 0;
  if (print && !HandheldEmployeeMay(employee, AccessOption::kPrintReceipts)) {
    RefuseHandheld("Printing access denied.\aCOM");
    return;
  }
  if (IsAccessExcluded(ExcludedAccess::kCloseTables, table.area(), 0)) {
    RefuseHandheld("Billing access  denied.\aCOM");
    return;
  }
  if (!HandheldEmployeeMay(employee, AccessOption::kCloseOnRadioTerminal)) {
    InformHandheld(" Table %d used\aCOM", number);
    return;
  }
  const std::optional<PaymentMethodRow> method_row = paymentmethod.FindByKey(method);
  if (!method_row) {
    RefuseHandheld("Bill ignored:   invalid method.\aCOM");
    return;
  }
  Mesa* held = HoldForHandheld(table);
  if (held == nullptr) return;
  // A rate below 1e-6, zero included, counts as 1 to keep the division meaningful. At a rate of 2,
  // a total of 50.00 is shown as 25.00.
  const double rate = method_row->rate < 1e-6 ? 1 : method_row->rate;
  const std::string amount = FormatMoney(held->total() / rate);
  InformHandheld("Bill table %-3d  %16s\aCOM", number, amount);
  const int people = (request.aux >> kPeopleShift) & kPeopleBits;
  // Zero means that the request gave no count, so the number of persons already on the table
  // stays. The count is set before the close.
  if (people != 0) held->opening.persons = people;
  // The area's option prints a receipt even when the hand-held did not ask for one. The access
  // check above looks only at the print bit.
  const bool printed = print || held->AreaFlags().Has(AreaOption::kReceiptOnClosing);
  const bool closed = held->CloseAsPaymentTable(
      HandheldClosing(employee, HandheldOrigin(request), printed), method);
  // The amount was already announced before the close was tried, so a failed close sends this
  // second text after it.
  if (!closed) RefuseHandheld("Bill error      %16s\aCOM", amount);
  held->Unlock(!closed);
}

// The asked lines move into a working copy, which is closed as a payment of its own while the
// table keeps the rest. Method, print kind and rights are settled first, because from the move
// onwards a failure has to restore the table.
void HandheldPartialPayment(Mesa& table, const RadioRequest& request, std::vector<RadioPair> items,
                            int employee) {
  Mesa part = WorkingCopy(table, false);

  int method = request.aux & kMethodBits;
  const std::optional<PaymentMethodRow> asked = paymentmethod.FindByKey(method);
  // A method that is missing or not meant for payment becomes method 1, which is then read and
  // tested in the same way before the hold.
  if (!asked || !asked->forpay) method = kDefaultMethod;
  const std::optional<PaymentMethodRow> method_row = paymentmethod.FindByKey(method);

  PartPrint kind = (request.aux & kPrintBit) != 0 ? PartPrint::kReceipt : PartPrint::kNone;
  const AreaRow area = table.Area();
  // The area can change what the print bit asked for. Its sub-total option turns an asked print
  // into a consultation, unless the refund option is set. Its receipt option comes last and wins
  // over both, even when no print was asked.
  if (area.mloc_autf.Has(AreaOption::kSubtotalOnPartialPayment) && kind != PartPrint::kNone &&
      !area.mloc_aut2.Has(AreaOption2::kRefund)) {
    kind = PartPrint::kConsultation;
  }
  if (area.mloc_autf.Has(AreaOption::kReceiptOnPartialPayment)) kind = PartPrint::kReceipt;

  if (!HandheldEmployeeMay(employee, AccessOption::kCloseOnRadioTerminal)) {
    RefuseHandheld("Billing access  denied.\aCOM");
    return;
  }
  // Tested after the area's options, so a receipt that the area adds needs the employee's print
  // right too.
  if (kind != PartPrint::kNone && !HandheldEmployeeMay(employee, AccessOption::kPrintReceipts)) {
    RefuseHandheld("Printing access denied.\aCOM");
    return;
  }
  // Checked before any line leaves the table, which would otherwise lose them unpaid.
  if (!method_row || !method_row->forpay) {
    RefuseHandheld("Bill ignored:   invalid method.\aCOM");
    return;
  }

  // The table is held from the move to the close, and stored without the lines only once they
  // are paid.
  Mesa* held = HoldForHandheld(table);
  if (held == nullptr) return;
  const int origin = HandheldOrigin(request);
  const MoveLinesResult moved = MoveHandheldItems(*held, part, items, employee);
  part.RecomputeTotal();
  // On a refusal MoveHandheldItems has already restored both tables and told the hand-held, so
  // only the lock is left to release.
  if (moved == MoveLinesResult::kRefused) {
    held->Unlock(false);
    return;
  }
  if (moved == MoveLinesResult::kSomeNotFound) {
    // With no line in the part there is nothing to pay: the table is put back and let go. If the
    // part has lines, the payment carries on with them after the error text.
    if (part.lines.empty()) {
      RefuseHandheld("Payment error:  invalid article.\aCOM");
      held->PutBackAsStored();
      held->Unlock(false);
      return;
    }
    RefuseHandheld("Bill error      %16s\aCOM", FormatMoney(part.total()));
  } else {
    InformHandheld("Partial bill    %16s\aCOM", FormatMoney(part.total()));
  }

  RefreshCurrentDateTime();
  if (kind == PartPrint::kConsultation) {
    part.PrintConsultation(employee, origin, held->opening.client_code, GetLogicDate(), method, 0,
                           nullptr);
  }
  // Only a receipt counts as printed here. After a consultation the record says sale ticket, not
  // printed, just as with no print at all.
  const FechoMesa record = HandheldClosing(employee, origin, kind == PartPrint::kReceipt);
  if (!held->ClosePartAsPayment(record, part, method)) {
    RefuseHandheld("Bill error      %16s\aCOM", FormatMoney(part.total()));
    // Brings the moved lines back, so that the Unlock below, shared by both outcomes, lets the
    // table go with them. After a successful close the table goes without them.
    held->PutBackAsStored();
  }
  held->Unlock(true);
  part.Clear();
}
