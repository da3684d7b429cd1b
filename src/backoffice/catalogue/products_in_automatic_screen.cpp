/*
 * Edits the lines of gtrltaut, in which a key, made from an area and an event or from a product,
 * owns a set of products with quantity, price, table and factor. In the main window, show works
 * out the key from the selected entry and loads its lines, write_back stores the boxes into the
 * line last shown, and act adds, removes or clears lines. The key, the line and the type of
 * products on offer are locals shared by these callbacks, so they are valid only after a show. A
 * second window edits numbered macros, kept as parameter rows, with an editor of its own.
 */
#include "backoffice/catalogue/products_in_automatic_screen.h"

#include <algorithm>

#include "backoffice/catalogue/automatic_product_quantity.h"
#include "backoffice/catalogue/selling_fields_screen.h"
#include "backoffice/editing/record_editor_screen.h"
#include "core/format.h"
#include "core/text.h"
#include "core/translation.h"
#include "screen/widgets.h"
#include "service/keyboard/family_product_picker_dialog.h"
#include "shop/area_options.h"
#include "shop/param_table.h"
#include "shop/product_utilities.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/site.h"

namespace {

enum Command : CommandCode {
  kAdd = 1,
  kRemove = 2,
  kClear = 3,
  kHelp = 4,
  kCancel = 5,
  kOk = 6,
  kMacros = 8,
  // Belongs to no button: the group titles in the key list all carry it, which is how a selected
  // title is told from a real key.
  kHeading = 9,
  kNewProduct = 10,
  kProductList = 15,
};

constexpr HelpTopicNumber kAutomaticHelp = 5066;
// Keys above this belong to products: product 25 has key 1025. Keys of areas have to stay below
// it.
constexpr int kProductKeyBase = 1000;
constexpr int kKeyOffset = 9;
constexpr int kRoundFlag = 1;
constexpr ButtonFace kAddFace = ButtonFace{Icon::kDown};
constexpr ButtonFace kRemoveFace = ButtonFace{Icon::kUp};
constexpr ButtonFace kClearFace = ButtonFace{Icon::kDelete};

struct EventGroup {
  const char* name;
  int event;
};
// The number is added to the area's code, so area 5 has the keys 5, 105 and 305. Area codes must
// stay below 100, or the Open key of one area would equal the Pay key of another.
constexpr EventGroup kEvents[] = {{"Open", 0}, {"Pay", 100}, {"Start of Day", 300}};

std::string PriceTypeName(int price) {
  if (price == 0) return TranslateText("(Regular)");
  // A price type without a parameter row is shown by its number, so the line still tells what it
  // uses.
  if (const auto row = FindParamRow(param::kPriceType, price)) return row->description;
  return Format("%d", price);
}

void FillKeys(Lista& keys) {
  // Noted before the list is cleared, so that the same key can be selected again after the refill.
  const CommandCode selected = keys.SelectedCode();
  keys.Clear();
  for (const EventGroup& group : kEvents) {
    keys.AddItem(TranslateText(group.name), kHeading);
    for (const AreaRow& area : gtrltloc) {
      keys.AddIndented(1, area.description, ListItemCode(area.code + group.event, kKeyOffset));
    }
  }
  keys.AddItem(TranslateText("Products"), kHeading);
  int last = -1;
  for (const AutoProductRow& row : gtrltaut) {
    // Skips the keys of areas and the repeats of a product. Comparing with the previous row alone
    // is enough only because rows of one key follow each other: a product with three lines is
    // listed once.
    if (row.code <= kProductKeyBase || row.code == last) continue;
    last = row.code;
    if (const auto product = gtrlmart.FindByKey(row.code - kProductKeyBase)) {
      keys.AddIndented(1, product->short_name, ListItemCode(row.code, kKeyOffset));
    }
  }
  // Index 0 is the title of the first group, so 1 is the first entry below it. This applies at the
  // first fill and when the former key is no longer listed.
  if (!keys.SelectCode(selected)) keys.SelectIndex(1);
}

// The products for sale that a key may add: for an area, all but add-ons; for a product, those
// of its own type.
void FillProducts(Lista& list, std::optional<ProductType> type) {
  std::vector<ProductRow> products;
  for (const ProductRow& product : gtrlmart) {
    if (product.deleted || !product.forsale) continue;
    if (type ? product.product_type != *type : product.product_type == ProductType::kAddOn) {
      continue;
    }
    products.push_back(product);
  }
  std::ranges::stable_sort(products, [](const ProductRow& a, const ProductRow& b) {
    return CompareTextFolded(a.short_name, b.short_name) < 0;
  });
  list.Clear();
  for (const ProductRow& product : products) {
    list.AddItem(product.short_name, ListItemCode(product.code));
  }
}

}  // namespace

