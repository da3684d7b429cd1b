#include "core/translation.h"
#include "devices/device_settings_dialog.h"
#include "devices/ports/socket_port.h"
#include "screen/widgets/standard_buttons.h"
#include "screen/widgets/text_box.h"
#include "screen/window.h"

namespace {

enum Command : CommandCode { kOk = 1, kCancel = 2 };

}  // namespace

// The address and the port on one row, as an address is written.
void SocketPortDialog(DriverInfo& info) {
  Window window({15, 12, 35, 23}, TranslateText("Socket Port"));
  TextBox& name = AddDeviceNameField(window, {1, 1, 33}, info);
  TextBox& address =
      window.Add<TextBox>(CellSpan{1, 8, 24}, TranslateText("Address\anetwork"),
                          TextBoxOptions{.max_length = 127, .text = info.GetText("ADDRESS")});
  TextBox& port = window.Add<TextBox>(
      CellSpan{26, 8, 8}, TranslateText("Port"),
      TextBoxOptions{
          .format = FieldFormat::kInteger, .max_length = 5, .text = info.GetText("PORT")});
  StandardButtons buttons(window, {13, 16}, kOk, kCancel, kNoCommand, ButtonLayout::kRow);
  for (;;) {
    switch (window.Run()) {
      case kCancel: return;
      case kOk:
        info.SetInt("PORT", DeviceTextValue(port.text()));
        info.SetText(kDeviceNameKey, name.text());
        info.SetText("ADDRESS", address.text());
        return;
      default: break;
    }
  }
}
