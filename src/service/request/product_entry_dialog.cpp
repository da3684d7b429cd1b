/*
 * Opens short-lived windows that turn what the operator types, weighs or touches into a product
 * code or a count, and keeps the suggestion column up to date. Each dialog runs its own loop: it
 * waits for a command, updates its widgets and ends with a result or with an empty one when exit
 * is requested, clearing the escape first. The dialogs change no request; the caller adds what
 * they return. The suggestion functions work instead on buttons and a parallel array of product
 * codes that the caller owns, and both must change together.
 */
#include "service/request/product_entry_dialog.h"

#include <algorithm>
#include <cmath>

#include "core/format.h"
#include "core/money.h"
#include "core/settings.h"
#include "screen/display.h"
#include "screen/toolbar_result.h"
#include "screen/widgets/botao.h"
#include "screen/widgets/lista.h"
#include "screen/widgets/text_box.h"
#include "screen/window.h"
#include "service/request/button_pages.h"
#include "service/request/product_button_face_screen.h"
#include "service/request/request_layout_screen.h"
#include "service/request/scale_link_screen.h"
#include "service/request/scale_weight.h"
#include "shop/bar_codes.h"
#include "shop/exclusions.h"
#include "shop/product_utilities.h"
#include "tabledb/association_ranking.h"
#include "tabledb/dictionary/catalogue.h"

namespace {

constexpr int kAddonsPerPage = 24;
constexpr int kAddonColumns = 6;
constexpr int kAssociatedShown = 10;
// Product buttons carry the product code times 16 plus this kind, so one number gives both.
// Product 35 becomes 562: 562 % 16 is 2 and 562 / 16 is 35. The paging commands 1 and 17 both
// leave 1, so they can't be taken for a product.
constexpr CommandCode kChoiceKind = 2;

bool ExcludedHere(const ProductRow& product, int area) {
  return IsEmployeeOrProductExcluded(product.code, product.family_code, area, POSTO);
}

}  // namespace

// The code field and the list are two ways to the same selection, and OK returns what the list has
// selected. A typed code therefore counts only when the list can select its product.
std::optional<ProductChoice> ProductByCodeDialog(int area) {
  enum Command { kOk = 1, kCode = 2, kQuantity = 3, kProduct = 4 };
  Window window({15, 20, 33, 14}, "Request");
  TextBox& code = window.Add<TextBox>(
      CellSpan{1, 1, 20}, "Code",
      TextBoxOptions{.format = AllBarCodesNumeric() ? FieldFormat::kInteger : FieldFormat::kText,
                     .code = kCode,
                     .max_length = 20});
  Lista& products = window.Add<Lista>(CellRect{1, 7, 20, 6}, "Product", kProduct);
  std::vector<ProductRow> for_sale;
  for (const ProductRow& product : gtrlmart) {
    if (product.forsale && !product.deleted) for_sale.push_back(product);
  }
  // Stable, so products with the same short name stay in catalogue order.
  std::ranges::stable_sort(for_sale, {}, &ProductRow::short_name);
  for (const ProductRow& product : for_sale) products.AddItem(product.short_name, product.code);
  TextBox& quantity = window.Add<TextBox>(CellSpan{22, 1, 10}, "Quantity",
                                          TextBoxOptions{.format = FieldFormat::kNumber,
                                                         .code = kQuantity,
                                                         .max_length = 8,
                                                         .decimals = 3,
                                                         .text = "1"});
  Botao& ok =
      window.Add<Botao>(CellRect{22, 7, 10, 6}, "OK", kOk, ButtonFace{Icon::kOk}, key::kEnter);
  ok.Disable();
  if (IsAccessExcluded(ExcludedAccess::kSetQuantity, area, POSTO)) quantity.Disable();

  window.show();
  if (!code.Edit()) return std::nullopt;
  bool unresolved = true;
  bool zero_quantity = false;
  // The code was typed before the loop began, so the first pass handles it as if the field had
  // just been confirmed.
  CommandCode pressed = kCode;
  for (;;) {
    switch (pressed) {
      case kCode: {
        const BarCodeMatch match = FindProductByBarCode(code.text(), false);
        int product = match.product_code;
        if (product != 0) {
          // A bar code may carry a quantity of its own; without one, the quantity already in the
          // field stays.
          if (IsNonZeroAmount(match.quantity)) quantity.SetNumber(match.quantity, 3);
        } else {
          // What is no known bar code is tried as a request code.
          product = FindSaleProductByRequestCode(code.GetInt());
        }
        if (product != 0 && products.SelectCode(product)) unresolved = false;
        break;
      }
      case kQuantity: zero_quantity = !IsNonZeroAmount(quantity.GetNumber()); break;
      case kProduct:
        if (products.SelectedCode() != kNoCommand) {
          // The choice from the list is written back as its request code, so that both widgets
          // name the same product.
          code.SetInt(gtrlmart.RowOrEmpty(static_cast<int>(products.SelectedCode())).order_code);
          unresolved = false;
        }
        break;
      case kOk:
        return ProductChoice{static_cast<int>(products.SelectedCode()), quantity.GetNumber()};
      default: break;
    }
    // OK needs a resolved product and a quantity other than zero. AddProductToRequest would take a
    // zero as "not given" and work out a quantity itself.
    ok.SetEnabled(!unresolved && !zero_quantity);
    pressed = window.Run({.exitable = true});
    if (ExitRequested()) {
      ClearEscape();
      return std::nullopt;
    }
  }
}

