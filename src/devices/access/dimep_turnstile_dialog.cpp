// The settings of a Dimep turnstile controller.

#include <algorithm>

#include "core/format.h"
#include "devices/access/dimep_turnstile.h"
#include "devices/device_settings_dialog.h"
#include "devices/driver_info.h"
#include "screen/widgets/lista.h"
#include "screen/widgets/standard_buttons.h"
#include "screen/widgets/text_box.h"
#include "screen/window.h"

namespace {
constexpr int kMostDigits = 15;
constexpr int kMostReaders = 2;
}  // namespace

// Fills the fields from `info` and runs the window until OK or Cancel. Only OK writes to `info`,
// so Cancel leaves the settings as they were. The leave commands merely tidy what a field shows;
// OK works the values out again, so the stored ones are in range whether or not such a command
// came first.
void DimepDialog(DriverInfo& info) {
  enum Command { kOk = 1, kCancel = 2, kLeaveNumber = 3, kLeaveDigits = 4, kLeaveReaders = 5 };
  Window window({15, 10, 35, 40}, "Dimep Access Control Device");
  TextBox& name = AddDeviceNameField(window, {1, 1, 33}, info);
  TextBox number(window, {1, 8, 33}, "Device number",
                 {.code = kLeaveNumber, .max_length = 3, .caption_width = 20});
  number.SetText(Format("%03d", Device01010008::DeviceNumber(info)));
  TextBox digits(window, {1, 12, 33}, "Number of card digits",
                 {.format = FieldFormat::kInteger,
                  .code = kLeaveDigits,
                  .max_length = 2,
                  .caption_width = 20});
  digits.SetInt(info.GetInt("DIGITS"));
  TextBox readers(window, {1, 16, 33}, "Readers",
                  {.format = FieldFormat::kInteger,
                   .code = kLeaveReaders,
                   .max_length = 1,
                   .caption_width = 20});
  readers.SetInt(info.GetInt("NREADERS"));
  Lista action(window, {1, 20, 16, 10}, "Action");
  const char* const actions[] = {"None", "Door", "Uni-directional", "Bi-directional"};
  // The list holds ChoiceCode(i) and OK turns the selected code back with ChoiceValue, so the
  // order of the names fixes the stored ACTION number: "Door" is 1, "Bi-directional" is 3.
  for (int i = 0; i < 4; ++i) action.AddItem(actions[i], ChoiceCode(i));
  action.SelectCode(ChoiceCode(info.GetInt("ACTION")));
  Lista swipe(window, {18, 20, 16, 10}, "Stylus turn");
  swipe.AddItem("Counterclockwise", ChoiceCode(0));
  swipe.AddItem("Clockwise", ChoiceCode(1));
  swipe.SelectCode(ChoiceCode(info.GetInt("SWIPE")));
  StandardButtons buttons(window, {12, 32}, kOk, kCancel, kNoCommand, ButtonLayout::kRow);

  // Puts the typed text through a throwaway DriverInfo, so that DeviceNumber reads it by the same
  // rules as a stored DEVNUM.
  const auto typed_number = [&] {
    DriverInfo typed;
    typed.SetText("DEVNUM", number.text());
    return Device01010008::DeviceNumber(typed);
  };
  for (;;) {
    switch (window.Run()) {
      case kLeaveNumber: number.SetText(Format("%03d", typed_number())); break;
      // The field takes two characters, so 20 can be typed; it becomes 15.
      case kLeaveDigits: digits.SetInt(std::clamp(digits.GetInt(), 0, kMostDigits)); break;
      case kLeaveReaders: readers.SetInt(std::clamp(readers.GetInt(), 0, kMostReaders)); break;
      case kOk:
        info.SetText(kDeviceNameKey, name.text());
        info.SetText("DEVNUM", Format("%03d", typed_number()));
        info.SetInt("DIGITS", std::clamp(digits.GetInt(), 0, kMostDigits));
        // With nothing selected the former ACTION stays in `info`; the same holds for SWIPE.
        if (action.SelectedItem()) info.SetInt("ACTION", ChoiceValue(action.SelectedCode()));
        if (swipe.SelectedItem()) info.SetInt("SWIPE", ChoiceValue(swipe.SelectedCode()));
        info.SetInt("NREADERS", std::clamp(readers.GetInt(), 0, kMostReaders));
        return;
      case kCancel: return;
      default: break;
    }
  }
}
