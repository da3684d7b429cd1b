/*
 * Builds a menu line in two passes over the menu's displayed positions: the first sums extra and
 * component prices to find the menu's own unit price, the second moves the components into its
 * add-ons. The order matters because the second pass empties the chosen slots that the first one
 * reads.
 */
#include "service/lines/promotion_lines.h"

#include "service/tables/mesa.h"

namespace {

constexpr double kPercent = 0.01;

LinhaDetalhe* ChosenAt(ChosenLines& chosen, int displayed) {
  if (displayed < 0 || displayed >= static_cast<int>(chosen.size())) return nullptr;
  auto& slot = chosen[displayed];
  return slot ? &*slot : nullptr;
}

}  // namespace

double PromotionPriceMultiplier(const Mesa& table, int menu_code) {
  if (!table.AreaFlags().Has(AreaOption::kVatNotIncluded)) return 1;
  // A tax rate of 23 gives 1.23.
  return 1 + table.ProductTaxRate(menu_code) * kPercent;
}

// The quantity must not be zero, as the chosen lines' values are divided by it.
LinhaDetalhe BuildPromotionDetailLines(const Mesa& table, int employee_code, int menu_code, int tag,
                                       int choice_count, double menu_unit_price,
                                       const PromoData& menu, ChosenLines& chosen,
                                       double multiplier, double quantity) {
  double extra = 0;
  double components = 0;
  for (int displayed = 0; displayed < menu.position_count(); ++displayed) {
    if (displayed < choice_count) {
      if (const LinhaDetalhe* line = ChosenAt(chosen, displayed)) {
        extra += multiplier * menu.ProductExtraPrice(displayed, line->product_code);
        // The value covers the whole line with its add-ons, so it is brought back to one menu: 8
        // at quantity 2 counts as 4.
        components += line->NetValueWithAddons() / quantity;
      }
    } else {
      extra += multiplier * menu.ExtraPriceAt(displayed, 0);
      components += table.ProductPrice(employee_code, menu.ProductAt(displayed, 0));
    }
  }

  // With menu price 10, extras of 1 and components at 4 and 3, the own unit price is 10 + 1 - 7 =
  // 4. At quantity 2 the line gives 8 and its parts 14, together 2 x 11 = 22.
  LinhaDetalhe menu_line = LinhaDetalhe::CreateForProduct(
      menu_code, quantity, menu_unit_price + extra - components, employee_code);
  menu_line.promotion = tag;
  for (int displayed = 0; displayed < menu.position_count(); ++displayed) {
    if (displayed < choice_count) {
      LinhaDetalhe* line = ChosenAt(chosen, displayed);
      if (!line) continue;
      menu_line.addons.push_back(line->data());
      // The component's own add-ons follow it in the same flat list, and must be copied before the
      // slot is reset.
      menu_line.addons.insert(menu_line.addons.end(), line->addons.begin(), line->addons.end());
      chosen[displayed].reset();
    } else {
      const int product = menu.ProductAt(displayed, 0);
      LineData part =
          LinhaDetalhe::CreateForProduct(product, quantity,
                                         table.ProductPrice(employee_code, product), employee_code)
              .data();
      part.promotion = tag;
      menu_line.addons.push_back(std::move(part));
    }
  }
  return menu_line;
}

LinhaDetalhe BuildPromotionLines(const Mesa& table, int employee_code, int menu_code, int tag,
                                 const PromoData& menu, ChosenLines& chosen, double multiplier,
                                 double quantity) {
  return BuildPromotionDetailLines(table, employee_code, menu_code, tag, menu.choice_count(),
                                   table.ProductPrice(employee_code, menu_code), menu, chosen,
                                   multiplier, quantity);
}