// Divides the net weight by the weight of one piece. With 0.53 on the scale, a tare of 0.03 and
// 0.1 a piece, the field shows 5. A missing unit weight returns 1 before any window opens, which
// also keeps the division from a zero divisor.
int QuantityFromWeightDialog(double unit_weight, double tare) {
  if (!IsNonZeroAmount(unit_weight)) return 1;
  Window window({20, 20, 23, 8}, "Quantity from Weight");
  window.Add<Botao>(CellRect{12, 1, 10, 6}, "OK", 1, ButtonFace{Icon::kOk}, key::kEnter);
  TextBox& field =
      window.Add<TextBox>(CellSpan{1, 1, 10}, "Quantity",
                          TextBoxOptions{.format = FieldFormat::kInteger, .max_length = 8});
  const ScaleLink link(&field, unit_weight, tare);
  ClearEscape();
  for (;;) {
    const ScaleWeightState& scale = ScaleState();
    // Written again on each pass, so the count follows the scale until OK is pressed.
    field.SetInt(RoundToInt((scale.weight - tare) / unit_weight));
    const CommandCode pressed = window.Run({.exitable = true, .timeout = 0});
    if (ExitRequested()) {
      ClearEscape();
      return 0;
    }
    if (pressed == 1) break;
  }
  // Checked after OK, because the weight may have been taken off while the window was open.
  if (!ScaleState().weight_present) return 0;
  return field.GetInt();
}

