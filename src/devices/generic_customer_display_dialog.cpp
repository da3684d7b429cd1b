// The settings of a Generic Costumer Display.

#include "core/code_page.h"
#include "devices/driver_info.h"
#include "devices/generic_customer_display.h"
#include "screen/code_page_list.h"
#include "screen/widgets/check_box.h"
#include "screen/widgets/lista.h"
#include "screen/widgets/relevo.h"
#include "screen/widgets/standard_buttons.h"
#include "screen/widgets/text_box.h"
#include "screen/widgets/texto.h"
#include "screen/window.h"

void GenericCustomerDisplayDialog(DriverInfo& info) {
  enum Command { kOk = 1, kCancel = 2, kLeaveInit = 3, kLeaveHome = 4 };
  Window window({16, 4, 48, 50}, "Generic Costumer Display");
  TextBox name(window, {1, 1, 46}, "Name", {.max_length = 30, .caption_width = 14});
  TextBox lines(window, {1, 5, 22}, "Lines",
                {.format = FieldFormat::kInteger, .max_length = 1, .caption_width = 14});
  TextBox columns(window, {24, 5, 23}, "Columns",
                  {.format = FieldFormat::kInteger, .max_length = 2, .caption_width = 14});
  Lista code_page(window, {1, 9, 46, 6}, "Codepage");
  CheckBox pause_home(window, {1, 16, 46}, "Insert pause at beggining");
  CheckBox pause_lines(window, {1, 19, 46}, "Insert pause between lines");
  CheckBox system_date(window, {1, 22, 46}, "Show system date instead of cashier date");
  Texto heading(window, {1, 26}, "Special sequences");
  Relevo frame(window, {1, 28, 46, 14});
  TextBox init(window, {2, 29, 44}, "Inicialization",
               {.code = kLeaveInit, .max_length = 127, .caption_width = 14});
  TextBox home(window, {2, 33, 44}, "Home sequence",
               {.code = kLeaveHome, .max_length = 60, .caption_width = 14});
  TextBox new_line(window, {2, 37, 44}, "New line", {.max_length = 127, .caption_width = 14});
  StandardButtons buttons(window, {14, 44}, kOk, kCancel, kNoCommand, ButtonLayout::kRow);

  name.SetText(info.GetText("NAME"));
  lines.SetInt(info.GetInt("LINES"));
  columns.SetInt(info.GetInt("COLUMNS"));
  FillCodePageList(code_page, info.GetText("CODEPAGE"));
  pause_home.SetChecked(info.GetInt("PAUSE_HOME") != 0);
  pause_lines.SetChecked(info.GetInt("PAUSE_LINES") != 0);
  system_date.SetChecked(info.GetInt("SHOW_SYS_DATE") != 0);
  init.SetText(info.GetText("INIT"));
  home.SetText(info.GetText("HOME"));
  new_line.SetText(info.GetText("NEWLINE"));

  for (;;) {
    switch (window.Run()) {
      case kLeaveInit:
      case kLeaveHome: home.SetText(NormaliseDisplaySequence(home.text())); break;
      case kOk:
        info.SetText("NAME", name.text());
        info.SetInt("LINES", lines.GetInt());
        info.SetInt("COLUMNS", columns.GetInt());
        if (const ListItem* page = code_page.SelectedItem()) info.SetText("CODEPAGE", page->text);
        info.SetInt("PAUSE_HOME", pause_home.checked() ? 1 : 0);
        info.SetInt("PAUSE_LINES", pause_lines.checked() ? 1 : 0);
        info.SetInt("SHOW_SYS_DATE", system_date.checked() ? 1 : 0);
        info.SetText("INIT", init.text());
        info.SetText("HOME", home.text());
        info.SetText("NEWLINE", new_line.text());
        return;
      case kCancel: return;
      default: break;
    }
  }
}
