/*
 * Edits the name, channel and address of a Bluetooth port in one window. The address comes from
 * the list of paired devices or, while that list stands on "--", from a free text field. The loop
 * around the window keeps the text field in step with the list. Values go into info only on OK, so
 * Cancel leaves the configuration as it was.
 */
#include "core/translation.h"
#include "devices/ports/bluetooth_port.h"
#include "screen/widgets/lista.h"
#include "screen/widgets/relevo.h"
#include "screen/widgets/standard_buttons.h"
#include "screen/widgets/text_box.h"
#include "screen/widgets/texto.h"
#include "screen/window.h"

namespace {

constexpr std::string_view kAddressKey = "DEVP_BLUETOOTH_ADDRESS";
constexpr std::string_view kChannelKey = "DEVP_BLUETOOTH_CHANNEL";
enum Command : CommandCode { kOk = 1, kCancel = 2, kPaired = 3 };
constexpr CommandCode kNoDevice = 15;
// Codes step by 16 from 31 and so meet neither the commands 1 to 3 nor kNoDevice: index 0 gives
// 31, index 2 gives 63.
constexpr CommandCode PairedCode(int index) { return 31 + 16 * index; }
constexpr int kLongText = 127;

}  // namespace

void BluetoothPortDialog(DriverInfo& info) {
  Window window({7, 10, 50, 32}, TranslateText("Android Bluetooh Port"));
  TextBox& name = window.Add<TextBox>(
      CellSpan{1, 1, 48}, TranslateText("Name"),
      TextBoxOptions{.max_length = kLongText, .text = info.GetText(kDeviceNameKey)});
  window.Add<Texto>(CellPoint{1, 7}, TranslateText("Address"));
  window.Add<Relevo>(CellRect{1, 9, 48, 14});
  Lista& paired =
      window.Add<Lista>(CellRect{2, 10, 35, 6}, TranslateText("Paired devices"), kPaired);
  TextBox& channel = window.Add<TextBox>(
      CellSpan{38, 10, 10}, TranslateText("Channel"),
      TextBoxOptions{.format = FieldFormat::kInteger, .text = info.GetText(kChannelKey)});
  TextBox& other = window.Add<TextBox>(CellSpan{2, 16, 35}, TranslateText("Other"),
                                       TextBoxOptions{.max_length = kLongText});
  StandardButtons buttons(window, {28, 25}, kOk, kCancel, kNoCommand, ButtonLayout::kRow);

  const std::vector<std::string> devices = PairedBluetoothDevices();
  const std::string stored = info.GetText(kAddressKey);
  paired.AddItem("--", kNoDevice);
  paired.SelectCode(kNoDevice);
  for (int index = 0; index < std::ssize(devices); ++index) {
    paired.AddItem(devices[index], PairedCode(index));
    if (BluetoothAddressOf(devices[index]) == stored) paired.SelectCode(PairedCode(index));
  }
  // A stored address that matches no paired device would be lost on OK, so it moves to the free
  // field.
  if (paired.SelectedCode() == kNoDevice) other.SetText(stored);

  for (;;) {
    // Set again after every command that leaves the window open, since the selection decides
    // whether the typed address counts.
    other.SetEnabled(paired.SelectedCode() == kNoDevice);
    switch (window.Run()) {
      case kCancel: return;
      case kOk: {
        const CommandCode selected = paired.SelectedCode();
        // Undoes PairedCode: 63 gives (63 - 31) / 16 = 2. The "--" row gives -1, which the test
        // below keeps away from devices.
        const int index = (selected - PairedCode(0)) / 16;
        info.SetText(kDeviceNameKey, name.text());
        info.SetInt(kChannelKey, DeviceTextValue(channel.text()));
        info.SetText(kAddressKey, selected == kNoDevice || index < 0 || index >= std::ssize(devices)
                                      ? other.text()
                                      : BluetoothAddressOf(devices[index]));
        return;
      }
      default: break;
    }
  }
}
