/*
 * Lets the operator fill each position of a promotion menu with a product and builds one detail
 * line from the choices. The window's loop redraws the product buttons when the selected position
 * changes, stores the chosen line in that position's slot and moves on to the next. A chosen
 * product that is itself a menu opens the same dialog one level deeper, and its result becomes the
 * line for that position. The request's lines change only at the end, after the outermost dialog
 * has returned a line.
 */
#include "service/request/promotion_choice_dialog.h"

#include <algorithm>
#include <array>
#include <memory>

#include "core/format.h"
#include "screen/button_grid.h"
#include "screen/keys.h"
#include "screen/widgets.h"
#include "service/lines/lista_detalhe.h"
#include "service/lines/promotion_lines.h"
#include "service/request/line_list_screen.h"
#include "service/request/product_button_face_screen.h"
#include "service/tables/mesa.h"
#include "tabledb/dictionary/catalogue.h"

namespace {

enum Command : CommandCode {
  kOk = 1,
  kCancel = 2,
  kPreviousPage = 4,
  kNextPage = 5,
};

constexpr int kButtonsPerPage = 15;
// Product 7 gets 7 * 16 + 13 = 125, which splits back by remainder and division. The commands
// above are below 13, so they can't be mistaken for products.
constexpr CommandCode kProductButton = 13;  // The low four bits of a product button's code.
constexpr int kCascadeCells = 3;
constexpr int kFirstRow = 7;
constexpr std::size_t kItemTextLength = 95;
constexpr int kAddonCapWithSmartFit = 255;

// A button of the position shown.
struct Entry {
  int product = 0;
  double value = 0;
};

// 16 by 15 gives 2. A zero divisor gives 0, which redraw relies on when a position has no products
// and so no pages.
int CeilDivide(int a, int b) { return b > 0 ? (a + b - 1) / b : 0; }

bool MayOpenAtTopLevel(ProductType type) {
  return type == ProductType::kNormal || type == ProductType::kSeries;
}

}  // namespace

