/*
 * Splits an open table in two copies, lets the employee move lines between them, and takes payment
 * for the part. The part is opened as a table of its own, so the ordinary payment screens can work
 * on it and fill the closing record. The real table is not written until the payment is accepted;
 * then it takes over the rest and sends the part as a document. If sending fails, the table gets
 * back the content it had just before.
 */
#include "service/closing/partial_payment_screen.h"

#include <optional>

#include "screen/message_dialog.h"
#include "screen/widgets.h"
#include "service/closing/line_transfer.h"
#include "service/closing/payment_screen.h"
#include "service/closing/table_hold.h"
#include "service/closing/transfer_buttons_screen.h"
#include "service/request/line_list_screen.h"
#include "service/tables/mesa.h"
#include "shop/fecho_mesa.h"
#include "tabledb/dictionary/people.h"

namespace {

enum Command : CommandCode { kOk = 5, kCancel = 6 };

constexpr ButtonFace kOkFace = ButtonFace{Icon::kOk};
constexpr ButtonFace kCancelFace = ButtonFace{Icon::kCancel};

// Runs the payment screen for the part until it closes or is cancelled; "Advanced" pays the part
// in several lines, as it pays a whole table.
bool PayPart(Mesa& part, const EmployeeRow& employee, FechoMesa& record) {
  switch (PaymentScreen(part, employee, record, {}, true)) {
    case PaymentResult::kClosed: return true;
    case PaymentResult::kCancelled: return false;
    case PaymentResult::kAdvanced: break;
  }
  // Reached only through "Advanced". The same record is filled by whichever of the two screens
  // closes the part.
  return SplitPaymentScreen(part, employee, record, {}, true) == SplitPaymentResult::kClosed;
}

}  // namespace

int PartialPaymentScreen(Mesa& table, int employee_code, bool lock) {
  const auto employee = gtrlmemp.FindByKey(employee_code);
  if (!employee) {
    ShowErrorDialog(ErrorType::kAccess, "Must specify employee.");
    return 0;
  }
  if (!table.is_open()) return 0;
  Mesa rest = WorkingCopy(table, true);
  Mesa part = WorkingCopy(table, false);
  // Lives until the function returns, so each early return below also ends the hold.
  std::optional<TableHold> hold;
  if (lock) {
    hold.emplace(table);
    if (!hold->held()) return 0;
  }

  Window window({7, 7, 51, 40}, "Partial Payment");
  window.Centre();
  Lista& left = window.Add<Lista>({1, 1, 20, 27}, "Consumption");
  Lista& right = window.Add<Lista>({29, 1, 21, 27}, "Partial Payment");
  left.SetStyle(ListStyle::kAmounts);
  right.SetStyle(ListStyle::kAmounts);
  TransferButtons buttons(window, {22, 1}, "Qt.");
  TextBox& rest_total = window.Add<TextBox>(
      {1, 28, 20}, "Total",
      TextBoxOptions{.format = FieldFormat::kAmount, .editable = false, .caption_width = 6});
  TextBox& part_total = window.Add<TextBox>(
      {29, 28, 21}, "Total",
      TextBoxOptions{.format = FieldFormat::kAmount, .editable = false, .caption_width = 6});
  window.Add<Botao>({29, 33, 10, 6}, "Cancel", kCancel, kCancelFace, key::kEscape);
  window.Add<Botao>({40, 33, 10, 6}, "OK", kOk, kOkFace, key::kEnter);
  const bool hide_marked = false;
  ShowTableLines(&left, rest, hide_marked);

  for (;;) {
    // Lines may have moved in the pass before, so both totals are worked out again before they are
    // shown.
    rest.RecomputeTotal();
    part.RecomputeTotal();
    rest_total.SetNumber(rest.total());
    part_total.SetNumber(part.total());
    const CommandCode command = window.Run();
    if (buttons.Transfer(command, &left, &right, rest, part)) continue;
    if (command == kCancel) return 0;
    // OK with nothing moved ends the screen without a payment, as Cancel does.
    if (command == kOk && !part.lines.empty()) break;
    if (command == kOk) return 0;
  }
  window.hide();

  // The part is opened under the employee who opened the table, not the one taking the payment.
  if (!part.Open(table.opening.opening_emp, 0, 0)) return 0;
  part.state.subtotal_printed = table.state.subtotal_printed;
  part.opening.persons = 1;
  // With nothing left on the table, its cancellations go with the part, or no document has them.
  if (rest.lines.empty()) {
    // The list that was moved from is emptied explicitly, so that the rest surely holds none of
    // the cancellations when it is copied to the table.
    part.cancellations = std::move(rest.cancellations);
    rest.cancellations.FreeLines();
  }
  rest.NumberSecondListLines();
  part.NumberSecondListLines();
  rest.RecomputeTotal();
  part.RecomputeTotal();
  FechoMesa record;
  // Until here only the copies have changed, so a cancelled payment needs nothing undone.
  if (!PayPart(part, *employee, record)) return 0;
  // The payment screen writes its persons box to the part, so the number is known only now. A
  // table of 4 with a part of 1 keeps 3, and a part with more persons than the table leaves 0.
  rest.opening.persons = std::max(0, rest.opening.persons - part.opening.persons);
  const AreaRow area = table.Area();
  if (area.mloc_autf.Has(AreaOption::kSubtotalOnPartialPayment) &&
      !area.mloc_aut2.Has(AreaOption2::kRefund)) {
    part.PrintSubtotal(employee_code, false, ThisTerminalOrigin());
  }
  // The table keeps what it had when the part could not be sent.
  Mesa before = WorkingCopy(table, true);
  // The table must already hold just the rest when the part is closed from it.
  rest.CopyTo(table);
  if (!table.ClosePartAsPayment(record, part, 0)) {
    before.CopyTo(table);
    return 0;
  }
  return 1;
}
