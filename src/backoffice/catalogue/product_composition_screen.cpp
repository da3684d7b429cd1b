/*
 * Edits the units of a product and the parts it is composed of, directly in the tables that the
 * caller passes in. The windows have no OK or Cancel, and nothing here commits or takes back a
 * change. The two main screens run the same cycle: refill the list if needed, show the selected
 * row, wait for a press, write the fields back to that row, then carry out the press. The dialog
 * for a new part only adds a line and returns its part code, which the composition screen then
 * selects.
 */
#include "backoffice/catalogue/product_composition_screen.h"

#include "backoffice/catalogue/compositions.h"
#include "backoffice/editing/record_editor_screen.h"
#include "core/format.h"
#include "core/text.h"
#include "core/translation.h"
#include "screen/message_dialog.h"
#include "screen/table_lists.h"
#include "screen/toolbar_result.h"
#include "screen/widgets.h"
#include "tabledb/config_keys.h"
#include "tabledb/query/operations.h"

namespace {

enum UnitsCommand : CommandCode {
  kNewUnit = 3,
  kDeleteUnit = 4,
  kUnitList = 5,
  kUnitName = 30,
  kConversion = 31,
  kSale = 32,
  kPurchase = 33,
  kUnitShortName = 34,
};

enum CompositionCommand : CommandCode {
  kAddPart = 1,
  kNewPart = 3,
  kDeletePart = 4,
  kPartList = 5,
  kQuantity = 6,
};

constexpr std::size_t kUnitNameLength = 20;
constexpr std::size_t kUnitShortNameLength = 4;
// Stored in a composition line when the part has no live unit to choose.
constexpr CommandCode kNoUnit = 0;

// Guards the rule that a product has one live sale unit. The unit asked about is skipped, so it
// never stands in its own way, and deleted units do not count.
bool OtherSaleUnit(const Table<UnitRow>& units, int product_code, int unit_code) {
  for (const UnitRow& row : units) {
    if (row.product_code == product_code && row.code != unit_code && !row.deleted && row.sale) {
      return true;
    }
  }
  return false;
}

// Waits for a press, again after a refresh without a toolbar result.
CommandCode RunUntilPressed(Window& window) {
  for (;;) {
    const CommandCode pressed = window.Run({.exitable = true});
    // The result can still be kNoCommand when an exit was requested, so callers have to test
    // ExitRequested as well.
    if (pressed != kNoCommand || ExitRequested()) return pressed;
  }
}

void LeaveWindow(Window& window) {
  // The request has done its work by closing this window; left standing, it could close the one
  // beneath as well.
  ClearExitRequest();
  window.hide();
}

// One line a part of the product: the part's short name, the unit's name and the quantity. A part
// that is not a product is left out, and a unit that is not there shows empty.
void FillCompositionList(Lista& list, const Table<ProductRow>& products,
                         const Table<ProductPartRow>& compositions, const Table<UnitRow>& units,
                         int product_code) {
  const QueryResult lines =
      FilterTableByInt(compositions, "product_code", FilterOperator::kEqual, product_code);
  const QueryResult names =
      NameFields(*SelectFields(products, "code,short_name"), "product_code,product_name");
  // The columns are renamed because the composition lines already have a unit_code; the join below
  // needs a different name for the unit's own code.
  const QueryResult unit_names =
      NameFields(*SelectFields(units, "code,name"), "unit_code_save,unit_name");
  const QueryResult parts = JoinTablesInner(*lines, *names, "part_code", "product_code");
  // A left join, so that a line with unit 0 stays: part 25 with quantity 2 and no unit shows its
  // name, an empty unit and 2.
  const QueryResult in_units = JoinTablesLeft(*parts, *unit_names, "unit_code", "unit_code_save");
  // The part code comes first and serves as the item code, not as one of the three visible
  // columns; the composition screen reads it back with SelectedCode.
  LoadListaFromTable(*SelectFields(*in_units, "part_code,product_name,unit_name,qnt"), list);
}

}  // namespace

