// The settings of a Bleep TS650: which tracks its stripe reader passes on.

#include "devices/controllers/bleep_controller.h"
#include "devices/driver_info.h"
#include "screen/widgets/check_box.h"
#include "screen/widgets/standard_buttons.h"
#include "screen/widgets/text_box.h"
#include "screen/widgets/texto.h"
#include "screen/window.h"

void BleepDialog(DriverInfo& info) {
  enum Command { kOk = 1, kCancel = 2 };
  Window window({10, 12, 40, 17}, "Bleep TS650");
  TextBox name(window, {1, 1, 38}, "Name", {.max_length = 127, .text = info.GetText("NAME")});
  // Below the name's caption and box, which take the first seven rows.
  Texto reader(window, {1, 8}, "Magnetic stripe reader");
  CheckBox track1(window, {1, 10, 15}, "Track 1");
  CheckBox track2(window, {1, 13, 15}, "Track 2");
  track1.SetChecked(info.GetInt("CARDTRACK1") != 0);
  track2.SetChecked(info.GetInt("CARDTRACK2") != 0);
  OkButton ok(window, {29, 10}, kOk);
  CancelButton cancel(window, {18, 10}, kCancel);
  for (;;) {
    switch (window.Run()) {
      case kOk:
        info.SetText("NAME", name.text());
        info.SetInt("CARDTRACK1", track1.checked() ? 1 : 0);
        info.SetInt("CARDTRACK2", track2.checked() ? 1 : 0);
        return;
      case kCancel: return;
      default: break;
    }
  }
}
