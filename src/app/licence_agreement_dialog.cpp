/*
 * Shows a text in a memo beside OK and Cancel, and runs the window again until one of the two is
 * pressed.
 */
#include "app/licence_agreement_dialog.h"

#include "screen/widgets/memo.h"
#include "screen/widgets/standard_buttons.h"
#include "screen/window.h"

bool LicenceAgreementDialog(std::string_view text) {
  enum Command { kOk = 1, kCancel };
  Window window({4, 4, 70, 48}, "License Agreement");
  window.Add<Memo>({1, 1, 55, 46}).SetText(text);
  StandardButtons buttons(window, {58, 1}, kOk, kCancel);
  for (;;) {
    switch (window.Run()) {
      case kOk: return true;
      case kCancel: return false;
    }
  }
}
