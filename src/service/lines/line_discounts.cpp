// Discounts, offers and repricing of order lines.

#include <algorithm>
#include <cmath>

#include "core/money.h"
#include "service/lines/lista_detalhe.h"
#include "service/lines/product_facts.h"
#include "service/lines/promo_data.h"
#include "service/tables/mesa.h"
#include "shop/param_table.h"
#include "shop/product_utilities.h"
#include "tabledb/dictionary/catalogue.h"
#include "tabledb/dictionary/people.h"

namespace {

using Rates = std::array<double, 100>;

// Per-unit amounts are rounded to this step, and it is also the distance to the two neighbours
// that ChooseAmount tries.
constexpr double kAmountStep = 0.0001;

// Where the per-unit amount lives: the offer or the discount.
enum class Allowance { kOffer, kDiscount };

// Returns a reference, so the caller changes the offer or discount inside the part itself.
double& AmountOf(LineData& part, Allowance allowance) {
  return allowance == Allowance::kOffer ? part.offer : part.discount;
}

// A value whose sign is turned against that of quantity x price becomes zero instead.
bool CorrectSign(LineData& part, Allowance allowance) {
  const double net = NetValueOf(part);
  // Zero quantity leaves early because net is divided by it further down. The product of net,
  // quantity and price is negative when net points the other way from quantity x price, and the
  // small margin keeps rounding dust from counting as a turn.
  if (!IsNonZeroAmount(part.qnt) || !(net * part.qnt * part.base_price < -1e-6)) return true;
  // With quantity 2, price 5 and discount 6, a net of -2 adds -2 / 2 = -1, so the discount falls
  // to 5 and nothing is left to pay. Returning false tells the caller that the amount asked for
  // did not fit.
  AmountOf(part, allowance) += net / part.qnt;
  return false;
}

// The per-unit amount near price x rate whose rounded total comes nearest `target`.
double ChooseAmount(double quantity, double price, double rate, double target) {
  const double first = RoundToMultiple(price * rate, kAmountStep);
  double best = first;
  double best_distance = 1000;
  // The rounded rate is tried first and the comparison is strict, so on a tie it wins over its
  // neighbours. It also stays when no candidate comes within 1000 of the target.
  for (const double candidate : {first, first + kAmountStep, first - kAmountStep}) {
    const double distance = std::abs(RoundMoneyAmount(candidate * quantity) - target);
    if (distance < best_distance) {
      best = candidate;
      best_distance = distance;
    }
  }
  return best;
}

void SetPartOfferShare(LineData& part, double share) {
  // The share is taken of the full price, whatever discount the part already has. Price 10 with
  // discount 3 and share 1 first gets an offer of 10, and CorrectSign then cuts the offer to 7,
  // leaving the discount alone.
  part.offer = ChooseAmount(part.qnt, part.base_price, share,
                            RoundMoneyAmount(part.base_price * part.qnt) * share);
  CorrectSign(part, Allowance::kOffer);
}

bool SetPartDiscountRate(LineData& part, double rate) {
  // Replaces the earlier discount instead of adding to it. The result is false when CorrectSign
  // had to cut the new discount back, which happens when an offer already takes part of the price.
  part.discount = ChooseAmount(part.qnt, part.base_price, rate, part.base_price * rate * part.qnt);
  return CorrectSign(part, Allowance::kDiscount);
}

// Of the line's value before discounts: 1 when the amount goes beyond it, 0 for none.
double ShareOf(double amount, double gross) {
  // A gross of zero would be divided by below, so it counts as a share of 0.
  if (!IsNonZeroAmount(gross)) return 0;
  // For returned goods the gross is negative and "beyond" means further below zero: -12 of -10
  // gives 1, while -5 of -10 gives 0.5.
  if (gross >= 0 ? amount > gross : amount < gross) return 1;
  return amount / gross;
}

// The quantity must not be zero; both callers check that first. The result stops at the price: 12
// over quantity 2 is 6 and becomes 5 at a price of 5, and -12 over 2 at a price of -5 becomes -5.
double PerUnitWithin(double amount, double quantity, double price) {
  const double per_unit = amount / quantity;
  if (price >= 0) return per_unit > price ? price : per_unit;
  return per_unit >= price ? per_unit : price;
}

// A product that is not found is treated as group 0, so it gets that group's rate. A group outside
// the table of 100 gets no discount.
double RateOf(const Rates& rates, int product_code) {
  const auto product = FindProductFacts(product_code);
  const int group = product ? product->discount_group : 0;
  return group >= 0 && group < static_cast<int>(rates.size()) ? rates[group] : 0;
}

}  // namespace