void FillAutomaticProductsList(Lista& list, int owner) {
  // The list is filled again at each show, so the position is saved and restored around it;
  // otherwise the user would lose the selected line after each press.
  const ListPosition position = list.SavePosition();
  list.Clear();
  for (const AutoProductRow& row : gtrltaut.RowsWithKey(owner)) {
    std::string text;
    if (const auto product = gtrlmart.FindByKey(row.product_code)) {
      text = Format("%s\t%s\t%d\t%s\t%.1f", FormatProductQuantity(row.qnt, *product).c_str(),
                    product->short_name.c_str(), row.table_id, PriceTypeName(row.price).c_str(),
                    row.factor);
    } else {
      // A line whose product no longer exists is still listed under its product code, so that it
      // can be selected and removed.
      text = Format("%.0f\t%s", row.qnt, TranslateText("Invalid").c_str());
    }
    list.AddItem(text, ListItemCode(row.product_code));
  }
  // The comparison sees only the finished texts of the entries, so a change to the formats above
  // can also change the order.
  list.Sort([](const ListItem& a, const ListItem& b) {
    return AutomaticProductItemBefore(a.text, b.text);
  });
  list.RestorePosition(position);
}

void ProductsInAutomaticScreen() {
  const int shift = catalogue_file::PortraitShift();
  Window window({0, 4, 63 - shift, 46}, "\tProducts in Automatic");
  Lista& keys = window.Add<Lista>({1, 1, 21 - shift, 37}, "Areas");
  keys.SetStyle(ListStyle::kTabColumns);
  Lista& products = window.Add<Lista>({23 - shift, 1, 20, 19}, "Products", kProductList);
  Botao& add = window.Add<Botao>({23 - shift, 20, 6, 6}, "", kAdd, kAddFace);
  window.Add<Botao>({30 - shift, 20, 6, 6}, "", kRemove, kRemoveFace);
  window.Add<Botao>({37 - shift, 20, 6, 6}, "", kClear, kClearFace);
  Lista& lines = window.Add<Lista>({23 - shift, 27, 39, 11}, "Qt\tarticle\ttable\tsp\tMF");
  lines.SetStyle(ListStyle::kTabColumns);
  lines.SetColumns({{5 * 8, Justify::kRight}, {6 * 8}, {22 * 8}, {27 * 8}, {35 * 8}});
  TextBox& source_table = window.Add<TextBox>(
      {44 - shift, 1, 18}, "Source Table",
      TextBoxOptions{.format = FieldFormat::kInteger, .max_length = 6, .caption_width = 9});
  TextBox& quantity = window.Add<TextBox>(
      {44 - shift, 5, 18}, "Quantity",
      TextBoxOptions{.format = FieldFormat::kNumber, .caption_width = 9, .decimals = 3});
  Lista& price = window.Add<Lista>({44 - shift, 9, 18, 6}, "Price used");
  window.Add<Texto>({44 - shift, 15}, "Add person count");
  window.Add<Relevo>(CellRect{44 - shift, 17, 18, 9});
  TextBox& factor = window.Add<TextBox>({45 - shift, 18, 16}, "Multiply Factor",
                                        TextBoxOptions{.format = FieldFormat::kNumber});
  CheckBox& round = window.Add<CheckBox>({45 - shift, 24, 16}, "Round\alongstr");
  window.Add<Botao>({1, 38, 13 - shift, 6}, "New\\Product", kNewProduct);
  window.Add<Botao>({19 - shift, 39, 10, 6}, "Create\\Macros", kMacros, ButtonFace{}, key::kF2);
  window.Add<HelpButton>({30 - shift, 39}, kHelp);
  window.Add<CancelButton>({41 - shift, 39}, kCancel);
  window.Add<OkButton>({52 - shift, 39}, kOk);
  price.AddItem(TranslateText("(Regular)"), ListItemCode(0));
  for (const ParamRow& row : gtrltprm.RowsWithKey(std::string(param::kPriceType))) {
    if (!row.deleted) price.AddItem(row.description, ListItemCode(ParseInt(row.code)));
  }
  // The entries of this list carry codes made by ListItemCode, so the product found has to be
  // converted in the same way before it can match one.
  window.SetQuickSelect(&products, [](int typed) -> std::optional<CommandCode> {
    if (const int code = FindSaleProductByRequestCode(typed)) return ListItemCode(code);
    return std::nullopt;
  });

  RecordEditor editor(window,
                      {.help_topic = kAutomaticHelp, .ok = kOk, .cancel = kCancel, .help = kHelp},
                      gtrltaut);
  FillKeys(keys);
  // Needed because an empty `offered` is also the proper value for an area. Without this flag the
  // first area shown would look unchanged and its product list would stay empty.
  bool filled = false;
  std::optional<ProductType> offered;
  int key = 0;
  // The line on display, which is also the base of the next write-back; empty when the key has no
  // lines.
  std::optional<AutoProductRow> line;
  editor.is_plain_selection = [&](CommandCode pressed) { return pressed == kProductList; };
  editor.show = [&] {
    // A title has no key of its own; 0 then stands for no owner and keeps lines from being added
    // or cleared.
    key = keys.SelectedCode() == kHeading ? 0 : ListItemNumber(keys.SelectedCode());
    std::optional<ProductType> type;
    std::optional<ProductRow> owner;
    if (key >= kProductKeyBase) {
      owner = gtrlmart.FindByKey(key - kProductKeyBase);
      // A key whose product is gone is treated as one of a normal product, so the list still
      // offers something of a definite type.
      type = owner ? owner->product_type : ProductType::kNormal;
    }
    if (!filled || offered != type) {
      FillProducts(products, type);
      offered = type;
      filled = true;
    }
    FillAutomaticProductsList(lines, key);
    // An add-on product may own a single line, so the button goes dark once it has one. The lines
    // have to be loaded before this test.
    add.SetEnabled(key != 0 &&
                   !(owner && owner->product_type == ProductType::kAddOn && !lines.empty()));
    // The entries carry product codes, so key and product code together identify the line.
    line = lines.empty() ? std::nullopt
                         : gtrltaut.FindByKey(key, ListItemNumber(lines.SelectedCode()));
    // Without a line the boxes show an empty row with quantity 1. Nothing of it is stored, because
    // the write-back stops when `line` is empty.
    const AutoProductRow shown = line.value_or(AutoProductRow{.qnt = 1});
    // A price type missing from the list, such as a deleted one, leaves it without a selection
    // instead of showing a wrong price.
    if (!price.SelectCode(ListItemCode(shown.price))) price.SelectNone();
    quantity.SetNumber(shown.qnt, 3);
    source_table.SetInt(shown.table_id);
    factor.SetNumber(shown.factor);
    round.SetChecked((shown.flag & kRoundFlag) != 0);
  };
  editor.write_back = [&](CommandCode) {
    if (!line) return;
    AutoProductRow row = *line;
    row.price = ChosenNumber(price, row.price);
    row.qnt = quantity.GetNumber();
    row.table_id = source_table.GetInt();
    row.factor = factor.GetNumber();
    row.flag = round.checked() ? kRoundFlag : 0;
    if (row != *line) gtrltaut.Update(row);
  };
  editor.act = [&](CommandCode pressed) {
    switch (pressed) {
      case kAdd:
        if (key != 0 && !products.empty()) {
          AddOneAutomaticProduct(key, ListItemNumber(products.SelectedCode()));
        }
        break;
      case kRemove:
        if (line) RemoveOneAutomaticProduct(key, line->product_code);
        break;
      case kClear:
        if (key != 0) gtrltaut.EraseByKey(key);
        break;
      case kNewProduct: {
        const int product = FamilyProductPicker(0, false, nullptr);
        // Refuses a cancelled choice, an unknown product and one that already has lines under its
        // own key.
        if (product == 0 || !gtrlmart.ExistsByKey(product) ||
            gtrltaut.ExistsByKey(kProductKeyBase + product)) {
          break;
        }
        // The list of keys is built from the rows of this table, so a product shows up there only
        // once it owns a line. It therefore starts with itself: product 25 gets key 1025 with one
        // piece of product 25.
        gtrltaut.Insert({.code = kProductKeyBase + product, .product_code = product, .qnt = 1});
        FillKeys(keys);
        keys.SelectCode(ListItemCode(kProductKeyBase + product, kKeyOffset));
        break;
      }
      case kMacros: MacrosScreen(); break;
      default: break;
    }
  };
  editor.Run();
}

