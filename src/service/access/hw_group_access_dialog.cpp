// The settings of the HW-Group access devices.

#include "devices/device_settings_dialog.h"
#include "devices/driver_info.h"
#include "screen/widgets/check_box.h"
#include "screen/widgets/standard_buttons.h"
#include "screen/widgets/text_box.h"
#include "screen/window.h"
#include "service/access/hw_group_access.h"

namespace {
enum Command { kOk = 1, kCancel = 2 };
}  // namespace

// Cancel returns before anything is written, so the device keeps its earlier name and port; OK
// writes both and returns. Another command just brings the window back with what was typed.
void HwGroupDialog(DriverInfo& info) {
  Window window({15, 13, 35, 15}, "HW-Group Access Control Device");
  TextBox& name = AddDeviceNameField(window, {1, 1, 33}, info);
  TextBox port(window, {1, 7, 12}, "Port", {.format = FieldFormat::kInteger, .max_length = 5});
  port.SetInt(info.GetInt("PORT"));
  StandardButtons buttons(window, {14, 7}, kOk, kCancel, kNoCommand, ButtonLayout::kRow);
  for (;;) {
    switch (window.Run()) {
      case kOk:
        info.SetText(kDeviceNameKey, name.text());
        info.SetInt("PORT", port.GetInt());
        return;
      case kCancel: return;
      default: break;
    }
  }
}

// Both check boxes share one setting, FREEMASK: bit 0 is direction 1 and bit 1 is direction 2. A
// stored mask of 2 opens with the second box checked and the first clear.
void DimepHwGroupDialog(DriverInfo& info) {
  Window window({17, 4, 35, 23}, "Dimep/HW-Group Access Control");
  TextBox& name = AddDeviceNameField(window, {1, 1, 33}, info);
  CheckBox first(window, {1, 8, 33}, "Free-weeling (direction 1)");
  CheckBox second(window, {1, 11, 33}, "Free-weeling (direction 2)");
  first.SetChecked((info.GetInt("FREEMASK") & 1) != 0);
  second.SetChecked((info.GetInt("FREEMASK") & 2) != 0);
  StandardButtons buttons(window, {12, 15}, kOk, kCancel, kNoCommand, ButtonLayout::kRow);
  for (;;) {
    switch (window.Run()) {
      case kOk:
        info.SetText(kDeviceNameKey, name.text());
        // The mask is built anew from the two boxes, so other bits of the old value are dropped:
        // both checked gives 2 * 1 + 1 = 3, neither gives 0.
        info.SetInt("FREEMASK", 2 * (second.checked() ? 1 : 0) + (first.checked() ? 1 : 0));
        return;
      case kCancel: return;
      default: break;
    }
  }
}
