// The settings of the button pads: the key that each button posts, taken by pressing it.

#include <vector>

#include "core/format.h"
#include "devices/device_settings_dialog.h"
#include "devices/driver_info.h"
#include "devices/keypads/button_keypad.h"
#include "screen/input.h"
#include "screen/keyboard.h"
#include "screen/widgets/botao.h"
#include "screen/widgets/check_box.h"
#include "screen/widgets/standard_buttons.h"
#include "screen/widgets/text_box.h"
#include "screen/widgets/texto.h"
#include "screen/window.h"

namespace {

enum Command { kOk = 1, kCancel = 2, kControl = 3, kFirstButton = 16 };

// A button of the pad: what it posts, and the widgets that show and take it.
struct PadKey {
  KeyEvent key;
  Botao* button = nullptr;
  TextBox* shown = nullptr;
};

std::vector<PadKey> ReadKeys(const DriverInfo& info, int count) {
  std::vector<PadKey> keys(static_cast<std::size_t>(count));
  for (int n = 1; n <= count; ++n) {
    keys[static_cast<std::size_t>(n - 1)].key = {
        info.GetInt(Format("SCAN%d", n)), static_cast<char>(info.GetInt(Format("ASC%d", n)))};
  }
  return keys;
}

void StoreKeys(DriverInfo& info, const std::vector<PadKey>& keys) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const int n = static_cast<int>(i) + 1;
    info.SetInt(Format("ASC%d", n), static_cast<std::uint8_t>(keys[i].key.character));
    info.SetInt(Format("SCAN%d", n), keys[i].key.code);
  }
}

void Place(Window& window, PadKey& key, CellPoint at, std::string_view caption, int index) {
  key.button = &window.Add<Botao>(CellRect{at.x, at.y, 6, 4}, caption, kFirstButton + index);
  key.shown = &window.Add<TextBox>(CellSpan{at.x + 7, at.y, 9}, std::string_view{},
                                   TextBoxOptions{.editable = false});
  key.shown->SetText(FormatKeyName(key.key.code));
}

// A press of a pad button waits for the key to take; false for any other command.
bool TakeKey(std::vector<PadKey>& keys, CommandCode command) {
  const int index = command - kFirstButton;
  if (index < 0 || index >= static_cast<int>(keys.size())) return false;
  PadKey& key = keys[static_cast<std::size_t>(index)];
  key.key = GetKey();
  key.shown->SetText(FormatKeyName(key.key.code));
  return true;
}

}  // namespace

void ParallelKeypadDialog(DriverInfo& info) {
  Window window({15, 7, 35, 37}, "Parelel Button Pad");
  TextBox& name = AddDeviceNameField(window, {1, 1, 33}, info);
  std::vector<PadKey> keys = ReadKeys(info, Device09010002::kButtons);
  for (int i = 0; i < Device09010002::kButtons; ++i) {
    const CellPoint at = i < 3 ? CellPoint{1, 8 + 6 * i} : CellPoint{18, 8 + 6 * (i - 3)};
    Place(window, keys[static_cast<std::size_t>(i)], at, Format("%d", i + 1), i);
  }
  CheckBox control(window, {18, 21, 16}, "Error (15) = Ctrl", kControl);
  control.SetChecked(info.GetInt("CONTROL") != 0);
  StandardButtons buttons(window, {12, 29}, kOk, kCancel, kNoCommand, ButtonLayout::kRow);
  for (;;) {
    keys[4].button->SetEnabled(!control.checked());
    keys[4].shown->SetEnabled(!control.checked());
    const CommandCode command = window.Run();
    if (TakeKey(keys, command)) continue;
    if (command == kCancel) return;
    if (command != kOk) continue;
    info.SetText(kDeviceNameKey, name.text());
    info.SetInt("CONTROL", control.checked() ? 1 : 0);
    StoreKeys(info, keys);
    return;
  }
}

void SerialKeypadDialog(DriverInfo& info) {
  Window window({15, 4, 37, 48}, "Serial Keypad");
  TextBox& name = AddDeviceNameField(window, {1, 1, 35}, info);
  std::vector<PadKey> keys = ReadKeys(info, Device09010003::kButtons);
  const char* const rows[] = {"TX(3)", "DTR(4)", "RTS(7)"};
  const char* const senses[] = {"CD(1)", "RI(9)", "DSR(6)", "CTS(8)"};
  for (int row = 0; row < 3; ++row) {
    const int top = 7 + 12 * row;
    window.Add<Texto>(CellPoint{1, top}, rows[row]);
    for (int sense = 0; sense < 4; ++sense) {
      const int index = 4 * row + sense;
      const CellPoint at{1 + 18 * (sense % 2), top + 2 + 4 * (sense / 2)};
      Place(window, keys[static_cast<std::size_t>(index)], at, senses[sense], index);
    }
  }
  StandardButtons buttons(window, {14, 42}, kOk, kCancel, kNoCommand, ButtonLayout::kRow);
  for (;;) {
    const CommandCode command = window.Run();
    if (TakeKey(keys, command)) continue;
    if (command == kCancel) return;
    if (command != kOk) continue;
    info.SetText(kDeviceNameKey, name.text());
    StoreKeys(info, keys);
    return;
  }
}
