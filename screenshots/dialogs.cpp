// The standard messages and questions.

#include "screen/message_dialog.h"
#include "screenshot.h"

namespace {

// Opens the standard message boxes, the splash window, the face value dialog and the card reader
// setup with sample content, without needing table rows.
const Screenshot kError("dialog-error", [] {
  ShowErrorDialog(ErrorType::kNetwork, "The server does not answer.|Check the cable of terminal 1.");
});
const Screenshot kWarning("dialog-warning", [] { ShowWarningDialog("The printer is out of paper."); });
const Screenshot kConfirmation("dialog-confirmation",
                               [] { AskOkCancel("Delete the sequence of the key F5?"); });

}  // namespace

#include "screen/face_value_dialog.h"
#include "screen/input.h"
#include "screen/splash.h"

namespace {

const Screenshot kSplash("splash", [] {
  ShowSplash();
  SetSplashStatus("Loading files");
  // ShowSplash returns while the splash is still up, so this wait keeps the function from ending
  // at once.
  WaitUserEvent();
});
const Screenshot kFaceValues("dialog-face-values", [] {
  // The dialog is not passed the values, so they have to be set before it opens. They run from 50
  // down to 0.2.
  SetFaceValues({50, 20, 10, 5, 2, 1, 0.5, 0.2});
  FaceValueDialog(0, true, "Cashier's float");
});

}  // namespace

#include "screen/card_wedge.h"

namespace {

const Screenshot kCardReaders("dialog-card-readers", [] { SelfConfigureCardReaders({0}); });

}  // namespace