// A macro is one parameter row under its number: the description holds the identifying product as
// text, param_value the product to use, and text "1" or "0" for the zone rule.
void MacrosScreen() {
  enum : CommandCode { kMacroOk = 1, kMacroCancel = 2, kMacroHelp = 3 };
  Window window({15, 12, 30, 26}, "Macros");
  Lista& macros = window.Add<Lista>({1, 1, 11, 13}, "Macro");
  Lista& identify = window.Add<Lista>({13, 1, 16, 6}, "Indentify Product", kProductList);
  Lista& use = window.Add<Lista>({13, 8, 16, 6}, "Use Product", kProductList);
  CheckBox& same_zone = window.Add<CheckBox>({1, 15, 28}, "Only products from the same zone");
  window.Add<CancelButton>({8, 19}, kMacroCancel);
  window.Add<OkButton>({19, 19}, kMacroOk);
  macros.AddItem(TranslateText("(clear)"), ListItemCode(0));
  for (int n = 1; n <= 7; ++n) macros.AddItem(Format("  %d", n), ListItemCode(n));
  for (Lista* list : {&identify, &use}) {
    list->AddItem(TranslateText("(none)\aproduct"), ListItemCode(0));
    // Filled separately because FillProducts clears the list it is given, which would remove the
    // "(none)" entry just added.
    Lista information;
    FillProducts(information, ProductType::kInformation);
    for (const ListItem& item : information.items()) list->AddItem(item);
  }

  RecordEditor editor(
      window, {.cancel_question = "", .ok = kMacroOk, .cancel = kMacroCancel, .help = kMacroHelp},
      gtrltprm);
  // The macro whose values are in the boxes. The write-back uses it instead of the list's
  // selection, which may already have moved on to another macro.
  int shown = 0;
  editor.show = [&] {
    shown = ListItemNumber(macros.SelectedCode());
    const auto row = gtrltprm.FindByKey(param::kMacro, Format("%d", shown));
    identify.SelectCode(ListItemCode(row ? ParseInt(row->description) : 0));
    use.SelectCode(ListItemCode(row ? static_cast<int>(row->param_value) : 0));
    same_zone.SetChecked(row && ParseInt(row->text) == 1);
  };
  editor.write_back = [&](CommandCode) {
    const int identifying = ChosenNumber(identify, 0);
    const int used = ChosenNumber(use, 0);
    const std::string code = Format("%d", shown);
    // With neither product chosen the macro's row is removed instead of being stored empty, and a
    // macro that had no row stays without one.
    if (identifying == 0 && used == 0) {
      if (const auto row = gtrltprm.FindByKey(param::kMacro, code)) gtrltprm.Erase(*row);
      return;
    }
    gtrltprm.InsertOrUpdate({.param_type = std::string(param::kMacro),
                             .code = code,
                             .description = Format("%d", identifying),
                             .param_value = static_cast<double>(used),
                             .text = same_zone.checked() ? "1" : "0"});
  };
  editor.Run();
}
