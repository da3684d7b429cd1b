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

const PaymentTerminalMenuRegistration kMenu{kPetrotecType, ShowOperatorMenuOf<Device0b100001>};

}  // namespace

void Device0b100001::ShowOperatorMenu() {
  enum Command : CommandCode { kCloseAndOpen = 1, kClose };
  constexpr std::string_view kButtons[] = {"Close & Open\\Period\aTPA", "Close\\Period\aTPA"};
  const CommandCode pressed = ChooseFromTerminalMenu({19, 21, 24, 8}, "Petrotec", kButtons);
  if (pressed == kNoCommand || !StartFromMenu()) return;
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