// Without a matrix row each rate is 0. Applying such rates is not the same as doing nothing, since
// it replaces existing discounts by zero.
Rates LoadDiscountGroupRates(std::optional<int> matrix_row) {
  Rates rates{};
  if (!matrix_row) return rates;
  for (int group = 0; group < static_cast<int>(rates.size()); ++group) {
    if (const auto cell = gtrltprm.FindByKey(std::string(param::kDiscountMatrix),
                                             FormatMatrixCellCode(*matrix_row, group))) {
      // The cells hold percentages and the rates are fractions, so 15 becomes 0.15. A group
      // without a cell keeps 0.
      rates[group] = 0.01 * cell->param_value;
    }
  }
  return rates;
}

void LinhaDetalhe::SetOfferShare(double share) {
  ForEachPart([&](LineData& part) { SetPartOfferShare(part, share); });
}

void LinhaDetalhe::OfferAmount(double amount) {
  // Net value plus discounts gives the value before discounts, add-ons included. An amount of 3 on
  // 12 is a share of 0.25 for each part; as parts are rounded one by one, their sum may differ
  // slightly from the amount.
  SetOfferShare(ShareOf(amount, NetValueWithAddons() + DiscountTotalWithAddons()));
}

// Touches the line itself only, not its add-ons, and overwrites its discount. Zero quantity
// changes nothing.
void LinhaDetalhe::SetDiscountAmount(double amount) {
  if (!IsNonZeroAmount(qnt)) return;
  discount = PerUnitWithin(amount, qnt, base_price);
  CorrectSign(*this, Allowance::kDiscount);
}

void LinhaDetalhe::SetOfferAmount(double amount) {
  if (!IsNonZeroAmount(qnt)) return;
  offer = PerUnitWithin(amount, qnt, base_price);
  CorrectSign(*this, Allowance::kOffer);
}

bool LinhaDetalhe::ApplyDiscountRates(const Rates& rates, int price_choice) {
  // Menu prices have to be settled before the rates are applied, because each discount is computed
  // from the part's price. A price choice counts from 1, and 0 keeps the prices as they are.
  if (promotion != 0 && price_choice != 0) RepriceMenu(price_choice - 1);
  const double menu_rate = RateOf(rates, product_code);
  bool exact = true;
  ForEachPart([&](LineData& part) {
    // Parts with a promotion are left out here, as RepriceMenu deals with them. A product with a
    // changeable price keeps the one it has.
    if (price_choice >= 1 && price_choice <= 5 && part.promotion == 0) {
      const auto product = FindProductFacts(part.product_code);
      if (product && !product->change_sale_price) {
        part.base_price = GetProductPrice(part.product_code, price_choice - 1);
      }
    }
    // In a menu the rate of the menu's own product holds for all its parts, whatever groups the
    // components belong to.
    const double rate = promotion != 0 ? menu_rate : RateOf(rates, part.product_code);
    if (!SetPartDiscountRate(part, rate)) exact = false;
  });
  return exact;
}

// Spreads the amount as one rate over the parts, then puts back the earlier discounts on the line
// itself. For a single unit of 10 with discount 2 and a further 1, the rate is 0.1, the discount
// becomes 1, the rest is 2 + 1 - 1 = 2, and the discount ends at 3.
int LinhaDetalhe::AddDiscountAmount(double amount) {
  const double old_discounts = DiscountTotalWithAddons();
  const double gross = old_discounts + NetValueWithAddons();
  // Beyond a line that is worth nothing is beyond it too: a free line takes no discount.
  const bool beyond = gross >= 0 ? amount > gross : amount < gross;
  const double rate = beyond ? 1 : ShareOf(amount, gross);
  if (beyond) amount = gross;
  Rates rates;
  rates.fill(rate);
  // The rest is skipped when a part had its discount cut back. Price choice 0 makes sure that no
  // price changes between the two totals being compared.
  if (ApplyDiscountRates(rates, 0) && IsNonZeroAmount(qnt)) {
    const double rest = old_discounts + amount - DiscountTotalWithAddons();
    if (IsNonZeroAmount(rest)) {
      discount += rest / qnt;
      // The rest of the earlier discounts may be more than the line itself is worth.
      CorrectSign(*this, Allowance::kDiscount);
    }
  }
  return 0;
}

