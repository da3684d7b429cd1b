/*
 * Shows the points scheme in one window and saves it as a whole. The widgets are built first and
 * the two lists filled next; the stored values go in last, because a list can select a code only
 * once it holds that item. RecordEditor then runs the window, and its write_back builds a fresh
 * PointsScheme from the widgets.
 */
#include "backoffice/loyalty/loyalty_points_screen.h"

#include "backoffice/editing/record_editor_screen.h"
#include "core/translation.h"
#include "devices/printer_list.h"
#include "screen/widgets.h"
#include "shop/loyalty_points.h"
#include "tabledb/config_keys.h"

namespace {

enum Command : CommandCode { kOk = 1, kCancel = 2 };

}  // namespace

void LoyaltyPointsConfigScreen() {
  Window window({7, 10, 47, 25}, "Points");
  CheckBox& active = window.Add<CheckBox>({1, 1, 22}, "Points configuration active");
  window.Add<Relevo>({1, 4, 22, 13});
  TextBox& value_per_point = window.Add<TextBox>({2, 5, 20}, "Value per point",
                                                 TextBoxOptions{.format = FieldFormat::kAmount});
  Lista& rounding = window.Add<Lista>({2, 11, 20, 6}, "Round method");
  Lista& printer = window.Add<Lista>({1, 18, 22, 6}, "Points printer", 15);
  CheckBox& allow_discount = window.Add<CheckBox>({24, 1, 22}, "Allow discount");
  window.Add<Relevo>({24, 4, 22, 13});
  TextBox& discount_per_point = window.Add<TextBox>({25, 5, 20}, "Discount per point",
                                                    TextBoxOptions{.format = FieldFormat::kAmount});
  window.Add<CancelButton>({25, 18}, kCancel);
  window.Add<OkButton>({36, 18}, kOk);

  rounding.AddItem(TranslateText("round"), ListItemCode(0));
  rounding.AddItem(TranslateText("floor"), ListItemCode(1));
  rounding.AddItem(TranslateText("ceil"), ListItemCode(2));
  // Printers use their plain device number as the item code, without ListItemCode, so write_back
  // reads the choice back with a bare cast.
  for (const ListedDevice& device : ListDevicePrinters(PrinterListing::kTicketPrinters)) {
    printer.AddItem(device.name, device.number);
  }
  printer.AddItem(TranslateText("(no printer)"), kNoPointsPrinter);
  printer.AddItem(TranslateText("(system printer)"), kSystemPointsPrinter);

  const PointsScheme stored = LoadPointsScheme();
  active.SetChecked(stored.active);
  allow_discount.SetChecked(stored.allow_discount);
  value_per_point.SetNumber(stored.value_per_point);
  discount_per_point.SetNumber(stored.discount_per_point);
  // Rounding goes through ListItemCode, 16 x number + 15: a stored 1 selects item 31, "floor", and
  // ListItemNumber turns 31 back into 1. The item numbers 0 to 2 must therefore match the values
  // of PointsRounding.
  rounding.SelectCode(ListItemCode(static_cast<int>(stored.rounding)));
  printer.SelectCode(stored.printer);

  // Nothing is written before OK, and Cancel drops it without a question.
  RecordEditor editor(window, {.cancel_question = "", .help = kNoCommand}, gtrlsc01);
  editor.is_plain_selection = [](CommandCode pressed) {
    return pressed != kOk && pressed != kCancel;
  };
  editor.write_back = [&](CommandCode pressed) {
    if (pressed != kOk) return;
    // has_rounding is set whatever was loaded, so a scheme saved here carries its rounding
    // explicitly.
    const PointsScheme scheme{
        .active = active.checked(),
        .value_per_point = value_per_point.GetNumber(),
        .discount_per_point = discount_per_point.GetNumber(),
        .has_rounding = true,
        .rounding = static_cast<PointsRounding>(ListItemNumber(rounding.SelectedCode())),
        .printer = static_cast<int>(printer.SelectedCode()),
        .allow_discount = allow_discount.checked(),
    };
    (void)SavePointsScheme(scheme);
  };
  editor.Run();
}