void ProductUnitsScreen(Table<ProductRow>& products, Table<ProductPartRow>&, Table<UnitRow>& units,
                        int product_code) {
  // A product without a row has no units to edit, so no window opens.
  if (!products.ExistsByKey(product_code)) return;
  Window window({5, 12, 52, 33}, "Product Units");
  Lista& list = window.Add<Lista>({1, 1, 20, 24}, "Short Name", kUnitList);
  window.Add<Relevo>({22, 1, 29, 24});
  TextBox& name = window.Add<TextBox>(
      {23, 2, 27}, "Name", TextBoxOptions{.code = kUnitName, .max_length = kUnitNameLength});
  CheckBox& sale = window.Add<CheckBox>({23, 9, 13}, "Sale", kSale);
  CheckBox& purchase = window.Add<CheckBox>({37, 9, 13}, "Purchase", kPurchase);
  TextBox& conversion = window.Add<TextBox>(
      {23, 13, 27}, "Conversion Factor",
      TextBoxOptions{
          .format = FieldFormat::kNumber, .code = kConversion, .caption_width = 14, .decimals = 6});
  TextBox& short_name = window.Add<TextBox>(
      {23, 18, 10}, "Short Name",
      TextBoxOptions{.code = kUnitShortName, .max_length = kUnitShortNameLength});
  Botao& erase =
      window.Add<Botao>({30, 26, 10, 6}, "Delete", kDeleteUnit, kDeleteButtonFace, key::kDelete);
  window.Add<Botao>({41, 26, 10, 6}, "New", kNewUnit, kNewButtonFace, key::kInsert);

  const bool shows_deleted = IsConfigOn("GSFANU");
  // The code of a unit just added, to be selected at the next refill; 0 keeps the present
  // selection.
  int select = 0;
  bool refresh = true;
  for (;;) {
    if (refresh) {
      const CommandCode kept = select != 0 ? select : list.SelectedCode();
      list.Clear();
      for (const UnitRow& row : units) {
        if (row.product_code != product_code || (row.deleted && !shows_deleted)) continue;
        list.AddItem(ListItem{.text = row.name,
                              .code = row.code,
                              .colour = row.deleted ? colour::kCancelledRow : colour::kNormalRow});
      }
      list.SortByText();
      list.SelectCode(kept);
      refresh = false;
      select = 0;
    }
    // An empty list gives an empty row, whose code 0 keeps the write-back and the deletion below
    // from touching the table.
    UnitRow shown = list.empty() ? UnitRow{} : units.RowOrEmpty(list.SelectedCode());
    name.SetText(shown.name);
    sale.SetChecked(shown.sale != 0);
    purchase.SetChecked(shown.purchase != 0);
    conversion.SetNumber(shown.conversion_unit, 6);
    short_name.SetText(shown.shortname);
    erase.SetCaption(DeletionCaption(shown.deleted));
    const bool has_lines = !list.empty();
    for (Grob* widget :
         std::initializer_list<Grob*>{&name, &purchase, &conversion, &short_name, &erase}) {
      widget->SetEnabled(has_lines);
    }
    // The box stays usable on the unit that has the tick, so that it can be taken off. With
    // "Piece" as the sale unit, "Box" cannot be ticked until "Piece" has been unticked.
    sale.SetEnabled(has_lines &&
                    (shown.sale != 0 || !OtherSaleUnit(units, product_code, shown.code)));

    const CommandCode pressed = RunUntilPressed(window);
    // The fields belong to the row shown before the wait, even if the press has just selected
    // another one, so they are written to that row before anything else happens.
    if (has_lines && shown.code != 0) {
      UnitRow row = shown;
      row.name = name.text().substr(0, kUnitNameLength);
      row.shortname = short_name.text().substr(0, kUnitShortNameLength);
      row.sale = sale.checked() ? 1 : 0;
      row.purchase = purchase.checked() ? 1 : 0;
      row.conversion_unit = conversion.GetNumber();
      // An unchanged row is not written, so merely moving through the list leaves the table alone.
      if (row != shown) units.Update(row);
      refresh = true;
    }
    // The exit is tested after the write-back, so that the last value typed is not lost.
    if (ExitRequested()) break;
    // A key is asked for only when New was pressed; if none is to be had, the press does nothing.
    const std::optional<int> new_code = pressed == kNewUnit ? units.NewKey() : std::optional<int>();
    if (new_code) {
      // A factor of 1 and the purchase mark make the new unit usable at once; the user can then
      // change them.
      const UnitRow added{.code = *new_code,
                          .product_code = product_code,
                          .name = TranslateText("New Unit").substr(0, kUnitNameLength),
                          .conversion_unit = 1.0,
                          .purchase = 1};
      if (units.Insert(added)) {
        select = added.code;
        refresh = true;
      }
    } else if (pressed == kDeleteUnit && shown.code != 0) {
      // The row is read again because the write-back above may have changed it; toggling the older
      // copy would undo what was just typed.
      UnitRow row = units.RowOrEmpty(shown.code);
      if (row.deleted ? AskOkCancel("Do you want to recover the unit?")
                      : AskOkCancel("Do you want to delete the unit?")) {
        // Deletion only sets a mark, so the same button can recover the unit while deleted ones
        // are shown.
        row.deleted = !row.deleted;
        // A product has one sale unit: a recovered unit gives way to the live one.
        if (!row.deleted && row.sale && OtherSaleUnit(units, product_code, row.code)) row.sale = 0;
        units.Update(row);
        refresh = true;
      }
    }
  }
  LeaveWindow(window);
}

