// The Ingenico (HSBC) terminal's operator menu, its refund dialog and the window that waits for
// what the menu started.

#include "core/clock.h"
#include "core/error_queue.h"
#include "core/translation.h"
#include "payterm/ingenico_hsbc/ingenico_hsbc.h"
#include "payterm/link/payment_terminal_menu.h"
#include "screen/input.h"
#include "screen/keys.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "screen/window.h"

namespace {

// For a driver of another class the cast gives null, and no menu opens.
void ShowIngenicoHsbcMenu(DeviceDriver& driver) {
  if (auto* hsbc = dynamic_cast<Device0b070001*>(&driver)) hsbc->ShowOperatorMenu();
}

const PaymentTerminalMenuRegistration kMenu{kIngenicoHsbcType, ShowIngenicoHsbcMenu};

}  // namespace

void Device0b070001::ShowOperatorMenu() {
  // An ICT-220 prints and reports on its own.
  if (model() != Model::kIpp350) return;
  enum Command : CommandCode {
    kReport = 1,
    kRefund,
    kEndOfDay,
    kDuplicate,
    kXBalances,
    kZBalances,
  };
  // Declared outside the block, so that the choice outlives the menu window. The window is gone
  // before the operation starts and opens a window of its own.
  CommandCode pressed = kNoCommand;
  {
    Window window({20, 17, 23, 22}, "Ingenico HSBC");
    Botao report(window, {1, 1, 10, 6}, "Print\\Report\aTPA", kReport);
    Botao refund(window, {12, 1, 10, 6}, "Refund\aTPA", kRefund);
    Botao end_of_day(window, {1, 8, 10, 6}, "End of Day\aTPA", kEndOfDay);
    Botao duplicate(window, {12, 8, 10, 6}, "Duplicate\aTPA", kDuplicate);
    Botao x_balances(window, {1, 15, 10, 6}, "X Balances\aTPA", kXBalances);
    Botao z_balances(window, {12, 15, 10, 6}, "Z Balances\aTPA", kZBalances);
    while (pressed == kNoCommand && !ExitRequested()) pressed = window.Run({.exitable = true});
  }
  if (pressed == kNoCommand) return;
  // Tested after the button is pressed, not when the menu opens, because an operation may have
  // begun while the menu was open.
  if (!Idle()) {
    QueueErrorDialog(ErrorType::kHardware, TranslateText("Terminal busy. Try again later\aTPA"));
    return;
  }
  // Started here, the outcome is shown, not replied.
  front_office_ = false;
  switch (pressed) {
    case kReport:
      SelectReport();
      ShowWaitWindow("Waiting for report...\aTPA");
      break;
    case kRefund: ShowRefundDialog(); break;
    // No wait window is opened here. For the day and the balances, WaitForAnswer opens one when
    // the terminal has confirmed them and the report is fetched.
    case kEndOfDay: SelectEndOfDay(); break;
    case kDuplicate: SelectDuplicate(); break;
    case kXBalances: SelectXBalances(); break;
    case kZBalances: SelectZBalances(); break;
    default: break;
  }
}

void Device0b070001::ShowRefundDialog() {
  enum Command : CommandCode { kOk = 1, kCancel, kEdited };
  // Stays 0 unless Ok is pressed with an amount above zero, so 0 after the window means cancelled.
  double refund = 0;
  {
    Window window({18, 19, 25, 13}, "Electronic Refund (TPA)\aTPA");
    TextBox amount(
        window, {1, 1, 23}, "Amount\aTPA",
        {.format = FieldFormat::kAmount, .code = kEdited, .max_length = 6, .caption_width = 8});
    Botao ok(window, {13, 6, 11, 6}, "Ok", kOk, {Icon::kOk});
    Botao cancel(window, {1, 6, 11, 6}, "Cancel", kCancel, {Icon::kCancel}, key::kEscape);
    ok.SetEnabled(false);
    for (bool done = false; !done;) {
      switch (window.Run()) {
        case kOk:
          // Checked again although the button is disabled without an amount; nothing is taken and
          // the dialog stays open.
          if (amount.GetNumber() <= 0) break;
          refund = amount.GetNumber();
          done = true;
          break;
        case kCancel: done = true; break;
        default: break;
      }
      // Runs after every event, edits of the amount included, so the button follows what is in the
      // field.
      ok.SetEnabled(amount.GetNumber() > 0);
    }
  }
  if (refund <= 0) return;
  SelectRefund(refund);
  ShowWaitWindow("Refund...\aTPA");
}

void Device0b070001::ShowWaitWindow(std::string_view text) {
  const Ticks opened = TickClock();
  // A report that does not come within its wait is given up, and the terminal is free again.
  ShowTerminalWaitWindow(*this, wait_window_, text, kTerminalWaitHeading, [this, opened] {
    // The limit of 11 seconds holds for a report. A refund, and the ticket that follows it, gives
    // false here however long it takes, and its window ends when ClearOperation clears
    // wait_window_.
    if (operation_ != Operation::kReport || TickClock() - opened < kReportWait) return false;
    Reset();
    return true;
  });
}
