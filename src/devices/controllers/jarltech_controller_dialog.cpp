// The settings of a Jarltech Series 8100: its four AUX ports, the customer display, the screen and
// the two drawers.

#include <vector>

#include "core/format.h"
#include "devices/controllers/jarltech_controller.h"
#include "devices/device_settings_dialog.h"
#include "devices/driver_info.h"
#include "screen/widgets/lista.h"
#include "screen/widgets/relevo.h"
#include "screen/widgets/standard_buttons.h"
#include "screen/widgets/text_box.h"
#include "screen/widgets/texto.h"
#include "screen/window.h"

namespace {

struct Choice {
  int value;
  const char* text;
};

constexpr Choice kBaudRates[] = {{96, "1200"}, {48, "2400"}, {24, "4800"}, {12, "9600"},
                                 {6, "19200"}, {3, "38400"}, {2, "57600"}, {1, "115200"}};
constexpr Choice kLineFormats[] = {{3, "8d 1s none"},  {2, "7d 1s none"},  {7, "8d 2s none"},
                                   {6, "7d 2s none"},  {27, "8d 1s even"}, {26, "7d 1s even"},
                                   {31, "8d 2s even"}, {30, "7d 2s even"}, {11, "8d 1s odd"},
                                   {10, "7d 1s odd"},  {15, "8d 2s odd"},  {14, "7d 2s odd"}};
constexpr Choice kHandshakes[] = {{0, "None\aflow control"}, {1, "CTS/RTS"}};
constexpr Choice kVoltages[] = {{0, "12V"}, {1, "24V"}};

// A list and the key it edits.
struct KeyList {
  std::string key;
  Lista* list;
};

}  // namespace

void JarltechDialog(DriverInfo& info) {
  enum Command { kOk = 1, kCancel = 2 };
  Window window({1, 7, 61, 48}, "Jarltech Series 8100");
  TextBox& name = AddDeviceNameField(window, {1, 1, 37}, info);
  OkButton ok(window, {50, 1}, kOk);
  CancelButton cancel(window, {39, 1}, kCancel);
  std::vector<KeyList> lists;

  const auto add = [&](std::string key, CellRect place, std::string_view caption) -> Lista& {
    Lista& list = window.Add<Lista>(place, caption);
    lists.push_back({std::move(key), &list});
    return list;
  };
  const auto choices = [&](std::string key, CellRect place, std::string_view caption,
                           std::span<const Choice> items) {
    Lista& list = add(key, place, caption);
    for (const Choice& item : items) list.AddItem(item.text, ChoiceCode(item.value));
    list.SelectCode(ChoiceCode(info.GetInt(key)));
  };
  // Shown counted from 1, stored from `lowest`.
  const auto range = [&](std::string key, CellRect place, std::string_view caption, int lowest,
                         int highest) {
    Lista& list = add(key, place, caption);
    for (int value = lowest; value <= highest; ++value) {
      list.AddItem(Format("%d", value - lowest + 1), ChoiceCode(value));
    }
    list.SelectCode(ChoiceCode(info.GetInt(key)));
  };

  for (int port = 1; port <= 4; ++port) {
    const int column = 15 * (port - 1) + 1;
    window.Add<Texto>(CellPoint{column, 25}, Format("AUX%d", port));
    window.Add<Relevo>(CellRect{column, 27, 14, 20});
    choices(Format("AUX%dBAUD", port), {column + 1, 28, 12, 6}, "Baud Rate", kBaudRates);
    choices(Format("AUX%dFORMAT", port), {column + 1, 34, 12, 6}, "Data Bits", kLineFormats);
    choices(Format("AUX%dHANDSHAKE", port), {column + 1, 40, 12, 6}, "Flow Control", kHandshakes);
  }
  struct Group {
    const char* label;
    int column;
  };
  const Group groups[] = {{"Display", 1}, {"Screen", 16}, {"Drawer 1", 31}, {"Drawer 2", 46}};
  for (const Group& group : groups) {
    window.Add<Texto>(CellPoint{group.column, 8}, group.label);
    window.Add<Relevo>(CellRect{group.column, 10, 14, 14});
  }
  range("DISPLAYLIGHT", {2, 11, 12, 6}, "Brightness", 0, 63);
  range("DISPLAYCONTRAST", {2, 17, 12, 6}, "Contrast", 0, 54);
  range("LCDLIGHT", {17, 11, 12, 6}, "Brightness", 100, 255);
  range("LCDCONTRAST", {17, 17, 12, 6}, "Contrast", 50, 190);
  choices("CD1VOLTAGE", {32, 11, 12, 6}, "Voltage", kVoltages);
  choices("CD2VOLTAGE", {47, 11, 12, 6}, "Voltage", kVoltages);
  // The periods are shown as they are stored.
  const auto period = [&](std::string key, CellRect place) {
    Lista& list = add(key, place, "Period");
    for (int value = 1; value <= 19; ++value) list.AddItem(Format("%d", value), ChoiceCode(value));
    list.SelectCode(ChoiceCode(info.GetInt(key)));
  };
  period("CD1PERIOD", {32, 17, 12, 6});
  period("CD2PERIOD", {47, 17, 12, 6});

  for (;;) {
    switch (window.Run()) {
      case kOk:
        info.SetText(kDeviceNameKey, name.text());
        for (const KeyList& entry : lists) {
          if (entry.list->SelectedItem())
            info.SetInt(entry.key, ChoiceValue(entry.list->SelectedCode()));
        }
        return;
      case kCancel: return;
      default: break;
    }
  }
}
