/*
 * Shows the settings of a serial port in one window and stores them on OK. The lists are filled
 * from the choice tables of the port driver, and each choice carries its value inside its item
 * code, so storing needs no second table. Old index values are converted before they are selected,
 * and OK then writes them back in the new form. Cancel leaves info untouched.
 */
#include "core/translation.h"
#include "devices/device_settings_dialog.h"
#include "devices/ports/serial_port.h"
#include "screen/widgets/lista.h"
#include "screen/widgets/standard_buttons.h"
#include "screen/widgets/text_box.h"
#include "screen/window.h"

namespace {

// All the lists share kList, which needs no handling of its own: the window just runs on, and the
// selections are read at OK.
enum Command : CommandCode { kOk = 1, kCancel = 2, kList = 3 };

// A list's item codes are 16 x value + 15, so that no value collides with a command.
constexpr CommandCode ChoiceCode(int value) { return 16 * value + 15; }

// The value to select must already be in the form of the choices: a stored rate index 7 has to
// arrive here as 9600 to find its item.
Lista& AddChoices(Window& window, CellRect place, std::string_view caption,
                  std::span<const SettingChoice> choices, int selected) {
  Lista& list = window.Add<Lista>(place, TranslateText(caption), kList);
  for (const SettingChoice& choice : choices) {
    list.AddItem(TranslateText(choice.text), ChoiceCode(choice.value));
  }
  list.SelectCode(ChoiceCode(selected));
  return list;
}

}  // namespace

// The stored values show as the lists offer them: an old index as its rate or its bits.
void SerialPortDialog(DriverInfo& info) {
  Window window({15, 10, 35, 37}, TranslateText("Serial Port"));
  TextBox& name = AddDeviceNameField(window, {1, 1, 33}, info);
  TextBox& port =
      window.Add<TextBox>(CellSpan{1, 8, 8}, TranslateText("Address\anetwork"),
                          TextBoxOptions{.max_length = 32, .text = info.GetText("PORT")});
  TextBox& timeout = window.Add<TextBox>(
      CellSpan{10, 8, 10}, TranslateText("Timeout (s)"),
      TextBoxOptions{
          .format = FieldFormat::kInteger, .max_length = 2, .text = info.GetText("TIMEOUT")});
  // Pairs a key with its list, so that OK can store all of them in one loop. The references are
  // valid only while the window lives.
  struct Choice {
    std::string_view key;
    Lista& list;
  };
  // A braced list is evaluated from first to last, so the lists join the window in the order
  // written here.
  const Choice lists[] = {
      {"BAUDRATE", AddChoices(window, {21, 8, 13, 6}, "Baud Rate", SerialSettingChoices("BAUDRATE"),
                              SerialBitsPerSecond(info.GetInt("BAUDRATE")))},
      {"PARITY", AddChoices(window, {1, 15, 16, 6}, "Parity", SerialSettingChoices("PARITY"),
                            info.GetInt("PARITY"))},
      {"HANDSHAKE", AddChoices(window, {18, 15, 16, 6}, "Flow Control",
                               SerialSettingChoices("HANDSHAKE"), info.GetInt("HANDSHAKE"))},
      {"DATABITS", AddChoices(window, {1, 22, 12, 6}, "Data Bits", SerialSettingChoices("DATABITS"),
                              SerialDataBits(info.GetInt("DATABITS")))},
      {"STOPBITS",
       AddChoices(window, {14, 22, 12, 6}, "Stop Bits", SerialSettingChoices("STOPBITS"),
                  info.GetInt("STOPBITS") == 2 ? 2 : 1)},
  };
  StandardButtons buttons(window, {13, 30}, kOk, kCancel, kNoCommand, ButtonLayout::kRow);
  for (;;) {
    switch (window.Run()) {
      case kCancel: return;
      case kOk:
        info.SetText("PORT", port.text());
        info.SetText(kDeviceNameKey, name.text());
        for (const Choice& choice : lists) {
          // The division drops the 15 that ChoiceCode added: 9600 has the code 153615, and 153615
          // / 16 is 9600 again.
          info.SetInt(choice.key, choice.list.SelectedCode() / 16);
        }
        info.SetInt("TIMEOUT", DeviceTextValue(timeout.text()));
        return;
      default: break;
    }
  }
}