std::optional<int> ExtrasScreen(int product, int area) {
  enum Command { kBack = 1, kForward = 17 };
  const std::optional<ProductRow> base = gtrlmart.FindByKey(product);
  if (!base) return std::nullopt;
  std::vector<ProductRow> addons;
  for (const ProductRow& row : gtrlmart) {
    if (!row.deleted && row.product_type == ProductType::kAddOn &&
        row.product_size == base->product_size && !ExcludedHere(row, area)) {
      addons.push_back(row);
    }
  }
  // Rounds up: 24 add-ons fill one page, 25 need two. The minimum of 1 keeps the modulo in the
  // paging valid when there are no add-ons.
  const int pages =
      std::max(1, static_cast<int>((addons.size() + kAddonsPerPage - 1) / kAddonsPerPage));
  Window window({1, 0, 61, 36}, "Extras");
  Botao& back =
      window.Add<Botao>(CellRect{1, 1, 6, 6}, "", kBack, ButtonFace{Icon::kLeft}, key::kPageUp);
  Botao& forward = window.Add<Botao>(CellRect{54, 1, 6, 6}, "", kForward, ButtonFace{Icon::kRight},
                                     key::kPageDown);
  back.SetVisible(pages > 1);
  forward.SetVisible(pages > 1);

  // The usual companions of the product, from the fifth stored one on.
  const std::vector<int> associated = CopyAssociations(product, kAssociatedShown);
  if (associated.size() >= 5) {
    const int shown = static_cast<int>(associated.size()) - 4;
    const int left = pages > 1 ? 8 : 1;
    const int width = pages > 1 ? 46 : 60;
    for (int i = 0; i < shown; ++i) {
      // Both edges come from the same formula, so neighbours meet without a gap whatever the
      // rounding. Three buttons over 46 cells from 8 start at 8, 23 and 38, and the last ends at
      // 54.
      const int x0 = left + width * i / shown;
      const int x1 = left + width * (i + 1) / shown;
      Botao& button =
          window.Add<Botao>(CellRect{x0, 1, x1 - x0, 6}, "", associated[i] * 16 + kChoiceKind);
      SetProductButtonFace(button, gtrlmart.RowOrEmpty(associated[i]), false);
    }
  }
  std::vector<Botao*> grid;
  for (int i = 0; i < kAddonsPerPage; ++i) {
    const int row = i / kAddonColumns;
    const int column = i % kAddonColumns;
    grid.push_back(&window.Add<Botao>(CellRect{column * 10 + 1, row * 7 + 8, 9, 6}, "", kNoCommand,
                                      ButtonFace{}));
  }
  int page = 0;
  const auto show_page = [&] {
    for (int i = 0; i < kAddonsPerPage; ++i) {
      const std::size_t index = static_cast<std::size_t>(page * kAddonsPerPage + i);
      Botao& button = *grid[i];
      if (index < addons.size()) {
        SetProductButtonFace(button, addons[index], false);
        button.SetCode(addons[index].code * 16 + kChoiceKind);
        button.SetVisible(true);
      } else {
        // The grid buttons are reused for each page, so a slot past the last add-on must lose the
        // face and code of the page before.
        button.SetCaption("");
        button.SetImage(nullptr);
        button.SetCode(kNoCommand);
        button.SetVisible(false);
      }
    }
  };
  show_page();
  for (;;) {
    const CommandCode pressed = window.Run({.exitable = true});
    if (ExitRequested()) {
      ClearEscape();
      return std::nullopt;
    }
    if (pressed == kBack || pressed == kForward) {
      // Adding the page count before the modulo keeps the value from going negative: back from
      // page 0 of 3 gives 2, the last page.
      page = (page + (pressed == kBack ? -1 : 1) + pages) % pages;
      show_page();
    } else if (pressed > 0 && pressed % 16 == kChoiceKind) {
      return static_cast<int>(pressed / 16);
    }
  }
}

// The first slot stays visible but blank and without a command, so the column keeps its place on
// the screen. The codes are cleared along with the buttons.
void ResetSuggestions(std::array<Botao*, kSuggestionSlots>& buttons,
                      std::array<int, kSuggestionSlots>& codes) {
  for (int k = 0; k < kSuggestionSlots; ++k) {
    Botao& button = *buttons[k];
    button.SetGeometry(DefaultSuggestionPlace(k));
    button.SetCaption("");
    button.SetImage(nullptr);
    button.SetCode(kNoCommand);
    button.SetVisible(k == 0);
    codes[k] = kNoSuggestion;
  }
}

void ShowSuggestions(int product, std::array<Botao*, kSuggestionSlots>& buttons,
                     std::array<int, kSuggestionSlots>& codes) {
  const ProductRow row = gtrlmart.RowOrEmpty(product);
  // Other types, add-ons among them, leave the column as it is, so the suggestions for the main
  // product stay while its extras are chosen.
  if (row.product_type != ProductType::kNormal && row.product_type != ProductType::kSeries) return;
  const bool turned = PortraitScreen();
  const std::vector<SuggestedProduct> suggested = SuggestAssociated(product, turned ? 21 : 19);
  if (suggested.empty()) {
    ResetSuggestions(buttons, codes);
    return;
  }
  int y = turned ? 15 : 13;
  for (int k = 0; k < kSuggestionSlots; ++k) {
    Botao& button = *buttons[k];
    if (k >= static_cast<int>(suggested.size())) {
      button.SetVisible(false);
      button.SetCode(kNoCommand);
      codes[k] = kNoSuggestion;
      continue;
    }
    button.SetGeometry({turned ? 51 : 55, y, 9, suggested[k].height});
    // Slots are stacked by their own heights: with heights 4 and 3 on an unturned screen, they
    // start at 13 and 17 and the next would start at 20.
    y += suggested[k].height;
    SetProductButtonFace(button, gtrlmart.RowOrEmpty(suggested[k].code), false);
    // Divided by 16, the codes leave 11 and give 1000 + k, so the slot can be read back from the
    // command. The product isn't in the command; it is kept in `codes`.
    button.SetCode(16011 + 16 * k);
    button.SetVisible(true);
    codes[k] = suggested[k].code;
  }
}