// `menus_open` holds the menus around this one, outermost first, so its size gives the nesting
// level. It is shared by the recursion and comes back as it was received. None means that the menu
// couldn't be opened or was cancelled.
std::optional<LinhaDetalhe> ChoosePromotionProducts(int menu_code, int employee_code,
                                                    const Mesa& table, double quantity,
                                                    std::vector<int>& menus_open,
                                                    const AreaRow& area) {
  const int level = static_cast<int>(menus_open.size()) + 1;
  const bool smart_fit = area.mloc_autf.Has(AreaOption::kSmartPromotionFit);
  PromoData menu;
  menu.area = table.area();
  if (menu.Load(menu_code, !smart_fit) != 0) return std::nullopt;
  const auto menu_product = gtrlmart.FindByKey(menu_code);
  if (!menu_product) return std::nullopt;
  // Other types of menu can be opened only from inside another menu.
  if (level == 1 && !MayOpenAtTopLevel(menu_product->product_type)) return std::nullopt;

  const double price = table.ProductPrice(employee_code, menu_code);
  const double multiplier = PromotionPriceMultiplier(table, menu_code);
  const int choices = menu.choice_count();
  ChosenLines chosen(choices);
  // A menu with nothing to choose becomes a line at once, without a window.
  if (choices == 0) {
    return BuildPromotionDetailLines(table, employee_code, menu_code, level, choices, price, menu,
                                     chosen, multiplier, quantity);
  }

  // Each level opens three cells further right and down, at (3, 10) and then (6, 13), so the outer
  // menu stays partly in view.
  Window window({kCascadeCells * level, kCascadeCells * level + kFirstRow, 56, 40},
                menu_product->name);
  Lista& positions = window.Add<Lista>({8, 29, 29, 10});
  positions.SetStyle(ListStyle::kAmounts);
  Botao& ok = window.Add<Botao>({38, 33, 10, 6}, "OK", kOk, ButtonFace{Icon::kOk}, key::kEnter);
  Botao& previous = window.Add<Botao>({1, 29, 6, 10}, "", kPreviousPage, ButtonFace{Icon::kLeft});
  Botao& next = window.Add<Botao>({49, 29, 6, 10}, "", kNextPage, ButtonFace{Icon::kRight});
  TextBox& total = window.Add<TextBox>(
      CellSpan{38, 29, 10}, "", TextBoxOptions{.format = FieldFormat::kAmount, .editable = false});
  std::array<Botao*, kButtonsPerPage> buttons{};
  for (Botao*& button : buttons) {
    button = &window.Add<Botao>({1, 1, 10, 6}, "", kNoCommand);
    button->SetVisible(false);
  }
  // With smart fit the menu may be confirmed while positions are still empty; otherwise OK waits
  // until each has its product.
  ok.SetEnabled(smart_fit);
  for (int displayed = 0; displayed < choices; ++displayed) {
    positions.AddItem(Format("%d", displayed + 1), 0);
  }
  positions.SelectIndex(0);

  std::vector<Entry> entries;
  // No position has this index, so the first pass loads the buttons.
  int shown_position = -1;
  int pages = 0;
  int page = 0;
  const auto redraw = [&] {
    const int entry_count = static_cast<int>(entries.size());
    // Entries are spread evenly over the pages: 16 make two pages of 8, not one of 15 and one of
    // 1.
    const int per_page = CeilDivide(entry_count, pages);
    const int count = std::min(per_page, entry_count - page * per_page);
    const std::vector<CellRect> cells = LayoutButtonGrid(std::max(count, 0), 54, 26, 1, 1, 1);
    for (int b = 0; b < kButtonsPerPage; ++b) {
      const auto product =
          b < count ? gtrlmart.FindByKey(entries[page * per_page + b].product) : std::nullopt;
      if (!product) {
        buttons[b]->SetVisible(false);
        continue;
      }
      SetProductButtonFace(*buttons[b], *product, false);
      buttons[b]->SetCode(product->code * 16 + kProductButton);
      buttons[b]->SetGeometry(cells[b]);
      buttons[b]->SetVisible(true);
    }
  };

  CommandCode result = kNoCommand;
  while (result != kOk && result != kCancel) {
    // Worked out anew on each pass from the menu's price and the extras in the list, so replacing
    // a choice can't count its extra twice.
    double sum = price;
    for (const ListItem& item : positions.items()) sum += item.amount;
    total.SetNumber(sum);
    const int position = positions.selected_index();
    if (position != shown_position) {
      shown_position = position;
      entries.clear();
      for (int i = 0; i < menu.ProductCount(position); ++i) {
        const int product = menu.ProductAt(position, i);
        // Products of the menu that the catalogue no longer has get no button and don't count
        // towards the pages.
        if (gtrlmart.ExistsByKey(product)) {
          entries.push_back({product, multiplier * menu.ExtraPriceAt(position, i)});
        }
      }
      pages = CeilDivide(static_cast<int>(entries.size()), kButtonsPerPage);
      previous.SetEnabled(pages > 1);
      next.SetEnabled(pages > 1);
      page = 0;
      redraw();
    }

    result = window.Run({.exitable = true});
    // Escape ends this menu only. The exit request is cleared, so an outer menu goes on with its
    // own choices.
    if (ToolbarResult == ToolbarChoice::kEscape) result = kCancel;
    ClearExitRequest();
    if (result == kPreviousPage || result == kNextPage) {
      // Adding pages - 1 steps back without going negative: from page 0 of 3 it gives page 2.
      if (pages > 0) page = (page + (result == kNextPage ? 1 : pages - 1)) % pages;
      redraw();
    } else if (result > 0 && result % 16 == kProductButton) {
      const int product_code = static_cast<int>(result / 16);
      const auto product = gtrlmart.FindByKey(product_code);
      if (!product) continue;
      // A menu that is open already is taken as a plain line rather than opened again.
      std::optional<LinhaDetalhe> line;
      // The present menu is entered before the test, so a menu that contains itself isn't opened
      // again without end. The matching pop runs whether or not the inner dialog gave a line.
      menus_open.push_back(menu_code);
      if (std::ranges::find(menus_open, product_code) == menus_open.end() &&
          IsPromotionMenu(product_code)) {
        line =
            ChoosePromotionProducts(product_code, employee_code, table, quantity, menus_open, area);
      } else {
        line = LinhaDetalhe::CreateForProduct(
            product_code, quantity, table.ProductPrice(employee_code, product_code), employee_code);
        line->promotion = level;
      }
      menus_open.pop_back();
      // After a cancelled inner menu, the position keeps what it held before.
      if (!line) continue;
      chosen[position] = std::move(*line);
      ListItem item = *positions.SelectedItem();
      item.text = Format("%d %s", position + 1, product->short_name).substr(0, kItemTextLength);
      // Only the extra price goes here; the menu's own price is added in the total.
      item.amount = multiplier * menu.ProductExtraPrice(position, product_code);
      positions.SetItem(position, item);
      // The changed selection makes the next pass load the buttons of the following position. On
      // the last one it stays where it is.
      if (position + 1 < positions.size()) positions.SelectIndex(position + 1);
      // Filling the last open slot confirms the menu by itself, without a press on OK.
      if (std::ranges::all_of(chosen, [](const auto& slot) { return slot.has_value(); })) {
        ok.Enable();
        result = kOk;
      }
    }
  }
  window.hide();
  if (result != kOk) return std::nullopt;
  return BuildPromotionDetailLines(table, employee_code, menu_code, level, choices, price, menu,
                                   chosen, multiplier, quantity);
}

// After a cancelled choice, lines and widget stay untouched. The widget may be null, in which case
// only the lines are extended.
std::optional<LinhaDetalhe> AddPromotionMenuToRequest(int menu_code, int employee_code,
                                                      ListaDetalhe& lines, Lista* widget,
                                                      const Mesa& table, double quantity) {
  const AreaRow area = table.Area();
  std::vector<int> menus_open;
  std::optional<LinhaDetalhe> line =
      ChoosePromotionProducts(menu_code, employee_code, table, quantity, menus_open, area);
  if (!line) return std::nullopt;
  lines.AppendAndRecompute(*line);
  if (widget) {
    ShowLinesInList(widget, lines, false, false);
    const bool smart_fit = area.mloc_autf.Has(AreaOption::kSmartPromotionFit);
    // The new line was appended, so it is the last one; its row is looked up because a line's
    // index need not be its row in the list.
    SelectLineRow(widget, lines.RowOfLine(lines.size() - 1, smart_fit ? kAddonCapWithSmartFit : 0));
  }
  return line;
}
