/*
 * Edits which products may fill each position of a promotion menu and at what extra price, and
 * marks the products sold only inside a menu. In the main screen two callbacks share the local
 * variable shown: show reads the lists, sets the key of menu and position and refills the
 * selection, and act writes to gtrlprom under that key. The product lists carry product codes as
 * item codes, so a selected item serves directly as part of a table key. The exclusives dialog
 * compares its marks with gtrlexcl in an edit session of its own when OK is pressed.
 */
#include "backoffice/catalogue/promotions_screen.h"

#include <optional>

#include "backoffice/catalogue/sub_family_list_screen.h"
#include "backoffice/editing/record_editor_screen.h"
#include "backoffice/loyalty/loyalty_points_screen.h"
#include "core/translation.h"
#include "screen/display.h"
#include "screen/widgets.h"
#include "shop/product_utilities.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/shared_values.h"

namespace {

// Both windows draw on these codes. kMark equals kHelp, which works because the main screen has no
// mark button and the dialog has no help button; a window that needs both must give one of them
// another number.
enum Command : CommandCode {
  kOk = 1,
  kCancel = 2,
  kHelp = 3,
  kAdd = 4,
  kRemove = 5,
  kExtraPrice = 6,
  kPoints = 7,
  kExclusives = 8,
  kMark = 3,
  kPick = 14,
  kSelect = 15,
};

constexpr HelpTopicNumber kPromotionsHelp = 5075;
constexpr std::string_view kPromotionFamilyName = "PromoFamilia";
constexpr int kPositions = 99;
constexpr int kExtraPriceLength = 127;

// Where the widgets go. The portrait grid is narrower, so the lists are too.
struct Layout {
  CellRect window;
  CellRect menus;
  CellRect families;
  CellRect positions;
  CellSpan extra_price;
  CellRect products;
  CellRect add;
  CellRect remove;
  CellRect selection;
  CellRect points;
  CellRect exclusives;
  CellPoint help;
  CellPoint cancel;
  CellPoint ok;
};

// The columns follow from each other: the products start at 18 and are 16 wide, so the two arrow
// buttons start at 34, and their width of 6 puts the selection at 40. Changing one width means
// moving everything to its right.
constexpr Layout kLandscape{
    .window = {1, 6, 61, 38},
    .menus = {1, 1, 16, 23},
    .families = {1, 24, 16, 6},
    .positions = {18, 1, 21, 6},
    .extra_price = {40, 1, 20},
    .products = {18, 7, 16, 23},
    .add = {34, 7, 6, 6},
    .remove = {34, 14, 6, 6},
    .selection = {40, 7, 20, 23},
    .points = {1, 31, 10, 6},
    .exclusives = {15, 31, 10, 6},
    .help = {28, 31},
    .cancel = {39, 31},
    .ok = {50, 31},
};

// The same chain with narrower lists: 17 + 15 = 32 for the arrow buttons and 32 + 6 = 38 for the
// selection, which ends at 56, inside the window's 57 columns.
constexpr Layout kPortrait{
    .window = {0, 6, 57, 38},
    .menus = {1, 1, 15, 23},
    .families = {1, 24, 15, 6},
    .positions = {17, 1, 20, 6},
    .extra_price = {38, 1, 18},
    .products = {17, 7, 15, 23},
    .add = {32, 7, 6, 6},
    .remove = {32, 14, 6, 6},
    .selection = {38, 7, 18, 23},
    .points = {1, 31, 10, 6},
    .exclusives = {12, 31, 10, 6},
    .help = {24, 31},
    .cancel = {35, 31},
    .ok = {46, 31},
};

// The code of the list's selected item, none in an empty list.
std::optional<int> Selected(const Lista& list) {
  if (list.empty()) return std::nullopt;
  return static_cast<int>(list.SelectedCode());
}

// Replaces the whole list with the products that are for sale, not deleted and accepted by take.
// The items are sorted once at the end, since the table is not walked by name.
void FillSaleProducts(Lista& list, const std::function<bool(const ProductRow&)>& take) {
  list.Clear();
  for (const ProductRow& product : gtrlmart) {
    if (product.forsale && !product.deleted && take(product)) {
      list.AddItem(product.short_name, product.code);
    }
  }
  list.SortByText();
}

std::optional<CommandCode> SaleProductOfRequestCode(int typed) {
  // A result of 0 counts as no match, so it becomes nullopt and is not passed on as a product
  // code.
  if (const int product = FindSaleProductByRequestCode(typed)) return product;
  return std::nullopt;
}

// The key of the rows shown: the menu and the position chosen.
struct MenuPosition {
  // Zero means that nothing is chosen. The positions offered run from 1 to 99, so a zero position
  // matches none of them.
  int menu = 0;
  int position = 0;
};

// Rebuilds the list from the rows stored under the key. It runs on every show, so the position is
// saved before the clearing and restored after the refill; without that the user would lose their
// place at each press.
void FillSelection(Lista& selection, const MenuPosition& shown) {
  const ListPosition kept = selection.SavePosition();
  selection.Clear();
  for (const PromotionRow& row : gtrlprom.RowsWithKey(shown.menu, shown.position)) {
    const auto product = gtrlmart.FindByKey(row.product_code);
    // A row whose product is missing, deleted or no longer for sale is only left out of the list.
    // It stays in gtrlprom, and shows again if the product is put back on sale.
    if (!product || product->deleted || !product->forsale) continue;
    selection.AddItem({.text = product->short_name, .code = row.product_code, .amount = row.cost});
  }
  selection.RestorePosition(kept);
}

// A marked product gets its row, and an unmarked one loses it, all in one edit.
bool StoreExclusiveProducts(const Lista& products) {
  EditSession edit(gtrlexcl);
  // Only the listed products are compared, so the exclusion row of a product that is not for sale
  // is left as it is.
  for (const ListItem& item : products.items()) {
    const ExclusionRow row{0, ExclusionKind::kExclusiveProduct, static_cast<int>(item.code),
                           ExcludedEntity::kProduct};
    // Looking for the row first limits the writes to the differences: a marked product that has
    // its row is not inserted twice, and an unmarked one without a row is not erased. With A
    // marked and stored, B marked and not stored, only B is written.
    const bool stored = gtrlexcl.FindByKeyRow(row).has_value();
    if (item.marked && !stored) gtrlexcl.Insert(row);
    if (!item.marked && stored) gtrlexcl.Erase(row);
  }
  return edit.Commit();
}

}  // namespace

