/*
 * Shows families or products in a modal list and returns the code chosen, with 0 for every way of
 * leaving without a choice. The family picker only narrows the choice: it hands the chosen family
 * to the product picker, which fills its own window. Both build the same window and wait in the
 * same loop.
 */
#include "service/keyboard/family_product_picker_dialog.h"

#include "core/format.h"
#include "core/settings.h"
#include "screen/display.h"
#include "screen/message_dialog.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "service/tables/mesa.h"
#include "shop/exclusions.h"
#include "shop/product_utilities.h"
#include "tabledb/dictionary/catalogue.h"

namespace {

enum Command : CommandCode { kOk = 1, kCancel = 2, kList = 15 };

constexpr int kFamilyStep = 100;

// Product 0 asks about the family alone. Without a table the area is 0.
bool Excluded(int product, int family, const Mesa* table) {
  return IsEmployeeOrProductExcluded(product, family, table ? table->area() : 0, POSTO);
}

// Runs the window; the code of the item chosen on OK, or 0.
CommandCode Choose(Window& window, Lista& list) {
  // Commands other than OK and Cancel keep the window open.
  for (;;) {
    const CommandCode command = window.Run({.exitable = true});
    if (command == kOk) return list.empty() ? 0 : list.SelectedCode();
    if (command == kCancel) return 0;
    if (ExitRequested()) {
      // Leaving the screen below ends only this choice.
      if (ToolbarResult == ToolbarChoice::kEscape) ClearExitRequest();
      // An exit request other than Escape stays set, so the screens below end too.
      return 0;
    }
  }
}

struct PickerWindow {
  explicit PickerWindow(std::string_view title)
      : window({10, 10, 23, 30}, title),
        list(window, {0, 0, 23, 22}, "", kList),
        cancel(window, {1, 23}, kCancel),
        ok(window, {12, 23}, kOk) {}

  // The window is declared before its widgets because they are built on it and must be destroyed
  // first.
  Window window;
  Lista list;
  CancelButton cancel;
  OkButton ok;
};

}  // namespace

int FamilyProductPicker(int family, bool check, const Mesa* table) {
  if (check && table == nullptr) {
    ShowErrorDialog(ErrorType::kAccess, "Must specify one table.");
    return 0;
  }
  std::string title = "Products";
  if (family != 0) {
    const auto row = gtrlmfam.FindByKey(family);
    if (!row) {
      Beep();
      return 0;
    }
    title = row->short_name;
  }
  PickerWindow picker(title);
  for (const ProductRow& product : gtrlmart) {
    if (product.deleted || (family != 0 && product.family_code != family)) continue;
    if (check && Excluded(product.code, product.family_code, table)) continue;
    picker.list.AddItem(Format("%s %d", product.short_name, product.order_code), product.code);
  }
  picker.list.SortByText();
  picker.list.SelectIndex(0);
  // A typed number is a request code while the list holds product codes, so it is translated; an
  // unknown code selects nothing.
  picker.window.SetQuickSelect(&picker.list, [](int typed) -> std::optional<CommandCode> {
    const int product = FindSaleProductByRequestCode(typed);
    if (product == 0) return std::nullopt;
    return product;
  });
  return static_cast<int>(Choose(picker.window, picker.list));
}

int FamilyPicker(const Mesa* table) {
  if (table == nullptr) {
    ShowErrorDialog(ErrorType::kAccess, "Must specify one table.");
    return 0;
  }
  PickerWindow picker("Families");
  for (const FamilyRow& family : gtrlmfam) {
    // Codes that are multiples of 100 are main families, and only sub-families are listed.
    if (family.deleted || family.code % kFamilyStep == 0) continue;
    // Family 312 belongs to main family 300; excluding either one hides it.
    const int main_family = family.code / kFamilyStep * kFamilyStep;
    if (Excluded(0, family.code, table) || Excluded(0, main_family, table)) continue;
    picker.list.AddItem(family.short_name, family.code);
  }
  picker.list.SortByText();
  picker.list.SelectIndex(0);
  const auto chosen = static_cast<int>(Choose(picker.window, picker.list));
  if (chosen == 0) return 0;
  return FamilyProductPicker(chosen, true, table);
}
