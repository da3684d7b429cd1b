// The Netpay terminal's operator menu and its payment and refund dialogs.

#include "core/dates.h"
#include "core/format.h"
#include "core/translation.h"
#include "payterm/link/payment_terminal_menu.h"
#include "payterm/netpay/netpay.h"
#include "screen/keys.h"
#include "screen/message_dialog.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "screen/window.h"

namespace {

// Shows the Netpay operator menu and turns a choice into a request on the driver. kMenu ties the
// terminal type to ShowOperatorMenu, which takes a single command, hides its window and then asks
// for confirmation, opens a dialog or calls the driver directly. The two dialogs collect their
// fields and hand them to SelectPurchase or SelectRefund. What the Select calls return is dropped
// here, so this code shows nothing about how a request ends.
enum DialogCommand : CommandCode { kCancel = 1, kOk = 2 };

// The boxes have their caption at their side, so that they stand four rows apart.
constexpr int kCaptionCells = 9;

void PaymentDialog(Device0b010001& netpay) {
  Window window({20, 10, 23, 14}, "Netpay Payment");
  TextBox amount(
      window, {1, 1, 21}, "Amount",
      {.format = FieldFormat::kAmount, .max_length = 10, .caption_width = kCaptionCells});
  Botao cancel(window, {1, 6, 10, 7}, "Cancel", kCancel, {Icon::kCancel}, key::kEscape);
  Botao ok(window, {12, 6, 10, 7}, "OK", kOk, {Icon::kOk});
  for (;;) {
    switch (window.Run()) {
      case kCancel: return;
      case kOk:
        // A zero amount closes the dialog just as Cancel does, with no request to the terminal.
        if (amount.GetNumber() != 0) static_cast<void>(netpay.SelectPurchase(amount.GetNumber()));
        return;
      default: break;
    }
  }
}

void RefundDialog(Device0b010001& netpay) {
  Window window({20, 10, 23, 26}, "Netpay Refund");
  TextBox amount(
      window, {1, 1, 21}, "Amount",
      {.format = FieldFormat::kAmount, .max_length = 10, .caption_width = kCaptionCells});
  TextBox tml(window, {1, 5, 21}, "TML",
              {.format = FieldFormat::kInteger, .max_length = 8, .caption_width = kCaptionCells});
  TextBox date(window, {1, 9, 21}, "Date",
               {.format = FieldFormat::kDate, .max_length = 10, .caption_width = kCaptionCells});
  TextBox code(window, {1, 13, 21}, "Auth. Code",
               {.max_length = 6, .caption_width = kCaptionCells});
  Botao cancel(window, {1, 18, 10, 7}, "Cancel", kCancel, {Icon::kCancel}, key::kEscape);
  Botao ok(window, {12, 18, 10, 7}, "OK", kOk, {Icon::kOk});
  for (;;) {
    switch (window.Run()) {
      case kCancel: return;
      case kOk: {
        if (amount.GetNumber() == 0) return;
        std::string original;
        // An empty date box leaves original empty rather than formatting a day nobody entered; 5
        // March 2024 becomes "20240305".
        if (!date.text().empty()) {
          const PackedDate day = DayNumberToDate(date.GetDate());
          original = Format("%04d%02d%02d", day.year, day.month, day.day);
        }
        static_cast<void>(
            netpay.SelectRefund(amount.GetNumber(), tml.GetInt(), original, code.text()));
        return;
      }
      default: break;
    }
  }
}

const PaymentTerminalMenuRegistration kMenu{kNetpayType, ShowOperatorMenuOf<Device0b010001>};

}  // namespace

void Device0b010001::ShowOperatorMenu() {
  // kSessionClose and the dialogs' kCancel are both 1; a window's result is read by its own
  // switch, so the values don't meet.
  enum Command : CommandCode { kSessionClose = 1, kRefund, kPayment, kReprint };
  Window window({9, 22, 45, 8}, "Netpay");
  Botao close(window, {1, 1, 10, 6}, "Session\\Close", kSessionClose);
  Botao refund(window, {12, 1, 10, 6}, "Refund", kRefund);
  Botao payment(window, {23, 1, 10, 6}, "Payment", kPayment);
  Botao reprint(window, {34, 1, 10, 6}, "Reprint", kReprint);
  // A press ends the loop, and so does a program exit; on exit without a press, pressed is still
  // kNoCommand and the switch below does nothing.
  CommandCode pressed = kNoCommand;
  while (pressed == kNoCommand && !ExitRequested()) pressed = window.Run({.exitable = true});
  // Hidden before the switch so that the menu does not stay up beside the question or dialog that
  // follows; the object itself lives until the method returns.
  window.hide();
  switch (pressed) {
    case kSessionClose:
      if (AskOkCancel("Are you sure you want to close Netpay session?")) {
        static_cast<void>(SelectAccountClose());
      }
      break;
    case kRefund: RefundDialog(*this); break;
    case kPayment: PaymentDialog(*this); break;
    case kReprint: static_cast<void>(SelectReprint()); break;
    default: break;
  }
}
