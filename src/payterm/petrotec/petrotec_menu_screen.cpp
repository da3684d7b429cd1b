// The Petrotec terminal's operator menu: the close of the accounting period, alone or with the
// opening of the next, each waited for in the window "Message".

#include "core/error_queue.h"
#include "core/translation.h"
#include "payterm/link/payment_terminal_menu.h"
#include "payterm/petrotec/petrotec.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "screen/window.h"

namespace {

void ShowPetrotecMenu(DeviceDriver& driver) {
  if (auto* petrotec = dynamic_cast<Device0b100001*>(&driver)) petrotec->ShowOperatorMenu();
}

const PaymentTerminalMenuRegistration kMenu{kPetrotecType, ShowPetrotecMenu};

}  // namespace

void Device0b100001::ShowOperatorMenu() {
  enum Command : CommandCode { kCloseAndOpen = 1, kClose };
  CommandCode pressed = kNoCommand;
  {
    Window window({19, 21, 24, 8}, "Petrotec");
    Botao close_and_open(window, {1, 1, 10, 6}, "Close & Open\\Period\aTPA", kCloseAndOpen);
    Botao close(window, {12, 1, 10, 6}, "Close\\Period\aTPA", kClose);
    while (pressed == kNoCommand && !ExitRequested()) pressed = window.Run({.exitable = true});
  }
  if (pressed == kNoCommand) return;
  if (!Idle()) {
    QueueErrorDialog(ErrorType::kHardware, TranslateText("Terminal busy. Try again later\aTPA"));
    return;
  }
  // Started here, the outcome is shown, not replied.
  busy_ = false;
  switch (pressed) {
    case kCloseAndOpen:
      SelectCloseAndOpenPeriod();
      ShowTerminalWaitWindow(*this, in_progress_, "Close and Open Accounting Period...\aTPA");
      break;
    case kClose:
      SelectClosePeriod();
      ShowTerminalWaitWindow(*this, in_progress_, "Close Accounting Period...\aTPA");
      break;
    default: break;
  }
}
