// The settings of the POS PAR Microsystems peripherals.

#include "core/format.h"
#include "devices/controllers/pos_par_controller.h"
#include "devices/device_settings_dialog.h"
#include "devices/driver_info.h"
#include "screen/widgets/check_box.h"
#include "screen/widgets/lista.h"
#include "screen/widgets/standard_buttons.h"
#include "screen/widgets/text_box.h"
#include "screen/widgets/texto.h"
#include "screen/window.h"

void PosParDialog(DriverInfo& info) {
  enum Command { kOk = 1, kCancel = 2 };
  Window window({10, 8, 40, 29}, "POS PAR Microsystems");
  TextBox name(window, {1, 1, 38}, "Name", {.max_length = 127, .text = info.GetText("NAME")});
  Lista pulse(window, {1, 8, 20, 6}, "Drawer pulse time");
  for (const int ms : {50, 100, 200, 400}) pulse.AddItem(Format("%d ms", ms), ChoiceCode(ms));
  pulse.SelectCode(ChoiceCode(info.GetInt("DRAWERPULSE")));
  Lista light(window, {22, 8, 17, 6}, "Costumer display");
  const char* const levels[] = {"Very dark", "Dark", "Normal", "Light"};
  for (int level = 0; level < 4; ++level) light.AddItem(levels[level], ChoiceCode(level));
  light.SelectCode(ChoiceCode(info.GetInt("DISPLAYLIGHT")));
  Texto reader(window, {1, 15}, "Magnetic stripe reader");
  CheckBox track1(window, {1, 17, 9}, "Track 1");
  CheckBox track2(window, {11, 17, 9}, "Track 2");
  track1.SetChecked(info.GetInt("CARDTRACK1") != 0);
  track2.SetChecked(info.GetInt("CARDTRACK2") != 0);
  Lista contrast(window, {22, 15, 17, 6}, "LCD Contrast");
  for (int step = 0; step <= 100; ++step) contrast.AddItem(Format("%d", step), ChoiceCode(step));
  contrast.SelectCode(ChoiceCode(info.GetInt("CONTRAST")));
  OkButton ok(window, {29, 22}, kOk);
  CancelButton cancel(window, {18, 22}, kCancel);

  for (;;) {
    switch (window.Run()) {
      case kOk:
        info.SetText("NAME", name.text());
        if (light.SelectedItem()) info.SetInt("DISPLAYLIGHT", ChoiceValue(light.SelectedCode()));
        if (pulse.SelectedItem()) info.SetInt("DRAWERPULSE", ChoiceValue(pulse.SelectedCode()));
        info.SetInt("CARDTRACK1", track1.checked() ? 1 : 0);
        info.SetInt("CARDTRACK2", track2.checked() ? 1 : 0);
        if (contrast.SelectedItem()) info.SetInt("CONTRAST", ChoiceValue(contrast.SelectedCode()));
        return;
      case kCancel: return;
      default: break;
    }
  }
}