// Keeps the menu line plus its components equal to the menu price plus extras. With a menu at 10,
// a component at 3 with extra 1 and another at 2 without extra, the line gets 10 + 1 - 3 - 2 = 6,
// and 6 + 3 + 2 = 11.
void LinhaDetalhe::RepriceMenu(int price_index) {
  const auto menu = gtrlmart.FindByKey(product_code);
  if (!menu) return;
  const Mesa* table_record = FindMesa(table);
  PromoData composition;
  composition.area = table_record ? table_record->area() : 0;
  const bool loaded = composition.Load(product_code, false) == 0;
  base_price = GetProductPrice(product_code, price_index);
  discount = 0;
  for (LineData& component : addons) {
    if (component.promotion == 0) continue;
    // A marker for "found in no position", turned into 0 below. When several positions offer the
    // component, the lowest extra counts, and the search ends once it reaches zero.
    double extra = 1e9;
    for (int position = 0; loaded && position < composition.position_count() && extra > 0;
         ++position) {
      if (composition.FindProduct(position, component.product_code) >= 0) {
        extra = std::min(extra, composition.ProductExtraPrice(position, component.product_code));
      }
    }
    base_price += extra > 1e8 ? 0 : extra;
    // Components with a promotion of 2 or more keep their own price and discount, but that price
    // is still subtracted from the line.
    if (component.promotion < 2) {
      component.base_price = GetProductPrice(component.product_code, price_index);
      component.discount = 0;
    }
    base_price -= component.base_price;
  }
}

void LinhaDetalhe::RepriceToTable(int employee, const Mesa& table_record) {
  ForEachPart([&](LineData& part) {
    const auto product = gtrlmart.FindByKey(part.product_code);
    if (!product || product->change_sale_price) return;
    const double price = table_record.ProductPrice(employee, part.product_code);
    // A fully discounted or offered part stays so; a part that cost nothing has nothing to keep.
    if (IsNonZeroAmount(part.base_price)) {
      // These comparisons need the old price, so base_price may only be replaced after them. Price
      // 5 with discount 5 moving to price 6 gets discount 6, whereas a discount of 1 stays 1.
      if (!IsNonZeroAmount(part.discount - part.base_price)) part.discount = price;
      if (!IsNonZeroAmount(part.offer - part.base_price)) part.offer = price;
    }
    part.base_price = price;
  });
}

void ListaDetalhe::SetOfferShare(double share) {
  for (LinhaDetalhe& line : lines) line.SetOfferShare(share);
  Recompute();
}

void ListaDetalhe::ApplyDiscountRates(const Rates& rates, int price_choice) {
  if (flags.Has(ListFlag::kNoComputedLines)) return;
  for (LinhaDetalhe& line : lines) line.ApplyDiscountRates(rates, price_choice);
  Recompute();
}

// For an unknown client the rates are all zero and the prices stay, so discounts set earlier are
// replaced by zero.
void ListaDetalhe::ApplyClientDiscountRates(int client_code) {
  const auto client = gtrlmcli.FindByKey(client_code);
  ApplyDiscountRates(
      LoadDiscountGroupRates(client ? std::optional(client->discount_group) : std::nullopt),
      client ? client->pvp : 0);
}

void ListaDetalhe::ApplySeriesDiscountRates(int series_matrix_row, double series_percentage,
                                            int client_code) {
  const auto client = gtrlmcli.FindByKey(client_code);
  const Rates series = LoadDiscountGroupRates(series_matrix_row);
  const Rates own =
      LoadDiscountGroupRates(client ? std::optional(client->discount_group) : std::nullopt);
  Rates rates;
  for (std::size_t group = 0; group < rates.size(); ++group) {
    // The best of the three wins for each group; they are not added up. A series percentage of 5,
    // a series rate of 0.10 and an own rate of 0.08 give 0.10.
    rates[group] = std::max({series_percentage * 0.01, series[group], own[group]});
  }
  ApplyDiscountRates(rates, 0);
}

void ListaDetalhe::RepriceToTable(int employee, const Mesa& table) {
  for (LinhaDetalhe& line : lines) {
    // Menu lines keep their prices, because a component's price is tied to that of its menu line.
    if (line.promotion == 0) line.RepriceToTable(employee, table);
  }
  Recompute();
}
