/*
 * Edits the planned products with their components, batch groups and production times.
 * ShowPlannedProductEditor works in a loop: it fills the lists and fields from the tables, runs
 * the window, writes the fields back to the rows they showed, and only then acts on the command.
 * The small dialogs choose or type one new item and return -1 when they are left without one. All
 * changes happen inside one EditSession, and OK is the only way out that commits it.
 */
#include <algorithm>

#include "cash/planning/planning_model.h"
#include "cash/planning/planning_screens.h"
#include "core/format.h"
#include "core/money.h"
#include "screen/widgets.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/planning.h"
#include "tabledb/edit_session.h"

namespace {

constexpr ButtonFace kNewFace = ButtonFace::FromValue(6911);
constexpr ButtonFace kDeleteFace = ButtonFace::FromValue(7167);

// Falls back to the code as text when the catalogue has no such product or its short name is
// empty, so a list line is never blank.
std::string ProductName(int code) {
  const std::string name = gtrlmart.RowOrEmpty(code).short_name;
  return name.empty() ? std::to_string(code) : name;
}

void FillProducts(Lista& list) {
  const ListPosition position = list.SavePosition();
  list.Clear();
  // Rows marked deleted are listed too; otherwise they could not be selected and recovered.
  for (const PlannedProductRow& row : prodproduct) list.AddItem(ProductName(row.code), row.code);
  list.SortByText();
  list.RestorePosition(position);
}

void FillComponents(Lista& list, int product) {
  const ListPosition position = list.SavePosition();
  list.Clear();
  for (const ProductChainRow& chain : prodchain.RowsWithKey(product)) {
    // The tab separates the two columns, and the item's code is the component, which together with
    // the product is the key of the chain row.
    list.AddItem(Format("%s\t%d", ProductName(chain.require), chain.quantity), chain.require);
  }
  list.SortByText();
  list.RestorePosition(position);
}

void FillBatches(Lista& list, int product) {
  const ListPosition position = list.SavePosition();
  list.Clear();
  for (const ProductionGroupRow& group : prodgroup.RowsWithKey(product)) {
    // The quantity serves as the item's code because it completes the row's key with the product.
    // The list keeps table order: sorting by text would put 10 before 2.
    list.AddItem(Format("%d\t%d", group.quantity, group.cost), group.quantity);
  }
  list.RestorePosition(position);
}

// A dialog that ends on its button, or on the way out, which it then clears.
bool RunUntilButton(Window& window, CommandCode button) {
  for (;;) {
    const CommandCode pressed = window.Run({.exitable = true});
    if (pressed == button) return true;
    if (ExitRequested()) {
      ClearExitRequest();
      return false;
    }
  }
}

}  // namespace

// Offers the catalogue products not marked deleted, including those already planned, so the caller
// has to check for an existing row. Returns -1 when the dialog is left or the list is empty.
int PickNewPlannedProduct(std::string_view title) {
  enum Command : CommandCode { kNew = 1 };
  Window window({14, 13, 35, 29}, title);
  Lista products(window, {1, 1, 22, 27}, "Products");
  for (const ProductRow& product : gtrlmart) {
    if (!product.deleted) products.AddItem(ProductName(product.code), product.code);
  }
  products.SortByText();
  Botao add(window, {24, 1, 10, 6}, "New", kNew, kNewFace, key::kInsert);
  if (!RunUntilButton(window, kNew) || products.empty()) return -1;
  return products.SelectedCode();
}

// Only planned products that are not deleted can become components. `quantity` is written on
// success alone; with -1 the caller's value stays as it was.
int PickProductAssociation(int& quantity) {
  enum Command : CommandCode { kNew = 1 };
  Window window({14, 10, 35, 34}, "New Product Association");
  window.Add<Relevo>({1, 1, 33, 25});
  Lista products(window, {2, 2, 31, 19}, "Products");
  for (const PlannedProductRow& row : prodproduct) {
    if (!row.deleted) products.AddItem(ProductName(row.code), row.code);
  }
  products.SortByText();
  TextBox amount(window, {17, 21, 16}, "Quantity",
                 {.format = FieldFormat::kInteger, .max_length = 6, .text = "1"});
  Botao add(window, {24, 27, 10, 6}, "New", kNew, kNewFace, key::kInsert);
  if (!RunUntilButton(window, kNew) || products.empty()) return -1;
  quantity = amount.GetInt();
  return products.SelectedCode();
}