// Returns the code of the part added, or -1 when nothing was added, whether by leaving the window,
// a part already present, a circular composition or a failed insert.
int NewProductCompositionDialog(Table<ProductRow>& products, Table<ProductPartRow>& compositions,
                                Table<UnitRow>& units, int product_code) {
  Window window({5, 12, 47, 36}, "New Product Composition");
  window.Add<Relevo>({1, 1, 45, 27});
  Lista& parts = window.Add<Lista>({2, 2, 21, 20}, "Product", kPartList);
  Lista& part_units = window.Add<Lista>({24, 2, 21, 20}, "Unit", kQuantity);
  TextBox& quantity = window.Add<TextBox>(
      {2, 23, 21}, "Quantity",
      TextBoxOptions{.format = FieldFormat::kNumber, .caption_width = 9, .decimals = 6});
  Botao& add = window.Add<Botao>({36, 29, 10, 6}, "New", kAddPart, kNewButtonFace, key::kInsert);
  for (const ProductRow& product : products) {
    // Only live products marked for purchase can be parts, and the product itself is left out.
    if (!product.deleted && product.code != product_code && product.forpurchase) {
      parts.AddItem(product.short_name, product.code);
    }
  }
  parts.SortByText();
  quantity.SetNumber(1, 6);

  CommandCode filled_for = kNoCommand;
  CommandCode pressed = kNoCommand;
  for (;;) {
    const CommandCode part = parts.SelectedCode();
    // Only a change of product refills the units, so that a chosen unit stays chosen.
    if (part != filled_for) {
      part_units.Clear();
      for (const UnitRow& row : units) {
        if (row.product_code == part && !row.deleted) part_units.AddItem(row.name, row.code);
      }
      part_units.SortByText();
      filled_for = part;
    }
    // With no product selected there is nothing to add, so New and the unit list are disabled.
    const bool chosen = part > 0 && part != product_code;
    add.SetEnabled(chosen);
    part_units.SetEnabled(chosen);
    pressed = RunUntilPressed(window);
    if (pressed == kAddPart || ExitRequested()) break;
  }
  // The window is only hidden here; its lists and fields live until the function returns and are
  // still read below.
  LeaveWindow(window);
  if (pressed != kAddPart) return -1;
  const int part = static_cast<int>(parts.SelectedCode());
  // A product holds a part once: the existing line keeps its quantity, and no message is shown.
  if (compositions.ExistsByKey(product_code, part)) return -1;
  // The check has to come before the insert. If product 20 already contains 10, for instance,
  // adding 20 to 10 would make each a part of the other.
  if (!CompositionAllowsPart(compositions, product_code, part)) {
    ShowErrorDialog(ErrorType::kDatabase, "Product depends on itself.");
    return -1;
  }
  const int unit_code = part_units.empty() ? kNoUnit : static_cast<int>(part_units.SelectedCode());
  return compositions.Insert({product_code, part, unit_code, quantity.GetNumber()}) ? part : -1;
}

void ProductCompositionScreens(Table<ProductRow>& products, Table<ProductPartRow>& compositions,
                               Table<UnitRow>& units, int product_code) {
  if (!products.ExistsByKey(product_code)) return;
  Window window({5, 12, 52, 33}, "Product Composition");
  Lista& list = window.Add<Lista>({1, 1, 50, 19}, "Product\tUnit\tQuantity", kPartList);
  list.SetColumns({{0}, {200}, {370, Justify::kRight}});
  TextBox& quantity = window.Add<TextBox>(
      {33, 21, 18}, "Quantity",
      TextBoxOptions{
          .format = FieldFormat::kNumber, .code = kQuantity, .caption_width = 8, .decimals = 6});
  Botao& erase =
      window.Add<Botao>({30, 26, 10, 6}, "Delete", kDeletePart, kDeleteButtonFace, key::kDelete);
  window.Add<Botao>({41, 26, 10, 6}, "New", kNewPart, kNewButtonFace, key::kInsert);

  // Works as in the units screen: the part just added is selected at the next refill, and 0 keeps
  // the selection.
  int select = 0;
  bool refresh = true;
  for (;;) {
    if (refresh) {
      const CommandCode kept = select != 0 ? select : list.SelectedCode();
      list.Clear();
      FillCompositionList(list, products, compositions, units, product_code);
      list.SelectCode(kept);
      refresh = false;
      select = 0;
    }
    const bool has_lines = !list.empty();
    erase.SetEnabled(has_lines);
    quantity.SetEnabled(has_lines);
    const int part = has_lines ? static_cast<int>(list.SelectedCode()) : 0;
    // The line is read before the wait, so the quantity goes back to the part it was shown for,
    // even when the press selects another.
    const auto line = compositions.FindByKey(product_code, part);
    // Without a line the disabled field shows 1, which is never written, as the write-back needs a
    // line.
    quantity.SetNumber(line ? line->qnt : 1, 6);

    const CommandCode pressed = RunUntilPressed(window);
    if (has_lines && line) {
      ProductPartRow changed = *line;
      changed.qnt = quantity.GetNumber();
      if (changed != *line) compositions.Update(changed);
      // The refill is asked for even if the quantity is the same, so the list follows the table
      // after each press.
      refresh = true;
    }
    if (ExitRequested()) break;
    if (pressed == kNewPart) {
      // On -1 the list and its selection stay as they are.
      if (const int added =
              NewProductCompositionDialog(products, compositions, units, product_code);
          added != -1) {
        select = added;
        refresh = true;
      }
    } else if (pressed == kDeletePart && line) {
      // Unlike a unit, a line is removed outright and without a question; adding the part again
      // brings it back.
      compositions.Erase(*line);
      refresh = true;
    }
  }
  LeaveWindow(window);
}
