// The settings of a Bizerba Scale.

#include "screen/widgets/check_box.h"
#include "screen/widgets/standard_buttons.h"
#include "screen/widgets/text_box.h"
#include "screen/window.h"
#include "service/scales/bizerba_scale.h"

// Loads the settings into the fields once, then runs the window until OK or Cancel. Only OK writes
// to info, so Cancel leaves the stored settings untouched.
void BizerbaScaleDialog(DriverInfo& info) {
  enum Command { kOk = 1, kCancel = 2 };
  Window window({18, 14, 44, 20}, "Bizerba Scale");
  TextBox name(window, {1, 1, 42}, "Name", {.max_length = 30, .caption_width = 14});
  TextBox folder(window, {1, 5, 42}, "Import Folder", {.max_length = 30, .caption_width = 14});
  CheckBox price(window, {1, 9, 42}, "Use product price from scale");
  StandardButtons buttons(window, {16, 13}, kOk, kCancel, kNoCommand, ButtonLayout::kRow);

  name.SetText(info.GetText("NAME"));
  folder.SetText(info.GetText("DIR"));
  // Any nonzero value shows as ticked, while OK stores exactly 1 or 0.
  price.SetChecked(info.GetInt("SCALEPRICE") != 0);

  for (;;) {
    switch (window.Run()) {
      case kOk:
        info.SetText("NAME", name.text());
        info.SetText("DIR", folder.text());
        info.SetInt("SCALEPRICE", price.checked() ? 1 : 0);
        return;
      case kCancel: return;
      // Other commands run the window again without reloading the fields from info.
      default: break;
    }
  }
}
