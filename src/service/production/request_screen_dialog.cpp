// The settings of a Request Screen.

#include "core/format.h"
#include "devices/device_lists_screen.h"
#include "screen/widgets/check_box.h"
#include "screen/widgets/lista.h"
#include "screen/widgets/standard_buttons.h"
#include "screen/widgets/text_box.h"
#include "screen/widgets/texto.h"
#include "screen/window.h"
#include "service/production/request_screen.h"

namespace {

// The code of the "(none)" row, and so the value NOTIFYPRODPRINTER holds when that row is chosen.
constexpr int kNoPrinter = 0;

// Booleans are kept as the integers 1 and 0, which is what the != 0 tests here and in
// FollowsTableState() read back.
void StoreCheck(DriverInfo& info, std::string_view key, const CheckBox& box) {
  info.SetInt(key, box.checked() ? 1 : 0);
}

}  // namespace

// The controls are filled from `info` once, and `info` is written only under kOk, so kCancel needs
// no undo.
void RequestScreenDialog(DriverInfo& info) {
  // kFollow and kMark do not end the dialog: their check boxes return from Run() so that the
  // controls depending on them can be enabled or disabled at once.
  enum Command { kOk = 1, kCancel = 2, kFollow = 3, kMark = 4 };
  Window window({15, 1, 34, 53}, "Request Screen");
  TextBox name(window, {1, 1, 32}, "Name", {.max_length = kDeviceNameLength, .caption_width = 8});
  CheckBox open_at_start(window, {1, 5, 32}, "Open at startup");
  CheckBox follow(window, {1, 8, 32}, "Follows table state", kFollow);
  CheckBox delete_on_close(window, {3, 11, 30}, "Delete request on close");
  CheckBox sound(window, {1, 14, 32}, "Play sound when a request arrives");
  CheckBox mark(window, {1, 17, 32}, "Mark production end on bump", kMark);
  Lista printer(window, {3, 21, 30, 6}, "Notify printer");
  TextBox document(window, {3, 28, 30}, "Req.Type",
                   {.format = FieldFormat::kInteger, .max_length = 2, .caption_width = 12});
  Texto delay(window, {1, 32}, "Delay", {.width = 16});
  TextBox normal(window, {1, 34, 16}, "Normal (s)",
                 {.format = FieldFormat::kInteger, .max_length = 4, .caption_width = 10});
  TextBox medium(window, {1, 38, 16}, "Medium (s)",
                 {.format = FieldFormat::kInteger, .max_length = 4, .caption_width = 10});
  TextBox serious(window, {1, 42, 16}, "Serious (s)",
                  {.format = FieldFormat::kInteger, .max_length = 4, .caption_width = 10});
  Lista columns(window, {18, 33, 15, 5}, "Columns");
  Lista font(window, {18, 39, 15, 6}, "Font");
  StandardButtons buttons(window, {12, 47}, kOk, kCancel, kNoCommand, ButtonLayout::kRow);

  name.SetText(info.GetText("NAME"));
  open_at_start.SetChecked(info.GetInt("ABREAUTO") != 0);
  follow.SetChecked(info.GetInt("TABLESTATE") != 0);
  delete_on_close.SetChecked(info.GetInt("DELAUTO") != 0);
  sound.SetChecked(info.GetInt("SOUND") != 0);
  mark.SetChecked(info.GetInt("MARKPROD") != 0);
  ListDevicePrinters(printer, PrinterListing::kAll);
  printer.AddItem("(none)", kNoPrinter);
  // A stored printer that is no longer listed falls back to "(none)", and kOk would then store 0
  // in its place.
  if (!printer.SelectCode(info.GetInt("NOTIFYPRODPRINTER"))) printer.SelectCode(kNoPrinter);
  document.SetInt(info.GetInt("NOTIFYDOCTYPE"));
  normal.SetInt(info.GetInt("NORMAL"));
  medium.SetInt(info.GetInt("MEDIO"));
  serious.SetInt(info.GetInt("GRAVE"));
  for (const int count : {2, 3, 4}) columns.AddItem(Format("%d", count), count);
  // The item's code is the column count itself, so a stored 0 or 5 matches no item and the list
  // shows 3.
  if (!columns.SelectCode(info.GetInt("COLS"))) columns.SelectCode(3);
  int choice = 1;
  for (const std::string_view size : {"Small", "Normal", "Big"}) font.AddItem(size, choice++);
  // FONTSIZE is the position in the list, not the item's code, which starts at 1: a stored 2
  // selects "Big" (code 3), and a stored 7 is clamped to the same item.
  font.SelectIndex(std::clamp(info.GetInt("FONTSIZE"), 0, 2));

  // Only the enabled state changes here; kOk stores these controls without asking whether they are
  // enabled.
  const auto enable = [&] {
    delete_on_close.SetEnabled(follow.checked());
    printer.SetEnabled(mark.checked());
    document.SetEnabled(mark.checked());
  };
  enable();

  for (;;) {
    switch (window.Run()) {
      case kFollow:
      case kMark: enable(); break;
      case kOk:
        info.SetText("NAME", name.text());
        StoreCheck(info, "ABREAUTO", open_at_start);
        StoreCheck(info, "TABLESTATE", follow);
        StoreCheck(info, "DELAUTO", delete_on_close);
        StoreCheck(info, "SOUND", sound);
        StoreCheck(info, "MARKPROD", mark);
        info.SetInt("NOTIFYPRODPRINTER", static_cast<int>(printer.SelectedCode()));
        info.SetInt("NOTIFYDOCTYPE", document.GetInt());
        info.SetInt("NORMAL", normal.GetInt());
        info.SetInt("MEDIO", medium.GetInt());
        info.SetInt("GRAVE", serious.GetInt());
        info.SetInt("COLS", static_cast<int>(columns.SelectedCode()));
        // A negative index, as for a list with nothing selected, is stored as 0, the "Small" font.
        info.SetInt("FONTSIZE", std::max(font.selected_index(), 0));
        return;
      case kCancel: return;
      default: break;
    }
  }
}