void PromotionsScreen() {
  const Layout& layout = PortraitScreen() ? kPortrait : kLandscape;
  Window window(layout.window, "Promotions");
  Lista& menus = window.Add<Lista>(layout.menus, "Promotion Products", kPick);
  Lista& families = window.Add<Lista>(layout.families, "Promotion Family", kSelect);
  Lista& positions = window.Add<Lista>(layout.positions, "Product Order", kPick);
  TextBox& extra_price = window.Add<TextBox>(
      layout.extra_price, "Extra Price",
      TextBoxOptions{
          .format = FieldFormat::kAmount, .code = kExtraPrice, .max_length = kExtraPriceLength});
  Lista& products = window.Add<Lista>(layout.products, "Products", kSelect);
  window.Add<Botao>(layout.add, "", kAdd, ButtonFace{Icon::kRight});
  window.Add<Botao>(layout.remove, "", kRemove, ButtonFace{Icon::kLeft});
  Lista& selection = window.Add<Lista>(layout.selection, "Seleccion", kSelect);
  window.Add<Botao>(layout.points, "Points", kPoints, ButtonFace{}, key::kF2);
  window.Add<Botao>(layout.exclusives, "Exclusives", kExclusives, ButtonFace{}, key::kF3);
  window.Add<HelpButton>(layout.help, kHelp);
  window.Add<CancelButton>(layout.cancel, kCancel);
  window.Add<OkButton>(layout.ok, kOk);
  selection.SetStyle(ListStyle::kAmounts);  // The extra price at the right of the short name.

  FillSubFamilyList(families);
  for (int position = 1; position <= kPositions; ++position) {
    positions.AddItem(TranslateText("Product #%d", position), position);
  }
  FillSaleProducts(products, [](const ProductRow&) { return true; });
  window.SetQuickSelect(&products, SaleProductOfRequestCode);
  // The shared family is selected before the editor runs, so that the first show already fills the
  // menus from it.
  families.SelectCode(GetSharedInt(kPromotionFamilyName));
  extra_price.SetNumber(0);

  // Cancel drops the edits without the master files' question.
  RecordEditor editor(window,
                      {.help_topic = kPromotionsHelp,
                       .cancel_question = "",
                       .ok = kOk,
                       .cancel = kCancel,
                       .help = kHelp},
                      gtrlprom);
  std::optional<int> family_shown;
  MenuPosition shown;
  // Every press shows again, so that a family, menu or position chosen shows its rows at once.
  editor.show = [&] {
    // The menus are refilled only when the family changes. Refilling them on every press would
    // clear the list, and the chosen menu with it. With no family selected at the start both sides
    // are empty, and the menus stay empty too.
    if (Selected(families) != family_shown) {
      family_shown = Selected(families);
      FillSaleProducts(
          menus, [&](const ProductRow& product) { return product.family_code == family_shown; });
    }
    // This must come after the menus are refilled, because a new family changes which menu is
    // selected. The selection and the price below both depend on this key.
    shown = {Selected(menus).value_or(0), Selected(positions).value_or(0)};
    FillSelection(selection, shown);
    // The price belongs to the selected row, so it is read after FillSelection has settled which
    // row that is; with no row selected the box shows 0.
    const auto row = Selected(selection)
                         ? gtrlprom.FindByKey(shown.menu, shown.position, *Selected(selection))
                         : std::nullopt;
    extra_price.SetNumber(row ? row->cost : 0);
  };
  // Nothing is written while a list that names the row has no selection.
  editor.act = [&](CommandCode pressed) {
    if (!Selected(menus)) return;
    switch (pressed) {
      case kAdd:
        if (const auto product = Selected(products)) {
          // The key comes from shown, as the last show left it, and the product from the full list
          // on the left. Removing and pricing take theirs from the selection instead.
          gtrlprom.InsertOrUpdate(
              {.menu_code = shown.menu, .product_pos = shown.position, .product_code = *product});
        }
        break;
      case kRemove:
        if (const auto product = Selected(selection)) {
          gtrlprom.EraseByKey(shown.menu, shown.position, *product);
        }
        break;
      case kExtraPrice:
        // Only the price: the row's happy-hour codes are kept.
        if (const auto product = Selected(selection)) {
          // The stored row is read again and changed in one field, because the list item carries
          // just the code, name and price.
          if (auto row = gtrlprom.FindByKey(shown.menu, shown.position, *product)) {
            row->cost = extra_price.GetNumber();
            gtrlprom.Update(*row);
          }
        }
        break;
      case kPoints: LoyaltyPointsConfigScreen(); break;
      case kExclusives: ExclusiveProductsDialog(); break;
      default: break;
    }
  };
  // The family is remembered only when the editor ends with success and a family was shown, so a
  // cancelled visit does not change where the next one opens.
  if (editor.Run() && family_shown) {
    // Every terminal opens the screen on the family last chosen.
    SetSharedInt(kPromotionFamilyName, *family_shown, Broadcast::kYes);
  }
}

