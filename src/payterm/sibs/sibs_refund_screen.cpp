// What the refund dialogs of the interbank terminals share: the loop of their window, and what
// follows it.

#include "payterm/link/payment_terminal_menu.h"
#include "payterm/sibs/sibs_terminal_driver.h"
#include "screen/widgets.h"
#include "screen/window.h"

// OK is enabled only while complete() holds, tested again after each command that does not end the
// loop. On true refund_dialog_open_ stays set, and EndRefundDialog clears it.
bool SibsTerminalDriver::RunRefundWindow(Window& window, Botao& ok,
                                         const std::function<bool()>& complete) {
  enum Command : CommandCode { kOk = 1, kCancel };
  refund_dialog_open_ = true;
  ok.SetEnabled(false);
  for (;;) {
    const CommandCode pressed = window.Run();
    if (pressed == kOk && complete()) return true;
    if (pressed == kCancel) {
      refund_dialog_open_ = false;
      return false;
    }
    ok.SetEnabled(complete());
  }
}

// A cancelled refund is reported only when a point of sale command awaits its answer; one started
// from the menu just closes.
void SibsTerminalDriver::EndRefundDialog(bool selected) {
  refund_dialog_open_ = false;
  if (selected) {
    if (family_.in_progress) ShowTerminalWaitWindow(*this, *family_.in_progress, "Refund...\aTPA");
  } else if (busy_) {
    Report(false, "Operator canceled electronic refund\aTPA");
  }
}
