// The standard messages and questions.

#include "screen/message_dialog.h"
#include "screenshot.h"

namespace {

const Screenshot kError("dialog-error", [] {
  ShowErrorDialog(ErrorType::kNetwork, "The server does not answer.|Check the cable of terminal 1.");
});
const Screenshot kWarning("dialog-warning", [] { ShowWarningDialog("The printer is out of paper."); });
const Screenshot kConfirmation("dialog-confirmation",
                               [] { AskOkCancel("Delete the sequence of the key F5?"); });

}  // namespace