// Returns the batch quantity and puts the percentage in `cost`; -1 means the dialog was left, and
// `cost` is then unchanged.
int AskNewBatchGroup(int& cost) {
  enum Command : CommandCode { kNew = 1 };
  Window window({14, 13, 35, 13}, "New Group");
  TextBox quantity(window, {1, 1, 22}, "Quantity",
                   {.format = FieldFormat::kInteger, .max_length = 4, .text = "1"});
  TextBox percentage(window, {1, 7, 22}, "Cost in %",
                     {.format = FieldFormat::kInteger, .max_length = 3, .text = "1"});
  Botao add(window, {24, 1, 10, 6}, "New", kNew, kNewFace, key::kInsert);
  if (!RunUntilButton(window, kNew)) return -1;
  cost = percentage.GetInt();
  return quantity.GetInt();
}

void ShowPlannedProductEditor() {
  enum Command : CommandCode {
    kOk = 1,
    kCancel = 2,
    kNewProduct = 3,
    kDeleteProduct = 4,
    kAddComponent = 5,
    kRemoveComponent = 6,
    kComponentQuantity = 7,
    kProductField = 8,
    kAddBatch = 21,
    kRemoveBatch = 22,
    kProductionTime = 33,
    kProducts = 1001,
    kComponents = 1002,
    kBatches = 1003,
  };
  // Opened before the first change to the tables, because the branches below update, insert and
  // erase rows at once and not when OK is pressed.
  EditSession edit(prodproduct, prodchain, prodresusage, prodresource, prodgroup);
  Window window({0, 2, 63, 50}, "Production Planning");
  Lista products(window, {1, 1, 23, 22}, "Products", kProducts);
  TextBox max_stock(window, {25, 1, 18}, "Maximum stock",
                    {.format = FieldFormat::kInteger, .code = kProductField, .max_length = 6});
  TextBox expire(window, {44, 1, 18}, "Expiration time",
                 {.format = FieldFormat::kInteger, .code = kProductField, .max_length = 6});
  TextBox waste(window, {25, 7, 18}, "Waste cost",
                {.format = FieldFormat::kAmount, .code = kProductField});
  Lista components(window, {25, 13, 26, 10}, "Composition\tQuantity", kComponents);
  components.SetColumns({{0}, {18 * 8}});
  Botao new_product(window, {1, 23, 11, 6}, "New", kNewProduct, kNewFace, key::kInsert);
  Botao delete_product(window, {13, 23, 11, 6}, "Delete", kDeleteProduct, kDeleteFace,
                       key::kDelete);
  Botao add_component(window, {25, 23, 6, 6}, "", kAddComponent, kNewFace);
  Botao remove_component(window, {31, 23, 6, 6}, "", kRemoveComponent, kDeleteFace);
  TextBox component_quantity(
      window, {38, 23, 13}, "Quantity",
      {.format = FieldFormat::kInteger, .code = kComponentQuantity, .max_length = 6});
  TextBox production_time(
      window, {25, 30, 20}, "Production Time",
      {.format = FieldFormat::kInteger, .code = kProductionTime, .max_length = 6});
  Lista batches(window, {1, 30, 23, 13}, "Quantity\tPercentage", kBatches);
  batches.SetColumns({{0}, {11 * 8}});
  Botao add_batch(window, {1, 43, 6, 6}, "", kAddBatch, kNewFace);
  Botao remove_batch(window, {7, 43, 6, 6}, "", kRemoveBatch, kDeleteFace);
  CancelButton cancel(window, {40, 43}, kCancel);
  OkButton ok(window, {51, 43}, kOk);

  bool refresh_products = true;
  bool refresh_rest = true;
  // What the fields show, so that a press writes back to those rows and to no other.
  std::optional<int> shown_product;
  std::optional<int> shown_component;
  for (;;) {
    if (refresh_products) FillProducts(products);
    const int product = products.empty() ? -1 : products.SelectedCode();
    const std::optional<PlannedProductRow> row = prodproduct.FindByKey(product);
    // The selection can move without either flag being set, so a change of product also reloads
    // the lists and fields. While no planned row is shown, `shown_product` is empty and this holds
    // on each pass.
    if (refresh_products || refresh_rest || shown_product != product) {
      FillComponents(components, product);
      FillBatches(batches, product);
      if (row) {
        max_stock.SetInt(row->stock_max);
        expire.SetInt(row->expire);
        waste.SetNumber(row->waste_cost);
      }
    }
    refresh_products = false;
    refresh_rest = false;
    const bool composed = !components.empty();
    const int component = composed ? components.SelectedCode() : -1;
    // Read on each pass, since choosing another component sets no refresh flag.
    if (composed) {
      component_quantity.SetInt(prodchain.RowOrEmpty(product, component).quantity);
    } else {
      component_quantity.SetText("");
    }
    // Only a product without components has a production time of its own here; a composed one
    // shows 0 and the field is disabled below.
    production_time.SetInt(row && !composed ? GetProductionTime(product) : 0);
    for (Grob* field : std::initializer_list<Grob*>{&max_stock, &expire, &waste, &delete_product,
                                                    &add_component, &add_batch}) {
      field->SetEnabled(row.has_value());
    }
    delete_product.SetCaption(row && row->deleted ? "Recover" : "Delete");
    components.SetEnabled(composed);
    remove_component.SetEnabled(composed);
    component_quantity.SetEnabled(composed);
    production_time.SetEnabled(row.has_value() && !composed);
    remove_batch.SetEnabled(row.has_value() && !batches.empty());
    // Noted just before the window runs, because the user can select another product while it
    // does.
    shown_product = row ? std::optional(product) : std::nullopt;
    shown_component = composed ? std::optional(component) : std::nullopt;

    const CommandCode pressed = window.Run({.exitable = true});
    // The write-back comes before the command is handled, so that OK commits the last typed values
    // and a click on another product does not lose the edits to the previous one. With product 5
    // shown and 8 clicked, the fields go to 5 and `selected` below is 8.
    if (shown_product) {
      if (std::optional<PlannedProductRow> shown = prodproduct.FindByKey(*shown_product)) {
        shown->expire = expire.GetInt();
        shown->waste_cost = RoundMoneyAmount(waste.GetNumber());
        shown->stock_max = max_stock.GetInt();
        // Each write-back sets this to 1, whatever the row held before.
        shown->min_order = 1;
        static_cast<void>(prodproduct.Update(*shown));
      }
      if (shown_component) {
        // The chain row is looked up again by the noted keys, so a component that no longer exists
        // is skipped and not created anew.
        if (std::optional<ProductChainRow> chain =
                prodchain.FindByKey(*shown_product, *shown_component)) {
          chain->quantity = component_quantity.GetInt();
          static_cast<void>(prodchain.Update(*chain));
        }
      }
    }
    const int selected = products.empty() ? -1 : products.SelectedCode();
    switch (pressed) {
      case kOk:
        // When the commit fails the editor stays open with the changes still in place.
        if (edit.Commit()) {
          ClearExitRequest();
          return;
        }
        break;
      case kCancel: ClearExitRequest(); return;
      case kNewProduct:
        if (const int code = PickNewPlannedProduct("New Product"); code >= 0) {
          // A product that is already planned is not inserted again but simply selected. The list
          // is refilled first, so that it holds the new code when SelectCode looks for it; the
          // next pass then sees another product and loads its details.
          if (!prodproduct.ExistsByKey(code)) static_cast<void>(prodproduct.Insert({.code = code}));
          FillProducts(products);
          products.SelectCode(code);
        }
        break;
      case kProducts: refresh_rest = true; break;
      case kDeleteProduct:
        if (std::optional<PlannedProductRow> chosen = prodproduct.FindByKey(selected)) {
          // A toggle: the same button marks the row deleted or recovers it, and the row itself
          // remains in the table. The caption follows on the next pass.
          chosen->deleted = !chosen->deleted;
          static_cast<void>(prodproduct.Update(*chosen));
        }
        break;
      case kAddComponent: {
        int quantity = 1;
        if (const int code = PickProductAssociation(quantity); code >= 0) {
          // An existing association keeps its old quantity; the one typed in the dialog is then
          // dropped, and the component is only selected.
          if (!prodchain.ExistsByKey(selected, code)) {
            static_cast<void>(
                prodchain.Insert({.product = selected, .require = code, .quantity = quantity}));
          }
          FillComponents(components, selected);
          components.SelectCode(code);
        }
        break;
      }
      case kRemoveComponent:
        // The list still shows the erased row, hence the refresh.
        static_cast<void>(prodchain.EraseByKey(selected, components.SelectedCode()));
        refresh_rest = true;
        break;
      case kAddBatch: {
        int cost = 1;
        if (const int quantity = AskNewBatchGroup(cost); quantity >= 0) {
          // The same rule as for components: a batch of that quantity is left with its old cost.
          if (!prodgroup.ExistsByKey(selected, quantity)) {
            static_cast<void>(
                prodgroup.Insert({.product = selected, .quantity = quantity, .cost = cost}));
          }
          FillBatches(batches, selected);
          batches.SelectCode(quantity);
        }
        break;
      }
      case kRemoveBatch:
        static_cast<void>(prodgroup.EraseByKey(selected, batches.SelectedCode()));
        refresh_rest = true;
        break;
      case kProductionTime:
        // Unlike the other fields, the production time is stored only on its own command and is
        // not part of the write-back above.
        if (prodproduct.ExistsByKey(selected))
          SetProductionTime(selected, production_time.GetInt());
        break;
      // Nothing to do: the next pass reads the quantity of the newly selected component.
      case kComponents: break;
      default:
        if (ExitRequested()) {
          ClearExitRequest();
          return;
        }
        break;
    }
  }
}
