// The Ingenico Unicre terminal's operator menu, its refund dialog and the window that waits for
// what the menu started.

#include "core/error_queue.h"
#include "core/money.h"
#include "core/text.h"
#include "core/translation.h"
#include "payterm/ingenico_unicre/unicre.h"
#include "payterm/link/payment_terminal_menu.h"
#include "screen/input.h"
#include "screen/keys.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "screen/window.h"

namespace {

// Links the type number to ShowOperatorMenu(), so the menu opens for terminals of this type.
const PaymentTerminalMenuRegistration kMenu{kUnicreType, ShowOperatorMenuOf<Device0b090001>};

}  // namespace

void Device0b090001::ShowOperatorMenu() {
  // The buttons are passed without codes, so these values have to follow their order: 1 for the
  // reconciliation, 2 for the last receipt, 3 for the refund.
  enum Command : CommandCode { kReconciliation = 1, kLastReceipt, kRefund };
  constexpr std::string_view kButtons[] = {"Print\\Reconciliation\aTPA", "Print\\Last Receipt\aTPA",
                                           "Refund\aTPA"};
  const CommandCode pressed = ChooseFromTerminalMenu({15, 21, 34, 9}, "Ingenico", kButtons);
  // Nothing is selected when the menu is left without a choice or when StartFromMenu() refuses.
  if (pressed == kNoCommand || !StartFromMenu()) return;
  switch (pressed) {
    case kReconciliation:
      // Selecting comes before waiting: the window waits for the running operation to end, so
      // there must be one by then.
      SelectReconciliation();
      ShowWaitWindow("Print Reconciliation...\aTPA");
      break;
    case kLastReceipt:
      SelectLastReceipt();
      ShowWaitWindow("Print Last Receipt...\aTPA");
      break;
    case kRefund: ShowRefundDialog(); break;
    default: break;
  }
}

void Device0b090001::ShowWaitWindow(std::string_view text) {
  // The flag passed here is the one the constructor gave to the base class, and
  // operation_in_progress() reads it.
  ShowTerminalWaitWindow(*this, in_progress_, text);
}

void Device0b090001::ShowRefundDialog() {
  enum Command : CommandCode { kOk = 1, kCancel, kAmount, kDate, kTime, kNumber };
  // Declared outside the block so that it survives the window. The block's end closes the window
  // before EndRefundDialog() runs.
  bool refund = false;
  {
    Window window({18, 11, 27, 28}, "Electronic Refund (TPA)\aTPA");
    TextBox amount(
        window, {1, 1, 25}, "Amount\aTPA",
        {.format = FieldFormat::kAmount, .code = kAmount, .max_length = 6, .caption_width = 8});
    TextBox authorisation(
        window, {1, 5, 25}, "Authorisation Number\aTPA",
        {.format = FieldFormat::kInteger, .code = kNumber, .max_length = 6, .caption_width = 16});
    TextBox audit(
        window, {1, 9, 25}, "Audit Number\aTPA",
        {.format = FieldFormat::kInteger, .code = kNumber, .max_length = 6, .caption_width = 16});
    TextBox date(window, {1, 14, 12}, "Date",
                 {.format = FieldFormat::kDate, .code = kDate, .max_length = 8});
    TextBox time(window, {14, 14, 12}, "Time",
                 {.format = FieldFormat::kTime, .code = kTime, .max_length = 6});
    Botao ok(window, {14, 21, 12, 6}, "Ok", kOk, {Icon::kOk});
    Botao cancel(window, {1, 21, 12, 6}, "Cancel", kCancel, {Icon::kCancel}, key::kEscape);
    // A refund needs an amount above zero and all four other fields, since each of them becomes a
    // part of the request.
    const auto complete = [&] {
      return amount.GetNumber() > 0 && !StrIsBlank(date.text()) && !StrIsBlank(time.text()) &&
             !StrIsBlank(authorisation.text()) && !StrIsBlank(audit.text());
    };
    refund = RunRefundWindow(window, ok, complete);
    if (refund) {
      // The parts are cut out by position, day first and with one separator character between
      // them. "31/12/2024" gives 31, 12 and 2024 % 100 = 24; "14:05:09" gives 14, 5 and 9. The
      // amount is rounded after the multiplication, so 12.34 becomes 1234 cents. A change of the
      // boxes' text format would shift these positions.
      const std::string day = date.text();
      const std::string hour = time.text();
      // The year's last two digits, whether the box writes two or four.
      SelectRefund({.cents = RoundToInt(amount.GetNumber() * 100),
                    .audit = audit.GetInt(),
                    .authorisation = authorisation.GetInt(),
                    .year = SibsDigitsAt(day, 6, 4) % 100,
                    .month = SibsDigitsAt(day, 3, 2),
                    .day = SibsDigitsAt(day, 0, 2),
                    .hour = SibsDigitsAt(hour, 0, 2),
                    .minute = SibsDigitsAt(hour, 3, 2),
                    .second = SibsDigitsAt(hour, 6, 2)});
    }
  }
  // Called after a cancelled dialog too, with false. By then an accepted refund has already been
  // selected for the next poll.
  EndRefundDialog(refund);
}