void ExclusiveProductsDialog() {
  Window window({19, 9, 34, 33}, "Exclusive Products");
  Lista& products = window.Add<Lista>({1, 1, 21, 31}, "", kSelect);
  window.Add<OkButton>({23, 1}, kOk);
  window.Add<CancelButton>({23, 8}, kCancel);
  Botao& mark = window.Add<Botao>({23, 26, 10, 6}, "", kMark, ButtonFace{Icon::kLeft}, key::kF3);
  FillSaleProducts(products, [](const ProductRow&) { return true; });
  products.AttachMarkButton(mark);
  window.SetQuickSelect(&products, SaleProductOfRequestCode);
  // The marks can be set only once the list is filled, as they are found by item code. The table
  // also holds other kinds of exclusion, so both the kind and the entity type are tested.
  for (const ExclusionRow& row : gtrlexcl) {
    if (row.ex_type == ExclusionKind::kExclusiveProduct &&
        row.entity_type == ExcludedEntity::kProduct) {
      products.SetMarkedByCode(row.entity, true);
    }
  }
  // The marks were set from code and not by the button, so the button is brought into line with
  // the selected item here.
  products.SyncMarkButton();

  for (;;) {
    const CommandCode pressed = window.Run();
    if (pressed == kMark) products.MarkFromButton();
    // Leaving here discards the marks, since nothing is written before OK.
    if (pressed == kCancel) return;
    // Marks that could not be stored have been told, and stay to be OK'd again.
    if (pressed == kOk && StoreExclusiveProducts(products)) break;
  }
  window.hide();
}
