#pragma once

// The line of a menu ordered on a table: the menu product, with its chosen and fixed components
// as add-on parts at their own prices. The menu line's own unit price is the menu's price plus the
// extra prices less the components' prices, so it may be small or negative, while the line with its
// parts totals quantity x (menu price + extra prices).

#include <optional>
#include <vector>

#include "service/lines/linha_detalhe.h"
#include "service/lines/promo_data.h"

struct Mesa;

// One slot for each choice position, by displayed index; an empty slot was not chosen.
using ChosenLines = std::vector<std::optional<LinhaDetalhe>>;

// What every extra price is multiplied by: 1, or 1 + the menu's tax rate in an area whose prices
// are stored without tax.
double PromotionPriceMultiplier(const Mesa& table, int menu_code);

// `tag` is the menu's nesting level, carried by the line and each part. Takes the chosen lines:
// their slots are empty on return.
LinhaDetalhe BuildPromotionDetailLines(const Mesa& table, int employee_code, int menu_code, int tag,
                                       int choice_count, double menu_unit_price,
                                       const PromoData& menu, ChosenLines& chosen,
                                       double multiplier, double quantity);

// With the menu's choice count and its price on the table, for the lines that a request brings.
LinhaDetalhe BuildPromotionLines(const Mesa& table, int employee_code, int menu_code, int tag,
                                 const PromoData& menu, ChosenLines& chosen, double multiplier,
                                 double quantity);
