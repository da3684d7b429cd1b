// The Ingenico terminal's operator menu, its refund dialog and the window that waits for a period
// operation or a refund.

#include "core/error_queue.h"
#include "core/money.h"
#include "core/text.h"
#include "core/translation.h"
#include "payterm/ingenico_sibs/ingenico.h"
#include "payterm/link/payment_terminal_menu.h"
#include "screen/input.h"
#include "screen/keys.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "screen/window.h"

namespace {

const PaymentTerminalMenuRegistration kMenu{kIngenicoType, ShowOperatorMenuOf<Device0b030001>};

}  // namespace

void Device0b030001::ShowOperatorMenu() {
  // The values follow the order of kButtons, beginning at 1, so a new button needs its command in
  // the same position.
  enum Command : CommandCode { kOpen = 1, kClose, kRefund };
  constexpr std::string_view kButtons[] = {"Open\\Period\aTPA", "Close\\Period\aTPA",
                                           "Refund\aTPA"};
  const CommandCode pressed = ChooseFromTerminalMenu({15, 21, 34, 9}, "Ingenico", kButtons);
  // StartFromMenu is asked only after a real choice, and a refusal leaves nothing selected.
  if (pressed == kNoCommand || !StartFromMenu()) return;
  switch (pressed) {
    case kOpen:
      // Selected before the window opens, because the window waits for an operation that must
      // already be there to run.
      SelectOpenPeriod();
      ShowWaitWindow("Open Accounting Period...\aTPA");
      break;
    case kClose:
      SelectClosePeriod();
      ShowWaitWindow("Close Accounting Period...\aTPA");
      break;
    case kRefund: ShowRefundDialog(nullptr); break;
    default: break;
  }
}

void Device0b030001::ShowWaitWindow(std::string_view text) {
  // The event handlers clear in_progress_ when the operation ends, which is what the window waits
  // for.
  ShowTerminalWaitWindow(*this, in_progress_, text);
}

void Device0b030001::ShowRefundDialog(const SMLnode* data) {
  enum Command : CommandCode { kOk = 1, kCancel, kEdited };
  bool refund = false;
  {
    Window window({18, 11, 25, 23}, "Electronic Refund (TPA)\aTPA");
    TextBox amount(
        window, {1, 1, 23}, "Amount",
        {.format = FieldFormat::kAmount, .code = kEdited, .max_length = 6, .caption_width = 8});
    TextBox pinpad(
        window, {1, 5, 23}, "Pinpad's Id\aTPA",
        {.format = FieldFormat::kInteger, .code = kEdited, .max_length = 8, .caption_width = 12});
    TextBox date(window, {1, 9, 11}, "Date",
                 {.format = FieldFormat::kDate, .code = kEdited, .max_length = 8});
    TextBox time(window, {13, 9, 11}, "Time",
                 {.format = FieldFormat::kTime, .code = kEdited, .max_length = 6});
    Botao ok(window, {13, 16, 11, 6}, "Ok", kOk, {Icon::kOk});
    Botao cancel(window, {1, 16, 11, 6}, "Cancel", kCancel, {Icon::kCancel}, key::kEscape);
    // A request fills the date, time and amount but never the pinpad's id, so the operator has to
    // type that in before the refund counts as complete.
    if (data) {
      date.SetText(data->GetText("original_receipt_date"));
      time.SetText(data->GetText("original_receipt_time"));
      amount.SetNumber(data->GetDouble("original_amount"));
    }
    const auto complete = [&] {
      return amount.GetNumber() > 0 && !StrIsBlank(date.text()) && !StrIsBlank(time.text()) &&
             !StrIsBlank(pinpad.text());
    };
    refund = RunRefundWindow(window, ok, complete);
    if (refund) {
      const std::string day = date.text();
      // Seconds that the closing hour lacks ("hh:mm") count as 00.
      const std::string hour = time.text();
      // Date and time are cut by position, with separators skipped: "05-11-2023" gives day 5,
      // month 11 and year 2023, and "14:30" gives 14 and 30. The amount is rounded to cents, so
      // 12.5 becomes 1250. A change in the fields' text format would have to be matched here.
      SelectRefund({.cents = RoundToInt(amount.GetNumber() * 100),
                    .pinpad = pinpad.GetInt(),
                    .year = SibsDigitsAt(day, 6, 4),
                    .month = SibsDigitsAt(day, 3, 2),
                    .day = SibsDigitsAt(day, 0, 2),
                    .hour = SibsDigitsAt(hour, 0, 2),
                    .minute = SibsDigitsAt(hour, 3, 2),
                    .second = SibsDigitsAt(hour, 6, 2)});
    }
  }
  // Called on both paths, so that a cancelled dialog is ended too, with refund false and nothing
  // selected.
  EndRefundDialog(refund);
}
